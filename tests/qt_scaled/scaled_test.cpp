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
#include <algorithm>
#include <cmath>
#include <string>

#include "carpet/qt/weaver_window.h"
#include "host/qt/canvas.h"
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

// A present copies the raster into exactly the device pixels of the region
// handed to Qt, whatever its shape: pixels changed in the raster without being
// painted stay as they were on screen outside it, and none inside it is left
// out or taken from another place.
TEST(AtThisScale, APresentShowsTheRasterInItsRegionAndNothingOutside) {
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
    carpet::qt::WeaverWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.resize(401, 263);
    w.Text1().hide();
    QApplication::processEvents();
    host::qt::Canvas& canvas = w.Canvas();
    host::Raster& r = w.Surface();
    r.SetPixelScale();  // image pixels, origin at the top-left corner
    canvas.Present();
    const QImage before = Screen(w);
    ASSERT_EQ(Differing(before, r), 0);

    // The whole raster changes behind the presenter's back, in a colour that
    // differs from every pixel shown ...
    const host::Colour hidden = host::ColourRgb(18, 52, 86), shown = host::ColourRgb(250, 20, 5);
    std::fill(r.Pixels(), r.Pixels() + static_cast<std::size_t>(r.Width()) * static_cast<std::size_t>(r.Height()),
              0xFF000000u | 0x123456u);
    ASSERT_EQ(r.PixelAt(0, 0), hidden);
    // ... and scattered points, a column, a wide dot and a slanted line are
    // painted: a region of many rectangles of every shape.
    std::uint32_t seed = 99;
    std::vector<QPoint> plotted;
    for (int i = 0; i < 60; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const int x = static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(r.Width()));
        const int y = static_cast<int>((seed >> 20) % static_cast<std::uint32_t>(r.Height()));
        r.PlotPoint(static_cast<float>(x), static_cast<float>(y), shown);
        plotted.emplace_back(x, y);
    }
    for (int y = 0; y < r.Height(); ++y) {
        r.PlotPoint(7, static_cast<float>(y), shown);
        plotted.emplace_back(7, y);
    }
    r.DrawLine(20, 30, 300, 200, shown);
    r.SetPenWidth(5);
    r.PlotPoint(200, 100, shown);
    r.SetPenWidth(1);
    canvas.Present();
    const QRegion region = canvas.LastPresented();
    ASSERT_GT(region.rectCount(), 20);
    const QImage after = Screen(w);

    long long changed = 0, wrong = 0, outside = 0;
    for (int y = 0; y < std::min(after.height(), r.Height()); ++y)
        for (int x = 0; x < std::min(after.width(), r.Width()); ++x) {
            if (after.pixel(x, y) == before.pixel(x, y)) continue;
            ++changed;
            wrong += (after.pixel(x, y) & 0xFFFFFFu) != RasterRgb(r, x, y);
            const QPoint logical(static_cast<int>(std::floor(x / factor)), static_cast<int>(std::floor(y / factor)));
            outside += !region.contains(logical);
        }
    EXPECT_EQ(wrong, 0) << "at " << factor;
    EXPECT_EQ(outside, 0) << "at " << factor;
    long long missing = 0;
    for (const QPoint& p : plotted) missing += (after.pixel(p) & 0xFFFFFFu) != RasterRgb(r, p.x(), p.y());
    EXPECT_EQ(missing, 0) << "at " << factor;
    if (factor == 1.0) {
        long long area = 0;
        for (const QRect& rect : region) area += static_cast<long long>(rect.width()) * rect.height();
        EXPECT_EQ(changed, area) << "every pixel of the region is shown again";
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
    form.Timer().Fire();
    form.Timer().Fire();
    const QImage screen = Screen(form);
    // Widgets over the drawing (the panel, the axis labels) are not the raster.
    std::vector<QRect> covered;
    for (QWidget* child : form.findChildren<QWidget*>()) {
        const bool over = child->parentWidget() == &form || child->parentWidget() == &form.Canvas();
        if (!over || child->isWindow() || !child->isVisible() || child == &form.Canvas()) continue;
        const QRect g(child->mapTo(&form, QPoint(0, 0)), child->size());
        covered.emplace_back(static_cast<int>(std::floor(g.x() * factor)) - 1, static_cast<int>(std::floor(g.y() * factor)) - 1,
                             static_cast<int>(std::ceil(g.width() * factor)) + 3,
                             static_cast<int>(std::ceil(g.height() * factor)) + 3);
    }
    EXPECT_EQ(Differing(screen, form.Canvas().Surface(), covered), 0) << "at " << factor;
}

// A canvas away from its window's corner, with an opaque widget lying over
// part of it: the window shows every raster pixel at the canvas's place, and
// the widget stays whole.
TEST(AtThisScale, ACanvasInsideAWindowShowsTheRasterAtItsPlace) {
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
    QWidget window;
    window.resize(300, 200);
    auto* canvas = new host::qt::Canvas(&window);
    canvas->setGeometry(20, 12, 240, 160);
    auto* cover = new QWidget(canvas);
    cover->setAutoFillBackground(true);
    QPalette green = cover->palette();
    green.setColor(QPalette::Window, QColor(0, 200, 0));
    cover->setPalette(green);
    cover->setGeometry(40, 28, 60, 36);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    host::Raster& r = canvas->Surface();
    ASSERT_EQ(r.Width(), std::lround(240 * factor));
    ASSERT_EQ(r.Height(), std::lround(160 * factor));
    r.SetPixelScale();
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x)
            r.PlotPoint(static_cast<float>(x), static_cast<float>(y),
                        host::ColourRgb((x * 7) & 0xFF, (y * 13) & 0xFF, ((x + y) * 3) & 0x7F));
    canvas->Present();
    const QImage screen = Screen(window);
    const int left = static_cast<int>(std::lround(20 * factor)), top = static_cast<int>(std::lround(12 * factor));
    const QRect covered(static_cast<int>(std::lround(40 * factor)), static_cast<int>(std::lround(28 * factor)),
                        static_cast<int>(std::lround(60 * factor)), static_cast<int>(std::lround(36 * factor)));
    ASSERT_GE(screen.width(), left + r.Width());
    ASSERT_GE(screen.height(), top + r.Height());
    const QImage place = screen.copy(left, top, r.Width(), r.Height());
    EXPECT_EQ(Differing(place, r, {covered}), 0) << factor;
    long long notGreen = 0;
    for (int y = covered.top(); y <= covered.bottom(); ++y)
        for (int x = covered.left(); x <= covered.right(); ++x) notGreen += (place.pixel(x, y) & 0xFFFFFFu) != 0x00C800u;
    EXPECT_EQ(notGreen, 0) << factor;
}

}  // namespace
