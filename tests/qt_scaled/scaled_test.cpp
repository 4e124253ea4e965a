// The windows at the scale factor QT_SCALE_FACTOR gives this run (the program
// runs once per factor): what Qt shows is the raster, one image pixel to one
// device pixel, with nothing of earlier pictures left behind, and a finished
// carpet is four-fold symmetric on screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <string>

#include "carpet/qt/weaver_window.h"
#include "viewer/qt/form2.h"

namespace {

// The window's device pixels as Qt holds them for the screen: the backing
// store, which the offscreen platform keeps as an image.
QImage Screen(QWidget& w) {
    QApplication::processEvents();
    QPaintDevice* device = w.backingStore() ? w.backingStore()->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return {};
    return static_cast<QImage*>(device)->convertToFormat(QImage::Format_RGB32);
}

std::uint32_t RasterRgb(const host::Raster& r, int x, int y) {
    return r.Pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(r.Width()) + static_cast<std::size_t>(x)] &
           0xFFFFFFu;
}

// Device pixels of the screen that differ from the raster, outside the given
// device rectangles (widgets lying over the canvas).
long long Differing(const QImage& screen, const host::Raster& r, const std::vector<QRect>& covered = {}) {
    long long differing = 0;
    const int w = std::min(screen.width(), r.Width());
    const int h = std::min(screen.height(), r.Height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool hidden = false;
            for (const QRect& c : covered) hidden = hidden || c.contains(x, y);
            if (!hidden) differing += (screen.pixel(x, y) & 0xFFFFFFu) != RasterRgb(r, x, y);
        }
    return differing;
}

TEST(AtThisScale, ACarpetOnScreenIsTheRasterAndFourFoldSymmetric) {
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
    carpet::qt::WeaverWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.resize(641, 363);
    QApplication::processEvents();
    ASSERT_DOUBLE_EQ(w.devicePixelRatioF(), factor);
    QTest::mouseClick(&w, Qt::RightButton);  // hides the text: images run
    const host::Raster& r = w.Surface();
    // Earlier pictures under later ones: a straight wipe, ellipses, circles,
    // then a resize and another wipe.
    for (const int sweep : {1, 7, 8, 0, 2}) {
        if (sweep == 0) {
            w.resize(700, 401);
            QApplication::processEvents();
            continue;
        }
        w.Engine().Opts().forcedSweep = sweep;
        w.Timer().Fire();
        const QImage screen = Screen(w);
        ASSERT_GE(screen.width(), r.Width() - 1) << "one raster pixel is one device pixel";
        ASSERT_GE(screen.height(), r.Height() - 1);
        EXPECT_EQ(Differing(screen, r), 0) << "tk" << sweep << " at " << factor;

        // Mirror pairs about the centre lines (user 0 is pixel Width / 2).
        const int cx = r.Width() / 2, cy = r.Height() / 2;
        const int px = std::min(cx, r.Width() - 1 - cx), py = std::min(cy, r.Height() - 1 - cy);
        long long asymmetric = 0;
        for (int q = 0; q <= py; ++q)
            for (int p = 0; p <= px; ++p) {
                const QRgb a = screen.pixel(cx + p, cy - q);
                asymmetric += a != screen.pixel(cx - p, cy - q) || a != screen.pixel(cx + p, cy + q) ||
                              a != screen.pixel(cx - p, cy + q);
            }
        EXPECT_EQ(asymmetric, 0) << "tk" << sweep << " at " << factor;
    }
}

TEST(AtThisScale, ZembranoLeavesNoStrayPixels) {
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
    viewer::qt::Form2 form;
    form.Timer1().SetInterval(1 << 30);  // frames by hand
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_DOUBLE_EQ(form.devicePixelRatioF(), factor);
    // Two frames and their runs: the second erases the first's signals.
    form.TimerGuard().Fire();
    form.TimerGuard().Fire();
    const QImage screen = Screen(form);
    // Widgets over the drawing (the panel, the axis labels) are not the raster.
    std::vector<QRect> covered;
    for (QWidget* child : form.findChildren<QWidget*>()) {
        const bool over = child->parentWidget() == &form || child->parentWidget() == &form.DrawingCanvas();
        if (!over || child->isWindow() || !child->isVisible() || child == &form.DrawingCanvas()) continue;
        const QRect g(child->mapTo(&form, QPoint(0, 0)), child->size());
        covered.emplace_back(static_cast<int>(std::floor(g.x() * factor)) - 1, static_cast<int>(std::floor(g.y() * factor)) - 1,
                             static_cast<int>(std::ceil(g.width() * factor)) + 3,
                             static_cast<int>(std::ceil(g.height() * factor)) + 3);
    }
    EXPECT_EQ(Differing(screen, form.DrawingCanvas().Surface(), covered), 0) << "at " << factor;
}

}  // namespace
