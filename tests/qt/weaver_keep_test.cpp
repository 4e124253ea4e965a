// Keeping a carpet from the window: S saves the picture on screen into the
// pictures folder with the chunks that make it again, Ctrl+C copies it, the
// title says where it went, and the image cycle goes on undisturbed.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "carpet/origin.h"
#include "carpet/qt/weaver_window.h"
#include "held_key.h"
#include "host/qt/raster_image.h"
#include "host/video/video_reader.h"
#include "tests/support/scratch_dir.h"
#include "tools/weaver-render/render.h"
#include "tools/weaver-render/replay.h"
#include "tools/weaver-render/video.h"

namespace {

using carpet::qt::WeaverWindow;

// The pictures folder inside a scratch home.
class WeaverKeep : public ::testing::Test {
protected:
    // The window is a member, so it is already built when HOME changes here. The redirect holds
    // for saves because the pictures folder is looked up when a key asks for a save, not when the
    // window is made.
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt, apart from one set to an empty string, so that
            // TearDown can unset it again instead of leaving it empty.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        ::setenv("HOME", scratch.Path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The video test expects this same size in its tags and gives it to the tool's render, so
        // the numbers must change together. The events are processed next so that the resize is
        // delivered before images start.
        window.resize(181, 121);
        QApplication::processEvents();
        QTest::mouseClick(&window, Qt::RightButton);  // hide the text: images may start
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    // copy() gives the picture its own pixels, so one that a test keeps does not change when the
    // window paints on.
    QImage OnScreen() { return host::qt::RasterImage(window.Surface()).copy(); }
    // A folder that does not exist lists as empty, so this also answers for a test in which
    // nothing was saved.
    QStringList Saved() {
        return QDir(QString::fromStdString(scratch / "Pictures/MORVA")).entryList(QDir::Files, QDir::Name);
    }
    // The saved file made again by weaver-render --replay's own steps.
    QImage Replayed(const QString& path, std::string& note) {
        // Failures here are EXPECTs, so the function always returns; after a failed render the
        // caller's comparison of the image fails as well. The note compares the stored picture
        // with the screen as it is now, so call this before another image is painted.
        weaver_render::Replay replay;
        std::string error;
        EXPECT_TRUE(weaver_render::ReadReplay(path.toStdString(), replay, error)) << error;
        QImage image;
        carpet::Origin origin;
        EXPECT_TRUE(weaver_render::RenderImage(replay.options, image, error, &origin)) << error;
        EXPECT_TRUE(weaver_render::MatchesRecord(replay, origin, error)) << error;
        // QImages of different formats compare unequal even with the same colours, hence the
        // conversion to the format the screen picture has.
        note = replay.picture.convertToFormat(QImage::Format_RGB32) == OnScreen() ? "" : "stored picture differs";
        return image;
    }

    // Declared before the window so that it is destroyed after it: members go in reverse order,
    // and the folder outlasts the window that writes into it.
    test_support::ScratchDir scratch;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
    WeaverWindow window;
};

TEST_F(WeaverKeep, SIsSavedAndReplayedPixelForPixelAndTheTitleSaysWhere) {
    window.Timer().Fire();  // one whole image
    ASSERT_EQ(window.Engine().State().CycleState, 1);
    ASSERT_EQ(window.Timer().Interval(), 1000);
    const QImage shown = OnScreen();

    QTest::keyClick(&window, Qt::Key_S);
    const QStringList files = Saved();
    ASSERT_EQ(files.size(), 1);
    const QString seed = QString::number(*window.Engine().ImageOrigin().seed);
    EXPECT_TRUE(files[0].startsWith("MORVA-") && files[0].endsWith("-seed" + seed + ".png")) << files[0].toStdString();
    const QString path = QString::fromStdString(scratch / "Pictures/MORVA/") + files[0];
    EXPECT_TRUE(window.windowTitle().contains("saved " + path)) << window.windowTitle().toStdString();

    std::string note;
    // The call fills in the note, which is why the note is checked in a statement of its own
    // afterwards.
    EXPECT_EQ(Replayed(path, note), shown);
    EXPECT_EQ(note, "");

    // Ctrl+S saves again, beside the first; the cycle's state is untouched.
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    // Two files from one unchanged picture show that the second save takes a new name and does not
    // overwrite the first.
    EXPECT_EQ(Saved().size(), 2);
    EXPECT_EQ(window.Engine().State().CycleState, 1);
    EXPECT_EQ(window.Timer().Interval(), 1000);
    EXPECT_TRUE(window.Timer().Enabled());

    // After a few seconds the title is the window's own again.
    EXPECT_TRUE(window.Keeper().TitleTimer().isActive());
    // Checked before start(0) below, which replaces the interval.
    EXPECT_GE(window.Keeper().TitleTimer().interval(), 2000);
    window.Keeper().TitleTimer().start(0);  // its time is up at once
    EXPECT_TRUE(QTest::qWaitFor([this] { return window.windowTitle() == "MORVA"; }, 5000));
}

TEST_F(WeaverKeep, ASaveInTheMiddleOfASweepKeepsWhatWasShownAndTheSweepGoesOn) {
    // Handled at the sweep's first pump point.
    QMetaObject::invokeMethod(&window, [this] { QTest::keyClick(&window, Qt::Key_S); }, Qt::QueuedConnection);
    // Fire() runs the whole sweep before it returns. The queued key press is therefore delivered
    // from inside it, when the sweep pumps events.
    window.Timer().Fire();
    const carpet::Origin& origin = window.Engine().ImageOrigin();
    // tk9 has no pump point: then the save came at the cycle's own pump.
    const bool midway = origin.sweep != 9;
    EXPECT_TRUE(origin.complete) << "the save did not stop the sweep";
    EXPECT_EQ(window.Timer().Interval(), 1000);
    const QStringList files = Saved();
    ASSERT_EQ(files.size(), 1);
    const QString path = QString::fromStdString(scratch / "Pictures/MORVA/") + files[0];
    weaver_render::Replay replay;
    std::string error;
    ASSERT_TRUE(weaver_render::ReadReplay(path.toStdString(), replay, error)) << error;
    // With 1 the render stops at the first pump point, as the screen stood at the save. With 0 it
    // runs to the end, which fits sweep 9, already finished when the key came.
    EXPECT_EQ(replay.options.pumps, midway ? 1 : 0) << "saved at the first pump point";
    QImage image;
    ASSERT_TRUE(weaver_render::RenderImage(replay.options, image, error)) << error;
    // Compared with the picture stored in the file, since the screen has moved on by now.
    EXPECT_EQ(image, replay.picture.convertToFormat(QImage::Format_RGB32)) << "the part shown then, and no more";
    // For sweep 9 the saved picture is already the finished one, so it would equal the screen.
    if (midway) {
        EXPECT_NE(image, OnScreen()) << "the sweep went on after the save";
    }
}

TEST_F(WeaverKeep, VSavesTheCarpetAsTheToolsVideoInTheBackgroundBesideThePictures) {
    window.Timer().Fire();  // one whole image
    // A copy, not a reference, so the checks below stay with this image whatever the window does
    // during the wait.
    const carpet::Origin origin = window.Engine().ImageOrigin();
    QTest::keyClick(&window, Qt::Key_V);
    // Must come before Wait(), after which the title says "saved" instead.
    EXPECT_TRUE(window.windowTitle().contains("saving a video")) << window.windowTitle().toStdString();
    EXPECT_EQ(window.Engine().State().CycleState, 1) << "the window goes on as it was";
    window.Videos().Wait();
    const QStringList files = Saved();
    ASSERT_EQ(files.size(), 1);
    const QString seed = QString::number(*origin.seed);
    EXPECT_TRUE(files[0].startsWith("MORVA-") && files[0].endsWith("-seed" + seed + ".mp4")) << files[0].toStdString();
    const std::string path = scratch / ("Pictures/MORVA/" + files[0].toStdString());
    EXPECT_TRUE(window.windowTitle().contains("saved " + QString::fromStdString(path))) << window.windowTitle().toStdString();

    // The tool's video of the same seed: its record, and the carpet at its end.
    std::map<std::string, std::string> tags;
    std::string error;
    ASSERT_TRUE(host::video::ReadMetadata(path, tags, error)) << error;
    EXPECT_EQ(tags["MORVA Seed"], seed.toStdString());
    EXPECT_EQ(tags["MORVA Size"], "181x121");
    EXPECT_EQ(tags["MORVA Sweep"], carpet::SweepText(origin.sweep, origin.direction));
    EXPECT_EQ(tags["MORVA Parameters"], carpet::ParametersText(origin.parameters));
    // Frame for frame what weaver-render --video makes of the same seed.
    weaver_render::RenderOptions o;
    // Only size, seed and output are set, so the sweep and its parameters have to follow from the
    // seed alone.
    o.width = 181;
    o.height = 121;
    o.seed = origin.seed;
    o.video = scratch / "tool.mp4";
    std::ostringstream messages;
    ASSERT_EQ(weaver_render::RunVideo(o, messages, false), 0) << messages.str();
    std::vector<host::video::DecodedFrame> fromWindow, fromTool;
    ASSERT_TRUE(host::video::DecodeFrames(path, [&](const host::video::DecodedFrame& f) { fromWindow.push_back(f); }, error));
    ASSERT_TRUE(host::video::DecodeFrames(o.video, [&](const host::video::DecodedFrame& f) { fromTool.push_back(f); }, error));
    // The loop indexes both lists by the tool's count, so unequal lengths must end the test first.
    ASSERT_EQ(fromWindow.size(), fromTool.size());
    for (std::size_t k = 0; k < fromTool.size(); ++k) EXPECT_EQ(fromWindow[k].pixels, fromTool[k].pixels) << "frame " << k;

    // The key again while one runs would say so; a held key starts one export.
    testing_qt::HoldKey(window, Qt::Key_V, 4);
    window.Videos().Wait();
    // One file from the first export and one from the held key.
    EXPECT_EQ(Saved().size(), 2);
}

TEST_F(WeaverKeep, AHeldKeySavesOnePicture) {
    testing_qt::HoldKey(window, Qt::Key_S, 4);
    EXPECT_EQ(Saved().size(), 1);
}

TEST_F(WeaverKeep, CtrlCCopiesThePictureWithItsChunks) {
    window.Timer().Fire();
    QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);
    // The clipboard owns this object; it is not to be deleted here.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32), OnScreen());
    QImage decoded;
    std::map<QString, QString> text;
    QString error;
    // The copy is offered twice: as a plain image, checked above, and as PNG bytes, which carry
    // the text chunks.
    ASSERT_TRUE(host::png::Decode(data->data("image/png"), decoded, text, error)) << error.toStdString();
    EXPECT_EQ(text["MORVA Seed"], QString::number(*window.Engine().ImageOrigin().seed));
    EXPECT_TRUE(window.windowTitle().contains("copied"));
    EXPECT_TRUE(Saved().isEmpty());
}

TEST_F(WeaverKeep, AFolderThatCannotBeMadeIsSaidInTheTitleAndNothingElseChanges) {
    window.Timer().Fire();
    QDir().mkpath(QString::fromStdString(scratch / "Pictures"));
    // The stream opens a file but makes no folders, so the parent is made first. The temporary
    // closes at the end of the statement, leaving a plain file under the very name the save needs
    // for its folder.
    std::ofstream(scratch / "Pictures/MORVA") << "a file in the way";
    const QImage shown = OnScreen();
    const double state = window.Engine().State().CycleState;
    QTest::keyClick(&window, Qt::Key_S);
    EXPECT_TRUE(window.windowTitle().contains("cannot save")) << window.windowTitle().toStdString();
    EXPECT_TRUE(window.windowTitle().contains("Pictures/MORVA"));
    EXPECT_EQ(OnScreen(), shown);
    EXPECT_EQ(window.Engine().State().CycleState, state);
}

}  // namespace
