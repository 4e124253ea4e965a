// Zembrano's windows under QTest: every panel control reaches its handler and
// shows the result, the window keeps its floor, the info window lives and dies
// by its button and close box, and the program ends from anywhere.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "viewer/qt/design.h"
#include "viewer/qt/form2.h"
#include "viewer/panel_design.h"

namespace {

using viewer::AxisLabel;
using viewer::qt::Form2;
namespace panel = viewer::panel;

// A part of a scroll bar as the style draws it: arrows, page areas, thumb.
QRect ScrollPart(const QScrollBar& bar, QStyle::SubControl part) {
    QStyleOptionSlider opt;
    opt.initFrom(&bar);
    opt.orientation = bar.orientation();
    if (bar.orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
    opt.minimum = bar.minimum();
    opt.maximum = bar.maximum();
    opt.sliderPosition = bar.sliderPosition();
    opt.sliderValue = bar.value();
    opt.singleStep = bar.singleStep();
    opt.pageStep = bar.pageStep();
    opt.upsideDown = bar.invertedAppearance();
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, &bar);
}

void ClickPart(QScrollBar& bar, QStyle::SubControl part, int times = 1) {
    for (int i = 0; i < times; ++i) QTest::mouseClick(&bar, Qt::LeftButton, {}, ScrollPart(bar, part).center());
}

constexpr int kNeverMs = 1 << 30;

// Equal but for the last bits of a product (3 x 0.05 is not exactly 0.15).
bool Same(double value, double expected) {
    return std::abs(value - expected) <= 4 * std::numeric_limits<double>::epsilon() * std::abs(expected);
}

class ZembranoWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Frames are run by hand (Fire), never by ticks.
        form.Timer1().SetInterval(kNeverMs);
        form.Platform().SetOnEnd([this] { ++ends; });
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // The first resize hid the panel until the first frame; the controls
        // must be visible to take access keys.
        form.SetPanelVisible(true);
    }

    template <class T>
    T& Find(const char* name) {
        T* child = form.findChild<T*>(QString::fromLatin1(name));
        if (!child) throw std::runtime_error(std::string("no control ") + name);  // fails the test
        return *child;
    }
    QScrollBar& Scroll(int which) { return Find<QScrollBar>(("HScroll" + std::to_string(which)).c_str()); }
    std::string Caption(const char* label) { return Find<QLabel>(label).text().toStdString(); }
    QPushButton& InfoButton() { return Find<QPushButton>("Command2"); }
    viewer::ViewerState& S() { return form.Engine().State(); }

    // The info window's close box: a close event, then the deferred delete.
    void CloseInfoByItsBox() {
        ASSERT_NE(form.InfoWindow(), nullptr);
        form.InfoWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // One frame and its run, short: the slowest playback has about 176 steps.
    void RunShortFrame() {
        ClickPart(Scroll(2), QStyle::SC_ScrollBarSubPage, 6);
        ASSERT_EQ(Scroll(2).value(), -6);
        form.Timer().Fire();
    }

    Form2 form;
    int ends = 0;
};

TEST_F(ZembranoWindow, StartsWithTheDesignedControlsTimerAndHiddenInfoWindow) {
    Form2 fresh;
    EXPECT_TRUE(fresh.Timer1().Enabled());
    EXPECT_EQ(fresh.Timer1().Interval(), 1);
    fresh.Timer().SetEnabled(false);

    // Form_Load wrote the captions again from the bars' designed values.
    for (const auto& c : panel::kCaptions) EXPECT_EQ(Caption(c.name), c.caption);
    for (const auto& f : panel::kFrames)
        for (const auto& o : f.options) EXPECT_EQ(Find<QRadioButton>(o.name).isChecked(), o.selected) << o.name;
    for (const auto& c : panel::kChecks) EXPECT_FALSE(Find<QCheckBox>(c.name).isChecked()) << c.name;
    for (const auto& b : panel::kButtons) {
        EXPECT_EQ(Find<QPushButton>(b.name).text(), b.caption);
        EXPECT_EQ(Find<QPushButton>(b.name).toolTip(), b.toolTip ? b.toolTip : "");
    }

    // Form_Load read the bars: 300 degrees, 0.45; the first show set the scale.
    EXPECT_DOUBLE_EQ(S().ModY, 0.45);
    EXPECT_DOUBLE_EQ(S().SloDwn, 1000);
    EXPECT_DOUBLE_EQ(S().Radius, 95);
    ASSERT_NE(form.InfoWindow(), nullptr);
    EXPECT_FALSE(form.InfoWindow()->isVisible());
}

TEST_F(ZembranoWindow, EveryPanelControlRunsItsHandlerAndShowsTheResult) {
    struct Case {
        const char* what;
        std::function<void()> action;
        const char* label;  // caption to check, or nullptr
        const char* caption;
        std::function<bool()> stateAfter;
        int redraw;  // Redraw after the action (it starts at 0)
    };
    const Case cases[] = {
        {"HScroll1 right arrow three times", [&] { ClickPart(Scroll(1), QStyle::SC_ScrollBarAddLine, 3); }, "Label1",
         "v/c : 0.15", [&] { return Same(S().Beta, 0.15); }, 1},
        {"HScroll1 left arrow to the end", [&] { ClickPart(Scroll(1), QStyle::SC_ScrollBarSubLine, 40); }, "Label1",
         "v/c : -0.9", [&] { return Same(S().Gamma, 2.2941573387056176) && Scroll(1).value() == -18; }, 1},
        {"HScroll2 page clicks to -6", [&] { ClickPart(Scroll(2), QStyle::SC_ScrollBarSubPage, 6); }, "Label2",
         "SloDwn : -6", [&] { return Same(S().SloDwn, 87.7914951989026); }, 0},
        {"HScroll2 End key", [&] { QTest::keyClick(&Scroll(2), Qt::Key_End); }, "Label2", "SloDwn : 6",
         [&] { return S().SloDwn == 11390.625; }, 0},
        {"HScroll3 right arrow key", [&] { QTest::keyClick(&Scroll(3), Qt::Key_Right); }, "Label3", "arg y : 302",
         [&] { return Scroll(3).value() == 302; }, 1},
        {"HScroll3 page-down key", [&] { QTest::keyClick(&Scroll(3), Qt::Key_PageDown); }, "Label3", "arg y : 312",
         [&] { return Same(S().ArgY, 5.445427266222308); }, 1},  // 312 degrees in radians
        {"HScroll3 left arrow key", [&] { QTest::keyClick(&Scroll(3), Qt::Key_Left); }, "Label3", "arg y : 310",
         [&] { return Scroll(3).value() == 310; }, 1},
        {"HScroll4 page-up key", [&] { QTest::keyClick(&Scroll(4), Qt::Key_PageUp); }, "Label4", "mod y : 0.35",
         [&] { return Same(S().ModY, 0.35); }, 1},
        {"HScroll4 right page area", [&] { ClickPart(Scroll(4), QStyle::SC_ScrollBarAddPage); }, "Label4",
         "mod y : 0.45", [&] { return Scroll(4).value() == 45; }, 1},
        {"Option2", [&] { QTest::mouseClick(&Find<QRadioButton>("Option2"), Qt::LeftButton); }, nullptr, nullptr,
         [&] { return S().Standpoint == 1; }, 1},
        {"Option4", [&] { QTest::mouseClick(&Find<QRadioButton>("Option4"), Qt::LeftButton); }, nullptr, nullptr,
         [&] { return S().View2D == 1; }, 1},
        {"Option3", [&] { QTest::mouseClick(&Find<QRadioButton>("Option3"), Qt::LeftButton); }, nullptr, nullptr,
         [&] { return S().View2D == 0; }, 1},
        {"Check3", [&] { QTest::mouseClick(&Find<QCheckBox>("Check3"), Qt::LeftButton); }, nullptr, nullptr,
         [&] { return S().ShowLorentz == 1; }, 1},
        {"Check4", [&] { QTest::mouseClick(&Find<QCheckBox>("Check4"), Qt::LeftButton); }, nullptr, nullptr,
         [&] { return S().Tracing == 1; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        S().Redraw = 0;
        c.action();
        if (c.label) {
            EXPECT_EQ(Caption(c.label), c.caption);
        }
        EXPECT_TRUE(c.stateAfter());
        EXPECT_EQ(S().Redraw, c.redraw);
    }
}

TEST_F(ZembranoWindow, EachScrollBarHasItsRangeStepsAndKeys) {
    struct Key {
        Qt::Key key;
        int small, large;  // the value moves by small and large changes ...
        int end;           // ... or goes to the minimum (-1) or the maximum (1)
    };
    // As on the classic control: left, up and page up go towards the minimum.
    const Key keys[] = {
        {Qt::Key_Right, 1, 0, 0}, {Qt::Key_Down, 1, 0, 0},     {Qt::Key_Left, -1, 0, 0},
        {Qt::Key_Up, -1, 0, 0},   {Qt::Key_PageDown, 0, 1, 0}, {Qt::Key_PageUp, 0, -1, 0},
        {Qt::Key_Home, 0, 0, -1}, {Qt::Key_End, 0, 0, 1},
    };
    for (const auto& b : panel::kScrolls) {
        SCOPED_TRACE(b.name);
        QScrollBar& bar = Find<QScrollBar>(b.name);
        EXPECT_EQ(bar.minimum(), b.minimum);
        EXPECT_EQ(bar.maximum(), b.maximum);
        EXPECT_EQ(bar.singleStep(), b.smallChange);
        EXPECT_EQ(bar.pageStep(), b.largeChange);
        EXPECT_EQ(bar.value(), b.value);
        // The keys start half way, away from both ends.
        const int from = (b.minimum + b.maximum) / 2;
        ASSERT_GT(from - b.largeChange, b.minimum);
        ASSERT_LT(from + b.largeChange, b.maximum);
        for (const Key& k : keys) {
            SCOPED_TRACE(testing::Message() << "key " << static_cast<int>(k.key));
            bar.setValue(from);
            QTest::keyClick(&bar, k.key);
            const int expected = k.end < 0   ? b.minimum
                                 : k.end > 0 ? b.maximum
                                             : from + k.small * b.smallChange + k.large * b.largeChange;
            EXPECT_EQ(bar.value(), expected);
        }
    }
}

TEST_F(ZembranoWindow, KeysReachAScrollBarOnceAClickHasGivenItTheFocus) {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QScrollBar& bar = Scroll(1);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, ScrollPart(bar, QStyle::SC_ScrollBarSlider).center());
    ASSERT_TRUE(bar.hasFocus());
    ASSERT_EQ(bar.value(), 0);  // the click on the thumb moved nothing

    // Typed at the window, as the user does: the focused bar takes them.
    QWindow* window = form.windowHandle();
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_EQ(Caption("Label1"), "v/c : 0.05");
    QTest::keyClick(window, Qt::Key_Left);
    QTest::keyClick(window, Qt::Key_Left);
    EXPECT_EQ(Caption("Label1"), "v/c : -0.05");
    QTest::keyClick(window, Qt::Key_Home);
    EXPECT_EQ(Caption("Label1"), "v/c : -0.9");
}

TEST_F(ZembranoWindow, ThumbDragChangesTheValueOnceWhenLetGo) {
    QScrollBar& bar = Scroll(3);
    const QPoint grab = ScrollPart(bar, QStyle::SC_ScrollBarSlider).center();
    const QPoint end = ScrollPart(bar, QStyle::SC_ScrollBarSubPage).left() < grab.x()
                           ? QPoint(ScrollPart(bar, QStyle::SC_ScrollBarSubPage).left(), grab.y())
                           : grab;
    S().Redraw = 0;
    QTest::mousePress(&bar, Qt::LeftButton, {}, grab);
    QTest::mouseMove(&bar, (grab + end) / 2);
    QTest::mouseMove(&bar, end);
    EXPECT_EQ(Caption("Label3"), "arg y : 300");  // nothing while dragging
    EXPECT_EQ(S().Redraw, 0);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, end);
    EXPECT_LT(bar.value(), 300);
    EXPECT_EQ(Caption("Label3"), "arg y : " + std::to_string(bar.value()));
    // Back in degrees, the angle is the bar's value.
    EXPECT_NEAR(S().ArgY * 57.29577951308232, bar.value(), 1e-9);
}

TEST_F(ZembranoWindow, OptionsExcludeEachOtherWithinTheirFrameOnly) {
    auto& o1 = Find<QRadioButton>("Option1");
    auto& o2 = Find<QRadioButton>("Option2");
    auto& o3 = Find<QRadioButton>("Option3");
    auto& o4 = Find<QRadioButton>("Option4");
    QTest::mouseClick(&o2, Qt::LeftButton);
    EXPECT_TRUE(o2.isChecked() && !o1.isChecked());
    EXPECT_TRUE(o3.isChecked() && !o4.isChecked());
    QTest::mouseClick(&o4, Qt::LeftButton);
    EXPECT_TRUE(o4.isChecked() && !o3.isChecked());
    EXPECT_TRUE(o2.isChecked() && !o1.isChecked());
    QTest::mouseClick(&o1, Qt::LeftButton);
    EXPECT_TRUE(o1.isChecked() && !o2.isChecked() && o4.isChecked());
    EXPECT_EQ(S().Standpoint, 0);
    EXPECT_EQ(S().View2D, 1);
}

TEST_F(ZembranoWindow, CheckBoxesAndTheirFlagsStayInStepByMouseAndAccessKey) {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    struct Box {
        const char* name;
        Qt::Key accessKey;
        int viewer::ViewerState::*flag;
    };
    for (const Box b : {Box{"Check3", Qt::Key_L, &viewer::ViewerState::ShowLorentz},
                        Box{"Check4", Qt::Key_T, &viewer::ViewerState::Tracing}}) {
        SCOPED_TRACE(b.name);
        auto& box = Find<QCheckBox>(b.name);
        const std::function<void()> clicks[] = {
            [&] { QTest::mouseClick(&box, Qt::LeftButton); },
            [&] { QTest::mouseClick(&box, Qt::LeftButton); },
            [&] {
                // The access key clicks the box after a short animation.
                const bool before = box.isChecked();
                QTest::keyClick(&form, b.accessKey, Qt::AltModifier);
                EXPECT_TRUE(QTest::qWaitFor([&] { return box.isChecked() != before; }));
            },
            [&] { QTest::mouseClick(&box, Qt::LeftButton); },
        };
        bool expected = false;
        for (const auto& click : clicks) {
            click();
            expected = !expected;
            EXPECT_EQ(box.isChecked(), expected);
            EXPECT_EQ(S().*b.flag, expected ? 1 : 0);
        }
    }
}

TEST_F(ZembranoWindow, ShrinkingSnapsBackToTheFloorInTheNormalStateOnly) {
    const int floorWidth = form.PanelWidthTwips() + 5400;
    form.resize(120, 90);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return form.OuterHeightTwips() >= 5880 && form.OuterWidthTwips() >= floorWidth; }));
    // Back to the floor itself, to the pixel.
    const double pixel = host::qt::TwipsPerPixel(form);
    EXPECT_LT(form.OuterHeightTwips(), 5880 + pixel);
    EXPECT_LT(form.OuterWidthTwips(), floorWidth + pixel);

    // Minimised: the resize does nothing, not even raise Redraw or hide the panel.
    form.SetPanelVisible(true);
    S().Redraw = 0;
    form.showMinimized();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.isMinimized(); }));
    ASSERT_EQ(form.State(), host::WindowState::Minimized);
    EXPECT_EQ(S().Redraw, 0);
    EXPECT_TRUE(Find<QWidget>("Picture1").isVisible());

    form.showMaximized();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.isMaximized(); }));
    EXPECT_EQ(form.State(), host::WindowState::Maximized);
    EXPECT_EQ(S().Redraw, 1);
    EXPECT_FALSE(Find<QWidget>("Picture1").isVisible());  // until the next frame
}

TEST_F(ZembranoWindow, InfoWindowIsShownHiddenAndRecreatedAfterItsCloseBox) {
    auto lines = [&] { return form.InfoWindow()->Text1().document()->blockCount(); };
    QTest::mouseClick(&InfoButton(), Qt::LeftButton);
    ASSERT_TRUE(form.InfoWindow()->isVisible());
    EXPECT_EQ(form.InfoWindow()->windowTitle(), "Zembrano Info");
    EXPECT_EQ(lines(), 31);
    EXPECT_EQ(InfoButton().text(), "hide Info");
    EXPECT_EQ(InfoButton().toolTip(), "close info");

    QTest::mouseClick(&InfoButton(), Qt::LeftButton);
    EXPECT_FALSE(form.InfoWindow()->isVisible());
    EXPECT_EQ(InfoButton().text(), "show Info");
    EXPECT_EQ(InfoButton().toolTip(), "read info");

    QTest::mouseClick(&InfoButton(), Qt::LeftButton);
    CloseInfoByItsBox();
    EXPECT_EQ(form.InfoWindow(), nullptr);
    EXPECT_EQ(InfoButton().text(), "show Info");
    EXPECT_EQ(InfoButton().toolTip(), "read info");

    QTest::mouseClick(&InfoButton(), Qt::LeftButton);
    ASSERT_NE(form.InfoWindow(), nullptr);
    EXPECT_TRUE(form.InfoWindow()->isVisible());
    EXPECT_EQ(lines(), 31);
    QString expected = QString::fromStdString(S().InfoText);
    expected.replace("\r\n", "\n");
    EXPECT_EQ(form.InfoWindow()->Text1().toPlainText(), expected);
    EXPECT_EQ(InfoButton().text(), "hide Info");

    // Visible but minimised still counts as shown: the button hides it.
    form.InfoWindow()->showMinimized();
    QTest::mouseClick(&InfoButton(), Qt::LeftButton);
    EXPECT_FALSE(form.InfoWindow()->isVisible());
    EXPECT_EQ(InfoButton().text(), "show Info");
}

// H and '?' open the window's help, its info, as the button does; again
// they leave it open. Keys the window has no use for (the page's share) do nothing.
TEST_F(ZembranoWindow, HelpKeysOpenTheInfo) {
    for (const auto& [key, mods] : {std::pair{Qt::Key_H, Qt::NoModifier}, std::pair{Qt::Key_Question, Qt::ShiftModifier}}) {
        SCOPED_TRACE(key);
        QTest::keyClick(&form, key, mods);
        ASSERT_NE(form.InfoWindow(), nullptr);
        EXPECT_TRUE(form.InfoWindow()->isVisible());
        QTest::keyClick(&form, key, mods);
        EXPECT_TRUE(form.InfoWindow()->isVisible());
        EXPECT_EQ(InfoButton().text(), "hide Info");
        QTest::mouseClick(&InfoButton(), Qt::LeftButton);
        EXPECT_FALSE(form.InfoWindow()->isVisible());
    }
    QTest::keyClick(&form, Qt::Key_L, Qt::ShiftModifier);
    EXPECT_FALSE(form.InfoWindow()->isVisible());
    EXPECT_EQ(ends, 0);
}

TEST_F(ZembranoWindow, InfoTextBoxFillsItsWindowInAFixedPitchFaceWithoutWrapping) {
    QTest::mouseClick(&InfoButton(), Qt::LeftButton);
    viewer::qt::FormHlp& info = *form.InfoWindow();
    QPlainTextEdit& text = info.Text1();
    EXPECT_TRUE(text.isReadOnly());
    EXPECT_EQ(text.lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(text.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(text.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(QFontInfo(text.font()).fixedPitch());
    EXPECT_DOUBLE_EQ(text.font().pointSizeF(), 9.75);
    EXPECT_EQ(text.palette().color(QPalette::Base), QColor(255, 255, 192));
    EXPECT_EQ(text.palette().color(QPalette::Text), QColor(0, 0, 255));
    EXPECT_FALSE(info.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(info.size(), QSize(viewer::qt::TwipsToPixels(info, 10545), viewer::qt::TwipsToPixels(info, 7950)));

    info.resize(300, 200);
    EXPECT_TRUE(QTest::qWaitFor([&] { return info.size() == QSize(300, 200); }));
    EXPECT_EQ(text.geometry(), info.rect());
}

TEST_F(ZembranoWindow, PanelControlsSitWhereDesignedInTwips) {
    struct Placement {
        const char* name;
        panel::TwipsRect rect;
    };
    std::vector<Placement> placements;
    for (const auto& c : panel::kScrolls) placements.push_back({c.name, c.rect});
    for (const auto& c : panel::kCaptions) placements.push_back({c.name, c.rect});
    for (const auto& f : panel::kFrames) {
        placements.push_back({f.name, f.rect});
        for (const auto& o : f.options) placements.push_back({o.name, o.rect});  // inside the frame
    }
    for (const auto& c : panel::kChecks) placements.push_back({c.name, c.rect});
    for (const auto& c : panel::kButtons) placements.push_back({c.name, c.rect});
    const double twips = host::qt::TwipsPerPixel(form);
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.name);
        const QRect g = Find<QWidget>(p.name).geometry();
        EXPECT_NEAR(g.x() * twips, p.rect.left, twips / 2);
        EXPECT_NEAR(g.y() * twips, p.rect.top, twips / 2);
        EXPECT_NEAR(g.width() * twips, p.rect.width, twips / 2);
        EXPECT_NEAR(g.height() * twips, p.rect.height, twips / 2);
    }

    // Picture1 hugs the right edge at full height.
    QWidget& picture1 = Find<QWidget>("Picture1");
    EXPECT_EQ(picture1.geometry().right(), form.rect().right());
    EXPECT_EQ(picture1.height(), form.height());
    EXPECT_NEAR(picture1.width() * twips, panel::kPanelWidthTwips, twips / 2);
    for (const auto& b : panel::kButtons)
        EXPECT_EQ(Find<QPushButton>(b.name).palette().color(QPalette::Button), host::qt::ToQColor(panel::kButtonColour));
    EXPECT_DOUBLE_EQ(Find<QLabel>("Label1").font().pointSizeF(), 8.25);
}

TEST_F(ZembranoWindow, FramePlacesAxisLabelsThroughTheRasterScale) {
    RunShortFrame();
    const host::Raster& r = form.Surface();
    const double dpr = form.Canvas().devicePixelRatioF();
    // x_as has its top-left corner at (1.8 R, -0.01 R) = (171, -0.95).
    const QPoint x = Find<QLabel>("x_as").pos();
    EXPECT_EQ(x.x(), static_cast<int>(std::floor(r.ToPixelX(171) / dpr)));
    EXPECT_EQ(x.y(), static_cast<int>(std::floor(r.ToPixelY(-0.95) / dpr)));
    EXPECT_TRUE(Find<QLabel>("t_as").isVisible());
    EXPECT_TRUE(Find<QWidget>("Picture1").isVisible());  // a frame shows the panel again

    QTest::mouseClick(&Find<QRadioButton>("Option4"), Qt::LeftButton);
    form.Timer().Fire();
    EXPECT_FALSE(Find<QLabel>("t_as").isVisible());
    EXPECT_FALSE(Find<QLabel>("t_mov_as").isVisible());
    EXPECT_TRUE(Find<QLabel>("x_mov_as").isVisible());
}

// The axis labels shape their text once and draw it at every paint: each
// looks exactly as a plain label of the same text, font, colours and size.
TEST_F(ZembranoWindow, AxisLabelsLookAsPlainLabels) {
    RunShortFrame();
    for (const char* name : {"x_as", "t_as", "y_as", "x_mov_as", "t_mov_as"}) {
        SCOPED_TRACE(name);
        QLabel& label = Find<QLabel>(name);
        QLabel plain(label.text(), label.parentWidget());  // over the drawing too, so not opaque
        plain.hide();
        plain.setTextFormat(Qt::PlainText);
        plain.setFont(label.font());
        plain.setPalette(label.palette());
        plain.resize(label.size());
        const QImage drawn = label.grab().toImage(), expected = plain.grab().toImage();
        ASSERT_EQ(drawn.size(), expected.size());
        EXPECT_EQ(drawn, expected);
        long long inked = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) inked += qAlpha(drawn.pixel(x, y)) != 0;
        EXPECT_GT(inked, 0) << "the text is drawn";
    }
}

TEST_F(ZembranoWindow, PanelClickInsideARunningAnimationEndsTheRun) {
    QTimer::singleShot(0, &form, [&] { QTest::mouseClick(&Find<QRadioButton>("Option2"), Qt::LeftButton); });
    RunShortFrame();
    EXPECT_EQ(S().Standpoint, 1);
    EXPECT_LT(S().T, S().GammaR);  // stopped by Redraw, not by time
    EXPECT_EQ(ends, 0);
}

TEST_F(ZembranoWindow, ClosingOrEndEndsTheProgramAtOnceAlsoInsideARun) {
    const std::function<void(Form2&)> enders[] = {
        [](Form2& f) { f.close(); },
        [](Form2& f) { QTest::mouseClick(f.findChild<QPushButton*>("Command1"), Qt::LeftButton); },
    };
    for (const auto& end : enders) {
        Form2 other;
        other.Timer1().SetInterval(kNeverMs);
        int otherEnds = 0;
        other.Platform().SetOnEnd([&] { ++otherEnds; });
        other.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
        other.findChild<QScrollBar*>("HScroll2")->setValue(-6);  // the shortest run
        QTimer::singleShot(0, &other, [&] { end(other); });
        other.Timer().Fire();  // returns: the run is unwound at its pump
        EXPECT_EQ(otherEnds, 1);
        EXPECT_LT(other.Engine().State().T, other.Engine().State().GammaR);
        // Nothing reaches the engine any more.
        other.findChild<QRadioButton*>("Option4")->click();
        EXPECT_EQ(other.Engine().State().View2D, 0);
    }
}

TEST(ZembranoStart, ATickBeforeTheFirstResizeDrawsNoFrame) {
    // Never shown, so no resize has set the scale: a frame now would run with
    // a step of 0 and never end. The tick must return at once instead.
    Form2 form;
    form.Timer().Fire();
    EXPECT_EQ(form.Engine().State().Radius, 0);
    EXPECT_EQ(form.Engine().State().T, 0) << "no run was started";
}

}  // namespace
