// Zembrano in front of a class: pause and step, the readout, saving and
// copying the frame, and a panel readable from the back of the room.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "held_key.h"
#include "host/image/png.h"
#include "host/video/video_reader.h"
#include "viewer/qt/design.h"
#include "viewer/qt/form2.h"
#include "viewer/qt/zembrano_options.h"
#include "viewer/readout.h"

namespace {

using viewer::qt::Form2;

constexpr int kNeverMs = 1 << 30;

class Classroom : public ::testing::Test {
protected:
    void SetUp() override {
        form.Timer1().SetInterval(kNeverMs);  // frames are run by hand (Fire)
        form.Platform().SetOnEnd([this] { ++ends; });
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Each hold of a paused run takes the next action of the script.
        QObject::connect(&form, &Form2::Held, [this] {
            held.push_back(S().T);
            if (next < script.size()) script[next++]();
        });
    }

    template <class T>
    T& Find(const char* name) {
        T* child = form.findChild<T*>(QString::fromLatin1(name));
        if (!child) throw std::runtime_error(std::string("no control ") + name);
        return *child;
    }
    viewer::ViewerState& S() { return form.Engine().State(); }
    double Step() { return S().GammaR / S().SloDwn; }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(&form, key, mods); }
    // After the current event, as a user's later key press.
    void Later(std::function<void()> action) { QTimer::singleShot(0, &form, std::move(action)); }
    // The run is paused in its first pump.
    void FireWithPauseAtFirstStep() {
        Later([this] { Key(Qt::Key_Space); });
        form.Timer().Fire();
    }

    Form2 form;
    int ends = 0;
    std::vector<double> held;  // T at each hold
    std::vector<std::function<void()>> script;
    std::size_t next = 0;
};

TEST_F(Classroom, SpacePausesEachRightArrowStepsOnceShiftRightTenAndNothingMovesWhileHeld) {
    double stepAfterSlowdown = 0;
    script = {
        [&] { Key(Qt::Key_Right); },
        [&] { Key(Qt::Key_Period); },
        [&] { Key(Qt::Key_Right, Qt::ShiftModifier); },
        [&] {
            // Held, the window goes on answering: a tick, a repaint and a
            // playback change arrive, and the picture stays where it is.
            Later([&] { form.Timer().Fire(); });
            Later([&] { form.Canvas().repaint(); });
            Later([&] { Find<QScrollBar>("HScroll2").setValue(-6); });
            Later([&] {
                stepAfterSlowdown = Step();
                Key(Qt::Key_Right);
            });
        },
        [&] { form.close(); },
    };
    FireWithPauseAtFirstStep();
    EXPECT_EQ(ends, 1);
    ASSERT_EQ(held.size(), 5u);
    const double first = -S().GammaR + S().GammaR / 1000;
    EXPECT_EQ(held[0], first);
    EXPECT_EQ(held[1], held[0] + S().GammaR / 1000);
    EXPECT_EQ(held[2], held[1] + S().GammaR / 1000);
    double ten = held[2];
    for (int k = 0; k < 10; ++k) ten = ten + S().GammaR / 1000;
    EXPECT_EQ(held[3], ten);
    EXPECT_EQ(stepAfterSlowdown, S().GammaR / (1000 * std::pow(1.5, -6)));
    EXPECT_EQ(held[4], held[3] + stepAfterSlowdown);  // the new speed, from the next step
    EXPECT_EQ(form.windowTitle(), "Zembrano (paused)");
}

TEST_F(Classroom, PausedTheTimerStartsNoFrameUntilAStepOrAChangeAsksForOne) {
    // A short run to its end, then pause between runs.
    Find<QScrollBar>("HScroll2").setValue(-6);
    form.Timer().Fire();
    const double ended = S().T;
    ASSERT_GT(ended, S().GammaR);
    Key(Qt::Key_Space);
    EXPECT_TRUE(form.Paused());
    EXPECT_FALSE(form.Timer1().Enabled());  // no ticks wake a paused window
    form.Timer().Fire();
    EXPECT_EQ(S().T, ended) << "a frame started while paused";

    // One step: a new frame, held at its first step.
    script = {[&] { Key(Qt::Key_Space); }};  // resume from there
    Key(Qt::Key_Right);
    EXPECT_TRUE(form.Timer1().Enabled());
    form.Timer().Fire();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0], -S().GammaR + Step());
    EXPECT_FALSE(form.Paused());
    EXPECT_EQ(form.windowTitle(), "Zembrano");
    EXPECT_GT(S().T, S().GammaR);  // resumed, the run went to its end
}

// Held, Space pauses (or resumes) once however long the keyboard repeats it.
TEST_F(Classroom, HeldSpacePausesOnceAndASecondPressResumes) {
    std::vector<bool> paused;  // after every press of the held key
    auto hold = [&] { testing_qt::HoldKey(form, Qt::Key_Space, 5, Qt::NoModifier, [&] { paused.push_back(form.Paused()); }); };
    script = {hold};  // held again, to resume
    Later(hold);
    form.Timer().Fire();
    std::vector<bool> expected(12, true);
    std::fill(expected.begin() + 6, expected.end(), false);
    EXPECT_EQ(paused, expected);
    EXPECT_EQ(held.size(), 1u);
    EXPECT_FALSE(form.Paused());
    EXPECT_EQ(form.windowTitle(), "Zembrano");
    EXPECT_GT(S().T, S().GammaR);  // resumed, the run went to its end
}

// Held while paused, a step key steps once per repeat, as long as each step
// was drawn before the next repeat came; repeats that come sooner add no
// steps, so the picture stops as soon as the key is let go.
TEST_F(Classroom, HeldStepKeysStepOncePerRepeatAndStopWhenLetGo) {
    using testing_qt::KeyEvent;
    auto repeat = [&](Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        KeyEvent(form, false, key, mods, true);
        KeyEvent(form, true, key, mods, true);
    };
    script = {
        [&] { KeyEvent(form, true, Qt::Key_Right, Qt::NoModifier, false); },
        [&] { repeat(Qt::Key_Right); },
        [&] {
            for (int k = 0; k < 4; ++k) repeat(Qt::Key_Right);
            KeyEvent(form, false, Qt::Key_Right, Qt::NoModifier, false);
        },
        [&] { KeyEvent(form, true, Qt::Key_Period, Qt::NoModifier, false); },
        [&] {
            repeat(Qt::Key_Period);
            KeyEvent(form, false, Qt::Key_Period, Qt::NoModifier, false);
        },
        [&] { KeyEvent(form, true, Qt::Key_Right, Qt::ShiftModifier, false); },
        [&] {
            repeat(Qt::Key_Right, Qt::ShiftModifier);
            repeat(Qt::Key_Right, Qt::ShiftModifier);
        },
        [&] { form.close(); },
    };
    FireWithPauseAtFirstStep();
    const int steps[] = {1, 1, 1, 1, 1, 10, 10};
    ASSERT_EQ(held.size(), std::size(steps) + 1);
    double expected = held[0];
    for (std::size_t k = 0; k < std::size(steps); ++k) {
        for (int n = 0; n < steps[k]; ++n) expected = expected + Step();
        EXPECT_EQ(held[k + 1], expected) << "hold " << k + 1;
    }
    EXPECT_TRUE(form.Paused());
}

TEST_F(Classroom, AChangeWhilePausedEndsTheRunAndTheNextFrameStaysPausedAtItsFirstStep) {
    script = {
        [&] { QTest::mouseClick(&Find<QRadioButton>("Option2"), Qt::LeftButton); },
        [&] { form.close(); },
    };
    FireWithPauseAtFirstStep();  // returns when the change has ended the run
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(S().Standpoint, 1);
    EXPECT_EQ(S().Redraw, 1);
    EXPECT_TRUE(form.Paused());
    EXPECT_TRUE(form.Timer1().Enabled());  // the change may start the next frame
    form.Timer().Fire();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[1], -S().GammaR + Step());
    EXPECT_EQ(S().Redraw, 0);
    EXPECT_EQ(ends, 1);
}

TEST_F(Classroom, SpaceOnAFocusedControlPausesAndAFocusedScrollBarKeepsItsArrows) {
    QCheckBox& box = Find<QCheckBox>("Check3");
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_TRUE(form.Paused());
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(S().ShowLorentz, 0);
    EXPECT_EQ(form.windowTitle(), "Zembrano (paused)");

    QScrollBar& bar = Find<QScrollBar>("HScroll1");
    bar.setFocus();
    QTest::keyClick(&bar, Qt::Key_Right);
    EXPECT_EQ(bar.value(), 1);
    EXPECT_DOUBLE_EQ(S().Beta, 0.05);
    QTest::keyClick(&bar, Qt::Key_Space);
    EXPECT_FALSE(form.Paused());
    EXPECT_EQ(form.windowTitle(), "Zembrano");
    QTest::keyClick(&Find<QPushButton>("Command1"), Qt::Key_Space);  // pauses, never ends the program
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(form.Paused());
}

TEST_F(Classroom, ReadoutBelowTheEndButtonShowsGammaRatiosAndTime) {
    struct Case {
        int speed;
        const char* text;
    };
    const Case cases[] = {
        {0, "\u03b3 : 1.000\nt\u2032/t : 1.000\nx\u2032/x : 1.000\n"},
        {12, "\u03b3 : 1.250\nt\u2032/t : 1.250\nx\u2032/x : 0.800\n"},
        {18, "\u03b3 : 2.294\nt\u2032/t : 2.294\nx\u2032/x : 0.436\n"},
    };
    QLabel& readout = Find<QLabel>("Readout");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Find<QScrollBar>("HScroll1").setValue(c.speed);
        EXPECT_TRUE(readout.text().startsWith(QString::fromUtf8(c.text))) << readout.text().toStdString();
    }
    // Every step: held at a step, it shows that step's T.
    script = {[&] { Key(Qt::Key_Right); }, [&] { form.close(); }};
    FireWithPauseAtFirstStep();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_TRUE(readout.text().endsWith("T : " + QString::fromStdString(viewer::ThreeDecimals(held[1]))));

    const QWidget& end = Find<QPushButton>("Command1");
    EXPECT_GE(readout.geometry().top(), end.geometry().bottom());
    EXPECT_EQ(readout.geometry().left(), end.geometry().left());
}

TEST_F(Classroom, CtrlSSavesTheDrawingAreaAsShownWithEverySettingAndCtrlCCopiesIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    form.SetSaveFolder(dir.path() + "/Zembrano");
    Find<QScrollBar>("HScroll2").setValue(-6);
    Find<QScrollBar>("HScroll1").setValue(12);
    QTest::mouseClick(&Find<QCheckBox>("Check3"), Qt::LeftButton);
    form.Timer().Fire();  // a whole short run: the frame and its labels

    Key(Qt::Key_S, Qt::ControlModifier);
    const QStringList files = QDir(dir.path() + "/Zembrano").entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(QRegularExpression(
                    "^zembrano_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d_vc0\\.6_slow-6_argy300_mody0\\.45_3d_rest_lorentz\\.png$")
                    .match(files[0])
                    .hasMatch())
        << files[0].toStdString();
    EXPECT_TRUE(form.windowTitle().contains("saved")) << form.windowTitle().toStdString();

    QFile file(dir.path() + "/Zembrano/" + files[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QImage saved;
    std::map<QString, QString> text;
    QString error;
    ASSERT_TRUE(host::png::Decode(file.readAll(), saved, text, error)) << error.toStdString();
    // What the window shows left of the panel: the canvas and the labels over it.
    const int drawing = Find<QWidget>("Picture1").x();
    const QImage shown = form.grab(QRect(0, 0, drawing, form.height())).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), shown);
    const std::map<QString, QString> expected = {
        {"v/c", "0.6"},  {"SloDwn", "-6"},      {"arg y", "300"},    {"mod y", "0.45"},   {"Standpoint", "Rest system"},
        {"View", "3D = xyt"}, {"Lorentz", "on"}, {"Tracing", "off"}, {"Line width", "1"}, {"Font scale", "1"},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(text[key], value) << key.toStdString();
    EXPECT_EQ(text["T"].toDouble(), S().T);
    EXPECT_TRUE(text["Software"].startsWith("Zembrano "));

    // A second save in the same second gets a name of its own.
    const QString second = form.SaveFrame();
    EXPECT_TRUE(QFile::exists(second));
    EXPECT_EQ(QDir(dir.path() + "/Zembrano").entryList(QDir::Files).size(), 2);

    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), shown);
}

TEST_F(Classroom, VSavesTheNextRunsAsAVideoBesideThePicturesInTheBackground) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    form.SetSaveFolder(dir.path() + "/Zembrano");
    Find<QScrollBar>("HScroll2").setValue(-6);
    Find<QScrollBar>("HScroll1").setValue(12);
    Key(Qt::Key_V, Qt::NoModifier);
    EXPECT_TRUE(form.windowTitle().contains("saving a video")) << form.windowTitle().toStdString();
    form.Videos().Wait();
    const QStringList files = QDir(dir.path() + "/Zembrano").entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(QRegularExpression("^zembrano_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d_vc0\\.6_slow-6_argy300_mody0\\.45_3d_rest\\.mp4$")
                    .match(files[0])
                    .hasMatch())
        << files[0].toStdString();
    EXPECT_TRUE(form.windowTitle().contains("saved")) << form.windowTitle().toStdString();
    // Made as zembrano-render makes it from the same settings.
    std::map<std::string, std::string> tags;
    std::string error;
    ASSERT_TRUE(host::video::ReadMetadata((dir.path() + "/Zembrano/" + files[0]).toStdString(), tags, error)) << error;
    EXPECT_EQ(tags["v/c"], "0.6");
    EXPECT_EQ(tags["SloDwn"], "-6");
    EXPECT_EQ(tags["Zembrano Video"], "--runs 2 --fps 60 --hold 0 --scale 1 --quality normal");
}

TEST_F(Classroom, HeldCtrlSSavesOneFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    form.SetSaveFolder(dir.path());
    testing_qt::HoldKey(form, Qt::Key_S, 4, Qt::ControlModifier);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(Classroom, ASaveThatCannotBeWrittenSaysSoAndWritesNothing) {
    QTemporaryDir dir;
    QFile blocker(dir.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    form.SetSaveFolder(dir.path() + "/file/Zembrano");  // below a file: no folder can be made
    EXPECT_EQ(form.SaveFrame(), "");
    EXPECT_TRUE(form.windowTitle().contains("not saved")) << form.windowTitle().toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

TEST(ClassroomOptions, ReadFromTheCommandLineAndCheckedAsTheRenderToolChecksThem) {
    struct Case {
        QStringList args;
        int lineWidth;
        double fontScale;
        const char* error;  // part of the message, or "" for none
    };
    const Case cases[] = {
        {{"zembrano"}, 1, 1, ""},
        {{"zembrano", "--line-width", "3", "--font-scale", "2.5"}, 3, 2.5, ""},
        {{"zembrano", "--font-scale=1.5", "--fullscreen", "--line-width=4"}, 4, 1.5, ""},
        {{"zembrano", "--line-width", "5"}, 1, 1, "--line-width"},
        {{"zembrano", "--line-width", "0"}, 1, 1, "--line-width"},
        {{"zembrano", "--font-scale", "4"}, 1, 1, "--font-scale"},
        {{"zembrano", "--font-scale", "big"}, 1, 1, "--font-scale"},
        {{"zembrano", "--font-scale"}, 1, 1, "--font-scale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const viewer::qt::ZembranoCommandLine line = viewer::qt::ParseZembranoCommandLine(c.args);
        if (*c.error) {
            EXPECT_EQ(line.outcome.exitCode, 2);
            EXPECT_TRUE(line.outcome.error.contains(c.error)) << line.outcome.error.toStdString();
        } else {
            EXPECT_TRUE(line.outcome.Run()) << line.outcome.error.toStdString();
            EXPECT_EQ(line.options.lineWidth, c.lineWidth);
            EXPECT_EQ(line.options.fontScale, c.fontScale);
        }
    }
}

TEST(ClassroomOptions, FontScaleWidensThePanelAndItsTextAndLineWidthReachesThePicture) {
    viewer::qt::ZembranoOptions options;
    options.fontScale = 2;
    options.lineWidth = 3;
    Form2 form(nullptr, options);
    form.Timer1().SetInterval(kNeverMs);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.Engine().LineWidth(), 3);

    const double twips = host::qt::TwipsPerPixel(form);
    const QWidget& panel = *form.findChild<QWidget*>("Picture1");
    EXPECT_NEAR(panel.width() * twips, 2 * 1212, twips / 2);
    EXPECT_EQ(panel.geometry().right(), form.rect().right());  // the drawing area stays to its left
    const QWidget& end = *form.findChild<QWidget*>("Command1");
    EXPECT_NEAR(end.y() * twips, 2 * 5040, twips / 2);
    EXPECT_NEAR(end.height() * twips, 2 * 375, twips / 2);
    EXPECT_DOUBLE_EQ(form.findChild<QLabel*>("Label1")->font().pointSizeF(), 2 * 8.25);
    EXPECT_DOUBLE_EQ(form.findChild<QLabel*>("x_as")->font().pointSizeF(), 2 * 8.25);
    // The engine's scale follows the wider panel: the drawing area ends where it starts.
    EXPECT_NEAR(form.Surface().ToPixelX(0.9 * 320 + 640.0 * form.PanelWidthTwips() /
                                                         (form.ClientWidthTwips() - form.PanelWidthTwips())),
                form.width() * form.Canvas().devicePixelRatioF(), 1);
}

}  // namespace
