// Both windows on the offscreen platform when their size outgrows memory or
// shrinks: the canvas gives storage back, a size whose raster cannot be held
// shows the carpet or frame at the largest size that can be, the rest of the
// window in the background colour, and the next resize recovers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include "carpet/qt/weaver_window.h"
#include "host/memory.h"
#include "host/qt/raster_image.h"
#include "tests/support/allocation_limit.h"
#include "viewer/qt/form2.h"

namespace {

using host::PictureBytes;

using testing_support::AllocationLimit;

constexpr int kNeverMs = 1 << 30;

void ResizeTo(QWidget& w, int width, int height) {
    w.resize(width, height);
    QApplication::processEvents();
}

long long NotBackground(const host::Raster& r) {
    long long n = 0;
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) n += r.PixelAt(x, y) != r.Background();
    return n;
}

// What the widget shows, in device pixels.
QImage Shown(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

TEST(WindowMemory, WeaverGivesStorageBackAndWeavesAtTheLargestSizeMemoryAllows) {
    carpet::qt::WeaverWindow w;
    w.Platform().SetPaced(false);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_EQ(w.devicePixelRatioF(), 1.0);
    ResizeTo(w, 3000, 2000);
    EXPECT_GE(w.Surface().BytesHeld(), PictureBytes(3000, 2000));
    ResizeTo(w, 1000, 700);
    EXPECT_LT(w.Surface().BytesHeld(), 2 * PictureBytes(1000, 700));

    w.Engine().Opts().forcedSweep = 1;
    w.Surface().SetBackground(host::ColourRgb(1, 2, 3));  // in no palette: every woven pixel shows
    QTest::mouseClick(&w, Qt::RightButton);  // hides the text: images start
    {
        const AllocationLimit limit(PictureBytes(900, 900));
        ResizeTo(w, 3000, 2000);
        const host::Raster& r = w.Surface();
        ASSERT_GT(r.Width(), 0);
        EXPECT_LT(PictureBytes(r.Width(), r.Height()), PictureBytes(900, 900));
        EXPECT_NEAR(static_cast<double>(r.Width()) / r.Height(), 1.5, 0.01);
        EXPECT_EQ(w.ClientWidth(), r.Width());
        EXPECT_EQ(w.Engine().State().HalfW, r.Width() / 2 + 1);
        w.Timer().Fire();  // one whole image
        EXPECT_FALSE(w.Platform().Ended());
        EXPECT_EQ(NotBackground(r), static_cast<long long>(r.Width()) * r.Height());
        const QImage shown = Shown(w.Canvas());
        ASSERT_EQ(shown.width(), 3000);
        const host::Colour centre = r.PixelAt(r.Width() / 2, r.Height() / 2);
        EXPECT_EQ(QColor(shown.pixel(r.Width() / 2, r.Height() / 2)),
                  host::qt::ToQColor(centre));
        EXPECT_EQ(QColor(shown.pixel(2990, 1990)), QColor(1, 2, 3)) << "beyond the carpet: the background";
        EXPECT_EQ(QColor(shown.pixel(r.Width() + 5, 5)), QColor(1, 2, 3));
    }
    ResizeTo(w, 1200, 800);
    EXPECT_EQ(w.Surface().Width(), 1200);
    EXPECT_EQ(w.Surface().Height(), 800);
    EXPECT_EQ(w.Engine().State().HalfW, 601);
    w.Timer().Fire();
    EXPECT_EQ(NotBackground(w.Surface()), 1200LL * 800);
}

TEST(WindowMemory, ZembranoGivesStorageBackAndDrawsItsFrameAtTheLargestSizeMemoryAllows) {
    viewer::qt::Form2 form;
    form.Timer1().SetInterval(kNeverMs);
    form.Platform().SetPaced(false);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ResizeTo(form, 3000, 2000);
    EXPECT_GE(form.Surface().BytesHeld(), PictureBytes(3000, 2000));
    ResizeTo(form, 1000, 700);
    EXPECT_LT(form.Surface().BytesHeld(), 2 * PictureBytes(1000, 700));

    form.findChild<QScrollBar*>("HScroll2")->setValue(-6);  // the shortest run
    {
        const AllocationLimit limit(PictureBytes(900, 900));
        ResizeTo(form, 3000, 2000);
        const host::Raster& r = form.Surface();
        ASSERT_GT(r.Width(), 0);
        EXPECT_LT(PictureBytes(r.Width(), r.Height()), PictureBytes(900, 900));
        EXPECT_NEAR(static_cast<double>(r.Width()) / r.Height(), 1.5, 0.01);
        form.Timer().Fire();  // a frame and its run
        EXPECT_FALSE(form.Platform().Ended());
        EXPECT_GT(NotBackground(r), 1000) << "the frame is drawn on the smaller surface";
        // The axes cross at the scale's origin, inside the surface.
        EXPECT_GT(r.PixelColumn(0), 0);
        EXPECT_LT(r.PixelColumn(0), r.Width());
        const QImage shown = Shown(form.Canvas());
        EXPECT_EQ(QColor(shown.pixel(r.Width() + 5, r.Height() + 5)), QColor(Qt::black));
    }
    ResizeTo(form, 1200, 800);
    EXPECT_EQ(form.Surface().Width(), 1200);
    EXPECT_EQ(form.Surface().Height(), 800);
    form.Timer().Fire();
    EXPECT_GT(NotBackground(form.Surface()), 1000);
}

}  // namespace
