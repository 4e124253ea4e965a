/*
 * Draws on small Raster objects and compares the pixels read back with hand-computed sets.
 * PaintedIn collects the pixels holding one colour, so the drawing tests use red and blue to tell
 * operations apart, and a pixel painted over counts only for its last colour. The later tests look
 * at the list of painted rectangles instead: Take empties it, and ExpectBanded, Covers and Area
 * judge its shape, coverage and size. A new Raster reports its whole surface as painted, so those
 * tests must call Take once before the drawing they want to measure.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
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

// Compares exact colour values, so a pixel counts only if it still holds c when the scan reaches
// it. The set makes the order of painting irrelevant to the comparisons, and a pixel painted twice
// appears once.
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
    // Red sits in the lowest byte: 1 + (2 << 8) + (3 << 16) is 0x030201. Pure red is therefore
    // 0x0000FF, which standard colour 12 has to match below.
    EXPECT_EQ(host::ColourRgb(1, 2, 3), 0x030201u);
    EXPECT_EQ(host::StandardColour(7), 0xC0C0C0u);
    EXPECT_EQ(host::StandardColour(12), host::ColourRgb(255, 0, 0));
}

TEST(Raster, ACentredUserScaleMapsEveryUnitToOnePixel) {
    // A 10 x 6 client area with the origin in its centre and y upward.
    Raster r(10, 6);
    r.SetUserScale(-5, 3, 5, -3);
    // The arguments of SetUserScale are left, top, right, bottom, so here column = x + 5 and row =
    // 3 - y. The origin lands on (5, 3), and (4, -2) on (9, 5). The right and bottom bounds
    // themselves are outside: x = 5 gives column 10 and y = -3 gives row 6.
    r.PlotPoint(0, 0, kRed);
    r.PlotPoint(-5, 3, kRed);   // top-left corner
    r.PlotPoint(4, -2, kRed);   // bottom-right pixel
    r.PlotPoint(5, 0, kRed);    // one beyond the right edge: clipped
    r.PlotPoint(0, -3, kRed);   // one beyond the bottom edge: clipped
    // Converting a float this large to int is undefined in C++, so the point has to be rejected by
    // its range before any such conversion.
    r.PlotPoint(-1e30f, 1e30f, kRed);
    EXPECT_EQ(PaintedIn(r, kRed), (Pixels{{5, 3}, {0, 0}, {9, 5}}));
}

TEST(Raster, AFractionalCoordinatePaintsTheNearestPixelSoMirrorsStayMirrored) {
    // The carpet scale of a 10 x 10 client area: row 5 is y = 0.
    for (const double halfH : {5.0, 4.0}) {
        Raster r(10, 10);
        // Row = halfH - y, so both points fall exactly between two rows. With halfH 5 the rows are
        // 2.5 and 7.5: always rounding up gives 3 and 8, which are 2 and 3 away from the centre,
        // and truncating fails likewise. Rounding ties to even gives 2 and 8, both 3 away. Half
        // height 4 moves the ties to 1.5 and 6.5, where the even neighbours are 2 and 6, both 2
        // away, which is why either distance is accepted.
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
    // The square spans columns -1 to 1 and rows 1 to 3. Column -1 is dropped and the other six
    // pixels stay where they are; the square is not shifted inwards.
    r.PlotPoint(0, 2, kRed);  // clipped at the left edge
    EXPECT_EQ(PaintedIn(r, kRed), (Pixels{{0, 1}, {0, 2}, {0, 3}, {1, 1}, {1, 2}, {1, 3}}));
}

TEST(Raster, LinesIncludeBothEndsAndContinueFromTheCurrentPoint) {
    Raster r(6, 6);
    r.DrawLine(1, 1, 4, 1, kRed);
    // The continued line starts at (4, 1) and paints that shared end again, so the pixel turns
    // blue and is missing from the red set.
    r.ContinueLine(4, 3, kBlue);
    EXPECT_EQ(PaintedIn(r, kRed), (Pixels{{1, 1}, {2, 1}, {3, 1}}));
    EXPECT_EQ(PaintedIn(r, kBlue), (Pixels{{4, 1}, {4, 2}, {4, 3}}));
    EXPECT_FLOAT_EQ(r.CurrentPoint().x, 4);
    EXPECT_FLOAT_EQ(r.CurrentPoint().y, 3);
}

TEST(Raster, ALineReachingFarOutsideIsClippedToItsVisiblePart) {
    Raster r(5, 5);
    // The ends are two billion pixels apart, so the line has to be cut to the surface before it is
    // stepped through pixel by pixel.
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
        // Squared distances are compared to stay in integers. For radius 2 the ideal is 4; the
        // band from 3 to 6 admits offsets such as (2, 0) and (2, 1), with 4 and 5, but refuses (1,
        // 1) with 2 and (2, 2) with 8.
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

std::vector<host::PixelRect> Take(Raster& r) {
    std::vector<host::PixelRect> rects;
    r.TakePainted(rects);
    return rects;
}

long long Area(const std::vector<host::PixelRect>& rects) {
    long long area = 0;
    // Overlapping rectangles would be counted twice, so the sum equals the covered area only for a
    // list without overlaps, which ExpectBanded checks. The cast makes the product 64 bits wide
    // before it is added.
    for (const auto& rc : rects) area += static_cast<long long>(rc.width) * rc.height;
    return area;
}

// The form QRegion keeps: bands sorted by top, each band's rectangles of one
// height, sorted by left, apart from each other, no overlap between bands.
void ExpectBanded(const std::vector<host::PixelRect>& rects) {
    // Comparing neighbours is enough, because all rectangles of a band share one height, so the
    // last of a band also gives its lower edge. Lists of none or one pass.
    for (std::size_t i = 1; i < rects.size(); ++i) {
        const auto& a = rects[i - 1];
        const auto& b = rects[i];
        if (a.y == b.y) {
            EXPECT_EQ(a.height, b.height) << "rectangle " << i;
            // Strictly less: a rectangle ending at column 5 must be followed by one starting at 6
            // or later, since touching ones belong in a single rectangle. Bands, by contrast, may
            // touch vertically.
            EXPECT_LT(a.x + a.width, b.x) << "rectangle " << i << " touches or overlaps the one before";
        } else {
            EXPECT_GE(b.y, a.y + a.height) << "rectangle " << i << " overlaps the band above";
        }
    }
}

bool Covers(const std::vector<host::PixelRect>& rects, int x, int y) {
    for (const auto& rc : rects)
        if (x >= rc.x && x < rc.x + rc.width && y >= rc.y && y < rc.y + rc.height) return true;
    return false;
}

TEST(Raster, ThePaintedRegionIsHandedOverOnceAndWholeAfterAClear) {
    Raster r(200, 100);
    auto rects = Take(r);  // the fresh surface: all of it
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(Area(rects), 200 * 100);
    EXPECT_TRUE(Take(r).empty()) << "handed over once";
    EXPECT_FALSE(r.HasPainted());

    r.PlotPoint(1, 1, kRed);
    EXPECT_TRUE(r.HasPainted());
    EXPECT_EQ(Take(r).size(), 1u);
    // The pixel keeps its colour here, yet it is reported again: the region records painting, not
    // changes of colour.
    r.PlotPoint(1, 1, kRed);  // painted again: handed over again
    EXPECT_EQ(Take(r).size(), 1u);

    r.PlotPoint(5, 5, kRed);
    r.ClearSurface();
    rects = Take(r);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(Area(rects), 200 * 100);
}

// Exact spans: what a sweep paints between two frames is handed over as the
// pixels painted, not as tiles or a bounding box.
TEST(Raster, ThePaintedRegionIsThePaintedSpans) {
    struct Case {
        const char* name;
        std::function<void(Raster&)> paint;
        std::vector<host::PixelRect> expected;
    };
    // The expected lists follow from two rules. Close spans in a row join, so columns 10 and 13
    // become one span of four pixels. Rows join into a band while its area is at most twice that
    // of their spans: two diagonal rows fill a 2 x 2 square, 4 against 2 painted, but a third
    // would need 9 against 3.
    const std::vector<Case> cases = {
        {"two far points", [](Raster& r) { r.PlotPoint(1, 1, kRed); r.PlotPoint(190, 90, kRed); },
         {{1, 1, 1, 1}, {190, 90, 1, 1}}},
        {"two mirrored columns, as a column sweep paints them",
         [](Raster& r) {
             for (int y = 0; y < 100; ++y) {
                 r.PlotPoint(60, static_cast<float>(y), kRed);
                 r.PlotPoint(139, static_cast<float>(y), kRed);
             }
         },
         {{60, 0, 1, 100}, {139, 0, 1, 100}}},
        {"a row across many blocks", [](Raster& r) { r.DrawLine(3, 7, 196, 7, kRed); }, {{3, 7, 194, 1}}},
        {"a wide dot", [](Raster& r) { r.SetPenWidth(3); r.PlotPoint(31, 50, kRed); }, {{30, 49, 3, 3}}},
        {"points a few pixels apart in a row merge", [](Raster& r) { r.PlotPoint(10, 3, kRed); r.PlotPoint(13, 3, kRed); },
         {{10, 3, 4, 1}}},
        {"a diagonal: rows in pairs, at most twice the pixels painted",
         [](Raster& r) { r.DrawLine(0, 0, 5, 5, kRed); },
         {{0, 0, 2, 2}, {2, 2, 2, 2}, {4, 4, 2, 2}}},
        {"a slanted band ten pixels wide: rows join while the band stays within twice their area",
         [](Raster& r) {
             // Joining n rows gives a width of 9 + n, and n * (9 + n) may not exceed 20 * n, so a
             // band ends after 11 rows. The 30 rows split into 11, 11 and 8, the last one 17 wide.
             for (int y = 0; y < 30; ++y) r.DrawLine(static_cast<float>(40 + y), static_cast<float>(y), static_cast<float>(49 + y), static_cast<float>(y), kRed);
         },
         {{40, 0, 20, 11}, {51, 11, 20, 11}, {62, 22, 17, 8}}},
        {"two spans that would touch when widened stay in bands of their own",
         [](Raster& r) {
             // Joined, the two rows would need columns 10 to 31 and 32 to 43, which touch. Their
             // area of 68 is within twice the 46 painted pixels, so it is the touching alone that
             // keeps the rows apart.
             r.DrawLine(20, 0, 31, 0, kRed);
             r.DrawLine(36, 0, 43, 0, kRed);
             r.DrawLine(10, 1, 27, 1, kRed);
             r.DrawLine(32, 1, 39, 1, kRed);
         },
         {{20, 0, 12, 1}, {36, 0, 8, 1}, {10, 1, 18, 1}, {32, 1, 8, 1}}},
    };
    for (const Case& c : cases) {
        Raster r(200, 100);
        // Drops the whole-surface rectangle of the new raster, which would otherwise swallow
        // whatever the case paints.
        Take(r);
        c.paint(r);
        const auto rects = Take(r);
        ASSERT_EQ(rects.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_EQ(rects[i].x, c.expected[i].x) << c.name << " " << i;
            EXPECT_EQ(rects[i].y, c.expected[i].y) << c.name << " " << i;
            EXPECT_EQ(rects[i].width, c.expected[i].width) << c.name << " " << i;
            EXPECT_EQ(rects[i].height, c.expected[i].height) << c.name << " " << i;
        }
    }
}

// Scattered points, lines and circles over several frames: every painted
// pixel is covered, the rectangles are banded as QRegion takes them, and
// their area stays within one block's gap per painted span.
TEST(Raster, ThePaintedRegionCoversEveryPaintedPixelInBands) {
    Raster r(301, 211);
    r.SetUserScale(-150, 105, 151, -106);
    Take(r);
    std::uint32_t seed = 12345;
    auto next = [&seed](int n) {
        // A fixed seed repeats the same drawing in every run, and unsigned arithmetic wraps
        // without undefined behaviour. The low 8 bits are dropped because they repeat with short
        // periods in a generator of this kind.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    for (int frame = 0; frame < 40; ++frame) {
        Raster marks(301, 211);  // the same drawing in white on black: the painted pixels
        marks.SetUserScale(-150, 105, 151, -106);
        const Colour c = host::ColourRgb(frame, 7, 9);
        const Colour white = host::ColourRgb(255, 255, 255);
        for (int i = 0; i < 60; ++i) {
            // Columns run from -20 to 319 and rows from -14 to 225 on a 301 x 211 surface, so
            // clipping is exercised too. Keep x and y as separate declarators: drawn as arguments
            // of one call, their order would be unspecified and the sequence could differ between
            // compilers.
            const auto x = static_cast<float>(next(340) - 170), y = static_cast<float>(next(240) - 120);
            switch (next(4)) {
                case 0: r.PlotPoint(x, y, c); marks.PlotPoint(x, y, white); break;
                case 1: {
                    const auto x2 = static_cast<float>(next(340) - 170), y2 = static_cast<float>(next(240) - 120);
                    r.DrawLine(x, y, x2, y2, c);
                    marks.DrawLine(x, y, x2, y2, white);
                    break;
                }
                case 2: {
                    const auto radius = static_cast<float>(next(60));
                    r.DrawCircle(x, y, radius, c);
                    marks.DrawCircle(x, y, radius, white);
                    break;
                }
                default:
                    for (Raster* each : {&r, &marks}) {
                        // Both rasters must change pen together and return to width 1, or later
                        // shapes in marks would no longer show what r painted.
                        each->SetPenWidth(3);
                        each->PlotPoint(x, y, each == &r ? c : white);
                        each->SetPenWidth(1);
                    }
            }
        }
        const auto rects = Take(r);
        ExpectBanded(rects);
        long long painted = 0;
        for (int py = 0; py < marks.Height(); ++py)
            for (int px = 0; px < marks.Width(); ++px)
                if (marks.PixelAt(px, py) == white) {
                    ++painted;
                    ASSERT_TRUE(Covers(rects, px, py)) << "frame " << frame << " pixel " << px << "," << py;
                }
        // Each row's own spans exceed its painted runs by at most a block's
        // gaps each; a band at most doubles its rows' spans.
        long long runs = 0;
        for (int py = 0; py < marks.Height(); ++py)
            for (int px = 0; px < marks.Width(); ++px)
                runs += marks.PixelAt(px, py) == white && (px == 0 || marks.PixelAt(px - 1, py) != white);
        EXPECT_LE(Area(rects), 2 * (painted + runs * Raster::kSpanBlock)) << "frame " << frame;
    }
}

TEST(Raster, CountsThePixelsItsOperationsPaint) {
    Raster r(50, 50);
    // Only the difference is checked, so the count need not start at zero. The expected 20 is 1 +
    // 0 + 10 + 9.
    const auto before = r.PixelsPainted();
    r.PlotPoint(1, 1, kRed);      // 1
    r.PlotPoint(-5, 1, kRed);     // outside: 0
    r.DrawLine(0, 10, 9, 10, kRed);  // 10
    r.SetPenWidth(3);
    r.PlotPoint(20, 20, kRed);    // 9
    r.SetPenWidth(1);
    r.ClearSurface();             // clearing is not painting
    EXPECT_EQ(r.PixelsPainted() - before, 20u);
}

TEST(Raster, ResizingKeepsTheUserScaleOverTheNewSize) {
    Raster r(10, 10);
    r.SetUserScale(-1, 1, 1, -1);
    r.Resize(20, 4);
    // The bounds -1 to 1 now stretch over 20 x 4 pixels, so the origin falls at column 10, row 2.
    // Pixel factors kept from the old size would put it at row 5, off the surface.
    r.PlotPoint(0, 0, kRed);
    EXPECT_EQ(PaintedIn(r, kRed), (Pixels{{10, 2}}));
}

}  // namespace
