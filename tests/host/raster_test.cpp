#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "host/raster.h"

namespace {

using host::Colour;
using host::Raster;
constexpr Colour kRed = host::ColourRgb(255, 0, 0);
constexpr Colour kBlue = host::ColourRgb(0, 0, 255);

using Pixels = std::set<std::pair<int, int>>;

Pixels PaintedIn(const Raster& r, Colour c) {
    Pixels out;
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x)
            if (r.PixelAt(x, y) == c) out.insert({x, y});
    return out;
}

TEST(Raster, ColoursAreStoredAsTheyWereGivenInBgrOrder) {
    Raster r(2, 1);
    r.PlotPoint(1, 0, host::ColourRgb(1, 2, 3));
    EXPECT_EQ(r.PixelAt(1, 0), host::ColourRgb(1, 2, 3));
    EXPECT_EQ(host::ColourRgb(1, 2, 3), 0x030201u);
    EXPECT_EQ(host::StandardColour(7), 0xC0C0C0u);
    EXPECT_EQ(host::StandardColour(12), host::ColourRgb(255, 0, 0));
}

TEST(Raster, ACentredUserScaleMapsEveryUnitToOnePixel) {
    // A 10 x 6 client area with the origin in its centre and y upward.
    Raster r(10, 6);
    r.SetUserScale(-5, 3, 5, -3);
    r.PlotPoint(0, 0, kRed);
    r.PlotPoint(-5, 3, kRed);   // top-left corner
    r.PlotPoint(4, -2, kRed);   // bottom-right pixel
    r.PlotPoint(5, 0, kRed);    // one beyond the right edge: clipped
    r.PlotPoint(0, -3, kRed);   // one beyond the bottom edge: clipped
    r.PlotPoint(-1e30f, 1e30f, kRed);
    EXPECT_EQ(PaintedIn(r, kRed), (Pixels{{5, 3}, {0, 0}, {9, 5}}));
}

TEST(Raster, AFractionalCoordinatePaintsTheNearestPixelSoMirrorsStayMirrored) {
    // The carpet scale of a 10 x 10 client area: row 5 is y = 0.
    for (const double halfH : {5.0, 4.0}) {
        Raster r(10, 10);
        r.SetUserScale(-5, halfH, 5, halfH - 10);
        r.PlotPoint(1, 2.5f, kRed);
        r.PlotPoint(1, -2.5f, kBlue);
        const Pixels up = PaintedIn(r, kRed), down = PaintedIn(r, kBlue);
        ASSERT_EQ(up.size(), 1u);
        ASSERT_EQ(down.size(), 1u);
        const int centreRow = static_cast<int>(halfH);
        EXPECT_EQ(centreRow - up.begin()->second, down.begin()->second - centreRow) << "half height " << halfH;
        EXPECT_TRUE(centreRow - up.begin()->second == 2 || centreRow - up.begin()->second == 3);
    }
}

TEST(Raster, AWidePenPaintsASquareCentredOnThePoint) {
    Raster r(5, 5);
    r.SetPenWidth(3);
    r.PlotPoint(0, 2, kRed);  // clipped at the left edge
    EXPECT_EQ(PaintedIn(r, kRed), (Pixels{{0, 1}, {0, 2}, {0, 3}, {1, 1}, {1, 2}, {1, 3}}));
}

TEST(Raster, LinesIncludeBothEndsAndContinueFromTheCurrentPoint) {
    Raster r(6, 6);
    r.DrawLine(1, 1, 4, 1, kRed);
    r.ContinueLine(4, 3, kBlue);
    EXPECT_EQ(PaintedIn(r, kRed), (Pixels{{1, 1}, {2, 1}, {3, 1}}));
    EXPECT_EQ(PaintedIn(r, kBlue), (Pixels{{4, 1}, {4, 2}, {4, 3}}));
    EXPECT_FLOAT_EQ(r.CurrentPoint().x, 4);
    EXPECT_FLOAT_EQ(r.CurrentPoint().y, 3);
}

TEST(Raster, ALineReachingFarOutsideIsClippedToItsVisiblePart) {
    Raster r(5, 5);
    r.DrawLine(-1e9f, 2, 1e9f, 2, kRed);
    r.DrawLine(-100, -100, -50, -50, kBlue);  // wholly outside
    EXPECT_EQ(PaintedIn(r, kRed), (Pixels{{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}));
    EXPECT_TRUE(PaintedIn(r, kBlue).empty());
}

TEST(Raster, ACircleIsASymmetricOutlineWithItsCentreAsCurrentPoint) {
    Raster r(9, 9);
    r.DrawCircle(4, 4, 2, kRed);
    const Pixels p = PaintedIn(r, kRed);
    for (auto [x, y] : p) {
        EXPECT_TRUE(p.count({8 - x, y}) && p.count({x, 8 - y})) << x << "," << y;
        const int d2 = (x - 4) * (x - 4) + (y - 4) * (y - 4);
        EXPECT_TRUE(d2 >= 3 && d2 <= 6) << "off the outline: " << x << "," << y;
    }
    EXPECT_TRUE(p.count({6, 4}) && p.count({4, 2}));
    EXPECT_FALSE(p.count({4, 4}));
    EXPECT_FLOAT_EQ(r.CurrentPoint().x, 4);
}

TEST(Raster, ClearSurfaceFillsWithTheBackgroundAndResetsTheCurrentPoint) {
    Raster r(3, 3);
    r.PlotPoint(1, 1, kRed);
    r.SetBackground(kBlue);
    r.ClearSurface();
    EXPECT_EQ(PaintedIn(r, kBlue).size(), 9u);
    EXPECT_FLOAT_EQ(r.CurrentPoint().x, 0);
    EXPECT_FLOAT_EQ(r.CurrentPoint().y, 0);
}

TEST(Raster, ThePaintedRegionIsTheTilesTouchedNotTheirBoundingBox) {
    Raster r(200, 100);
    std::vector<host::PixelRect> rects;
    r.TakePainted([&](host::PixelRect rc) { rects.push_back(rc); });  // the fresh surface: all of it
    ASSERT_EQ(rects.size(), 1u);
    rects.clear();

    r.PlotPoint(1, 1, kRed);
    r.PlotPoint(190, 90, kRed);
    r.TakePainted([&](host::PixelRect rc) { rects.push_back(rc); });
    ASSERT_EQ(rects.size(), 2u);
    int area = 0;
    for (const auto& rc : rects) area += rc.width * rc.height;
    EXPECT_LE(area, 2 * 16 * 16);
    EXPECT_TRUE(rects[1].x <= 190 && 190 < rects[1].x + rects[1].width);

    rects.clear();
    r.TakePainted([&](host::PixelRect rc) { rects.push_back(rc); });
    EXPECT_TRUE(rects.empty()) << "handed over once";
    r.PlotPoint(1, 1, kRed);  // a tile reported before is reported again when painted again
    r.TakePainted([&](host::PixelRect rc) { rects.push_back(rc); });
    EXPECT_EQ(rects.size(), 1u);
}

TEST(Raster, ResizingKeepsTheUserScaleOverTheNewSize) {
    Raster r(10, 10);
    r.SetUserScale(-1, 1, 1, -1);
    r.Resize(20, 4);
    r.PlotPoint(0, 0, kRed);
    EXPECT_EQ(PaintedIn(r, kRed), (Pixels{{10, 2}}));
}

}  // namespace
