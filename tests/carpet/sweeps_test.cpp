// The nine reveal sweeps on the in-memory raster, with clicks and resizes
// injected at chosen pump points. The grid is set up directly from a small
// pattern, so what each pixel shows tells which cell the sweep read.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "carpet/carpet.h"
#include "tests/support/fake_carpet_window.h"
#include "tests/support/scripted_random.h"

namespace {

using testing_support::FakeCarpetWindow;
using testing_support::ScriptedRandom;

constexpr int kRight = 2, kMiddle = 4;
constexpr host::Colour kUnpainted = host::ColourRgb(1, 2, 3);
constexpr int kForward = 1, kBackward = -1;

// The palette index a cell reduces to: 1..14, never 0, so that a read that
// went wrong rarely matches. Cells are stored with multiples of NCol added and
// with either sign, so the colour rule must reduce them.
int Index(int u, int v) { return (5 * u + 3 * v) % 14 + 1; }
std::int16_t Stored(int u, int v) {
    const int value = Index(u, v) + 15 * ((u + v) % 3);
    return static_cast<std::int16_t>(u % 2 ? -value : value);
}

// An engine between attempt and sweep: grid, palette and direction in place,
// CycleState 0 as the cycle leaves it. Running is 0 and WaitMs 5000, so a
// middle click is silent and a nested cycle returns at once.
struct Scene {
    Scene(int clientWidth, int clientHeight, double mirror, int direction)
        : window(clientWidth, clientHeight), engine(window, random), s(engine.State()) {
        window.Attach(engine);
        window.Surface().SetBackground(kUnpainted);
        engine.Form_Resize();
        s.Running = 0;
        s.WaitMs = 5000;
        s.Pi = 4 * std::atan(1.0);
        s.NCol = 15;
        for (int k = 0; k < 16; ++k) s.Pal[k] = host::ColourRgb(10 + 15 * k, 200 - 11 * k, 40 + 7 * k);
        NextImage(mirror, direction);
    }

    // The next image at the current half sizes: a new grid, Mirror and the
    // direction.
    void NextImage(double mirror, int direction) {
        s.CycleState = 0;
        s.grid.Create(s.HalfW, s.HalfH);
        for (int u = 0; u <= s.HalfW; ++u)
            for (int v = 0; v <= s.HalfH; ++v) s.grid.Cell(u, v) = Stored(u, v);
        s.Mirror = mirror;
        s.SweepStep = direction;
        s.XFrom = direction > 0 ? 0 : s.HalfW;
        s.XTo = direction > 0 ? s.HalfW : 0;
        s.YFrom = direction > 0 ? 0 : s.HalfH;
        s.YTo = direction > 0 ? s.HalfH : 0;
        // tk7, tk8 and tk9 draw their own direction.
        random.Script({direction > 0 ? 0.25f : 0.75f});
    }

    // Widens the surface by the ring the client area clips, so that the grid's
    // last column and row (x = +-HalfW, y = +-HalfH) show too.
    void Overscan() {
        host::Raster& r = window.Surface();
        r.Resize(static_cast<int>(2 * s.HalfW + 1), static_cast<int>(2 * s.HalfH + 1));
        r.SetUserScale(-s.HalfW, s.HalfH, s.HalfW + 1, -s.HalfH - 1);
    }

    void Run(int sweep) {
        engine.Opts().forcedSweep = sweep;
        engine.RunSweep();
    }

    // The colour at the pixel a point (x, y) falls in.
    host::Colour At(double x, double y) {
        const host::Raster& r = window.Surface();
        return r.PixelAt(r.PixelColumn(static_cast<float>(x)), r.PixelRow(static_cast<float>(y)));
    }
    host::Colour Cell(int u, int v) { return s.Pal[Index(u, v)]; }

    FakeCarpetWindow window;
    ScriptedRandom random;
    carpet::Carpet engine;
    carpet::CarpetState& s;
};

// Counts the pixels that differ from their mirror images about both centre
// lines (where those lie on the surface).
int Asymmetric(const host::Raster& r, int centreX, int centreY) {
    int differing = 0;
    for (int py = 0; py < r.Height(); ++py)
        for (int px = 0; px < r.Width(); ++px) {
            const int mx = 2 * centreX - px, my = 2 * centreY - py;
            if (mx >= 0 && mx < r.Width() && r.PixelAt(mx, py) != r.PixelAt(px, py)) ++differing;
            if (my >= 0 && my < r.Height() && r.PixelAt(px, my) != r.PixelAt(px, py)) ++differing;
        }
    return differing;
}

int Painted(const host::Raster& r) {
    int painted = 0;
    for (int py = 0; py < r.Height(); ++py)
        for (int px = 0; px < r.Width(); ++px) painted += r.PixelAt(px, py) != kUnpainted;
    return painted;
}

// The upper right quadrant of the client area shows, at every position, the
// cell the sweep's mirror rule gives it; returns the number of wrong positions.
int WrongPositions(Scene& scene, bool picturesTurnedByMirror) {
    const int halfW = static_cast<int>(scene.s.HalfW), halfH = static_cast<int>(scene.s.HalfH);
    const bool turned = picturesTurnedByMirror && scene.s.Mirror != 0;
    int wrong = 0;
    for (int p = 0; p < halfW; ++p)
        for (int q = 0; q < halfH; ++q)
            wrong += scene.At(p, q) != (turned ? scene.Cell(halfW - p, halfH - q) : scene.Cell(p, q));
    return wrong;
}

TEST(Sweeps, AFinishedPictureShowsEveryCellFourFoldSymmetric) {
    for (int sweep = 1; sweep <= 9; ++sweep)
        for (double mirror : {0.0, 1.0})
            for (int direction : {kForward, kBackward}) {
                SCOPED_TRACE(testing::Message() << "tk" << sweep << " Mirror " << mirror << " direction " << direction);
                Scene scene(107, 53, mirror, direction);
                scene.Run(sweep);
                EXPECT_EQ(Asymmetric(scene.window.Surface(), 53, 26), 0);
                // tk5 and tk6 paint their bands at fractional heights unless
                // the window is square, and such a height reads the cell row
                // rounded half to even; their cells are checked where every
                // band row is whole.
                const bool bands = sweep == 5 || sweep == 6;
                if (bands) {
                    Scene square(107, 107, mirror, direction);
                    square.Run(sweep);
                    EXPECT_EQ(Asymmetric(square.window.Surface(), 53, 53), 0);
                    EXPECT_EQ(WrongPositions(square, true), 0);
                } else {
                    EXPECT_EQ(WrongPositions(scene, sweep != 7 && sweep != 8), 0);
                }
            }
}

// A pixel the surface should show: the colour of cell (u, v), or none when u < 0.
struct Pixel {
    double x, y;
    int u = -1, v = -1;
};
using Pixels = std::vector<Pixel>;

// The four mirror points of position (p, q), all in the colour of cell (u, v).
Pixels Around(double p, double q, int u, int v) { return {{p, q, u, v}, {p, -q, u, v}, {-p, -q, u, v}, {-p, q, u, v}}; }
Pixels Around(double p, double q) { return Around(p, q, static_cast<int>(p), static_cast<int>(q)); }
Pixels Blank(std::initializer_list<std::pair<double, double>> points) {
    Pixels out;
    for (auto [x, y] : points) out.push_back({x, y});
    return out;
}
Pixels Join(std::initializer_list<Pixels> parts) {
    Pixels out;
    for (const Pixels& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

void ExpectPixels(Scene& scene, const Pixels& pixels) {
    for (const Pixel& px : pixels) {
        SCOPED_TRACE(testing::Message() << "at (" << px.x << ", " << px.y << ")");
        EXPECT_EQ(scene.At(px.x, px.y), px.u < 0 ? kUnpainted : scene.Cell(px.u, px.v));
    }
}

struct FirstStep {
    const char* what;
    int sweep, direction;
    double mirror;
    Pixels expected;
    int paintedPixels = -1;  // when set: nothing else is painted
    double arcY = 0;         // the axis row an earlier image left
};

// Client 107 x 53: HalfW = 54, HalfH = 27. The surface also shows the ring the
// client area clips (x = +-54, y = +-27). A right click at the first pump point
// stops the sweep without clearing.
TEST(Sweeps, TheFirstStepPaintsWhereTheSweepBegins) {
    const std::vector<FirstStep> cases = {
        {"forward tk1: the centre column, each pixel twice", 1, kForward, 0,
         Join({Around(0, 0), Around(0, 27), Around(0, 13), Blank({{1, 0}, {-1, 0}, {1, 27}})})},
        {"backward tk1: the grid's last column", 1, kBackward, 0,
         Join({Around(54, 5), Around(54, 27), Blank({{53, 5}, {0, 0}})})},
        {"backward tk1 under Mirror: the last column shows the grid's first", 1, kBackward, 1,
         Join({Around(54, 5, 0, 22), Around(54, 0, 0, 27), Blank({{53, 5}})})},
        {"forward tk2: the centre row", 2, kForward, 0,
         Join({Around(0, 0), Around(54, 0), Around(17, 0), Blank({{0, 1}, {17, -1}})})},
        {"backward tk2: the grid's last row", 2, kBackward, 0,
         Join({Around(5, 27), Around(0, 27), Blank({{5, 26}, {0, 0}})})},
        {"forward tk3: the centre column and the left edge", 3, kForward, 0,
         {{0, 3, 0, 3}, {0, -3, 0, 3}, {-54, 3, 54, 3}, {-54, -3, 54, 3}, {1, 3}, {-53, 3}, {54, 3}}},
        {"backward tk3: the last column and the centre column", 3, kBackward, 0,
         {{54, 3, 54, 3}, {54, -3, 54, 3}, {0, 3, 0, 3}, {0, -3, 0, 3}, {53, 3}, {-1, 3}, {-54, 3}}},
        {"backward tk3 under Mirror", 3, kBackward, 1,
         {{54, 3, 0, 24}, {54, -3, 0, 24}, {0, 3, 54, 24}, {0, -3, 54, 24}, {53, 3}, {-54, 3}}},
        {"forward tk4: the centre row and the bottom edge", 4, kForward, 0,
         {{5, 0, 5, 0}, {-5, 0, 5, 0}, {5, -27, 5, 27}, {-5, -27, 5, 27}, {5, 1}, {5, -26}, {5, 27}}},
        {"backward tk4: the last row and the centre row", 4, kBackward, 0,
         {{5, 27, 5, 27}, {-5, 27, 5, 27}, {5, 0, 5, 0}, {-5, 0, 5, 0}, {5, 26}, {5, -1}, {5, -27}}},
        {"forward tk5: the centre alone", 5, kForward, 0, Around(0, 0), 1},
        {"backward tk5: the top row and the last column", 5, kBackward, 0,
         Join({Around(5, 27), Around(0, 27), Around(54, 5), Around(54, 0), Blank({{5, 26}, {53, 5}})})},
        {"forward tk6: both centre lines", 6, kForward, 0,
         Join({Around(0, 5), Around(0, 27), Around(30, 0), Around(54, 0), Blank({{1, 1}, {-1, -1}, {30, 1}})})},
        {"backward tk6: the corner position alone", 6, kBackward, 0, Around(54, 27), 4},
        {"outward tk7: radius 0 paints the centre", 7, kForward, 0, Around(0, 0), 1},
        {"outward tk7 under Mirror: radius 0 paints the corners, no axis point", 7, kForward, 1,
         Around(54, 27), 4},
        {"inward tk7: only the axis point, at the row an earlier image left", 7, kBackward, 0, Around(0, 3), 2, 3},
        {"inward tk7 under Mirror: nothing", 7, kBackward, 1, {}, 0},
        {"outward tk8: the centre, then radius 1 with its quarter point", 8, kForward, 0,
         Join({Around(0, 0), Around(1, 0), Around(1, 1), Around(0, 1)}), 9},
        {"inward tk8: nothing", 8, kBackward, 0, {}, 0},
        {"inward tk8 under Mirror: the centre first", 8, kBackward, 1, Around(0, 0), 1},
    };
    for (const FirstStep& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene(107, 53, c.mirror, c.direction);
        scene.Overscan();
        scene.s.ArcY = c.arcY;
        scene.window.ClickAt(1, kRight);
        scene.Run(c.sweep);
        EXPECT_EQ(scene.window.Pumps(), 1);
        ExpectPixels(scene, c.expected);
        if (c.paintedPixels >= 0) {
            EXPECT_EQ(Painted(scene.window.Surface()), c.paintedPixels);
        }
    }
}

struct LastPlot {
    int sweep, direction;
    double mirror;
    float x, y;
};

// The last point a finished sweep plots: its last position and plot order.
TEST(Sweeps, AFinishedSweepEndsWithItsLastPosition) {
    const LastPlot cases[] = {
        {1, kForward, 0, -54, 27}, {1, kBackward, 0, 0, 27},   {2, kForward, 0, -54, 27}, {2, kBackward, 0, -54, 0},
        {3, kForward, 0, 0, -27},  {3, kBackward, 0, -54, -27}, {4, kForward, 0, -54, 0},  {4, kBackward, 0, -54, -27},
        {5, kForward, 0, -54, -27}, {5, kBackward, 0, 0, 0},    {6, kForward, 0, -54, 27}, {6, kBackward, 0, 0, 27},
        {7, kBackward, 0, 0, 0},   {8, kBackward, 0, 0, 0},     {8, kForward, 1, 0, 0},    {9, kForward, 0, -53, -26},
        {9, kBackward, 0, 0, 0},
    };
    for (const LastPlot& c : cases) {
        SCOPED_TRACE(testing::Message() << "tk" << c.sweep << " direction " << c.direction << " Mirror " << c.mirror);
        Scene scene(107, 53, c.mirror, c.direction);
        scene.Run(c.sweep);
        const host::UserPoint last = scene.window.Surface().CurrentPoint();
        EXPECT_EQ(last.x, c.x);
        EXPECT_EQ(last.y, c.y);
    }
}

// Client 107 x 53: the diagonal rises half a row per column, so the band of
// column 5 lies at height 2.5 and that of column 7 at 3.5. Half to even picks
// the cell rows; the plots keep the fractional height.
TEST(Sweeps, FractionalBandRowsReadTheirCellRowRoundedHalfToEven) {
    struct Case {
        double mirror;
        int stopAt;
        double bandY;
        int cellRow;  // the row read for column 0; under Mirror, of column HalfW
    } cases[] = {{0, 6, 2.5, 2}, {0, 8, 3.5, 4}, {1, 6, 2.5, 24}, {1, 8, 3.5, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "band row " << c.bandY << " Mirror " << c.mirror);
        Scene scene(107, 53, c.mirror, kForward);
        scene.window.ClickAt(c.stopAt, kRight);
        scene.Run(5);
        // The band of column X = stopAt - 1; its own column is painted after it.
        for (int ix = 0; ix < c.stopAt - 1; ++ix) {
            const int u = c.mirror != 0 ? 54 - ix : ix;
            EXPECT_EQ(scene.At(ix, c.bandY), scene.Cell(u, c.cellRow)) << "column " << ix;
            EXPECT_EQ(scene.At(-ix, c.bandY), scene.Cell(u, c.cellRow)) << "column " << -ix;
        }
        EXPECT_EQ(scene.s.BandY, c.bandY + 1) << "one fractional row per band";
    }
}

// In a window higher than wide a band holds several rows: client 107 x 211
// gives HalfW = 54, HalfH = 106, so the first band rises by 106 / 54.
TEST(Sweeps, ForwardTk5StartsWithTheBandAboveTheCentre) {
    Scene scene(107, 211, 0, kForward);
    scene.Overscan();
    scene.window.ClickAt(1, kRight);
    scene.Run(5);
    ExpectPixels(scene, Join({Around(0, 0), Around(0, 1), Blank({{0, 2}, {0, -2}, {1, 0}})}));
    EXPECT_EQ(Painted(scene.window.Surface()), 3);
}

TEST(Sweeps, Tk9NeverPaintsTheGridsLastColumnOrRow) {
    for (double mirror : {0.0, 1.0})
        for (int direction : {kForward, kBackward}) {
            SCOPED_TRACE(testing::Message() << "Mirror " << mirror << " direction " << direction);
            Scene scene(107, 53, mirror, direction);
            scene.Overscan();
            scene.Run(9);
            const host::Raster& r = scene.window.Surface();
            int paintedOnTheRing = 0;
            for (int p = -54; p <= 54; ++p) paintedOnTheRing += (scene.At(p, 27) != kUnpainted) + (scene.At(p, -27) != kUnpainted);
            for (int q = -27; q <= 27; ++q) paintedOnTheRing += (scene.At(54, q) != kUnpainted) + (scene.At(-54, q) != kUnpainted);
            EXPECT_EQ(paintedOnTheRing, 0);
            EXPECT_EQ(Painted(r), 107 * 53) << "everything inside the ring";
        }
}

// Outward tk8 with Mirror 0: radius 2.5 is the fourth step, 3 the fifth, 3.5
// the sixth. No arc point of these radii reaches rows 3 or 4 on the vertical
// centre line; only the quarter point can.
TEST(Sweeps, Tk8QuarterPointRoundsItsRadiusHalfToEven) {
    struct Case {
        int stopAt;
        Pixels expected;
    } cases[] = {
        {4, Join({Around(0, 2), Blank({{0, 3}})})},
        {5, Join({Around(0, 3), Blank({{0, 4}})})},
        {6, Around(0, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stop at pump " << c.stopAt);
        Scene scene(107, 53, 0, kForward);
        scene.window.ClickAt(c.stopAt, kRight);
        scene.Run(8);
        ExpectPixels(scene, c.expected);
    }
}

// Inward with Mirror 0 the circles shrink into the centre, which lies on none
// of them: the closing plot alone paints it, and an early stop skips that.
TEST(Sweeps, AnEarlyStopOfTk8LeavesTheCentreUnpainted) {
    Scene finished(107, 53, 0, kBackward);
    finished.Run(8);
    EXPECT_EQ(finished.At(0, 0), finished.Cell(0, 0));
    const int pumps = finished.window.Pumps();

    Scene stopped(107, 53, 0, kBackward);
    stopped.window.ClickAt(pumps, kRight);
    stopped.Run(8);
    EXPECT_EQ(stopped.window.Pumps(), pumps);
    EXPECT_EQ(stopped.At(0, 0), kUnpainted);
    EXPECT_EQ(stopped.At(1, 0), stopped.Cell(1, 0));
}

// A resize and a middle click in the same pump: the sweep goes on with the
// new half sizes and the old grid (HalfW = HalfH = 55 around the 55 x 28 cells
// of HalfW = 54, HalfH = 27).
void ResizeAndClickAt(Scene& scene, int pump) {
    scene.window.At(pump, [&scene] {
        scene.window.ResizeClient(109, 109);
        scene.window.Click(kMiddle);
    });
}

TEST(Sweeps, AReadOutsideTheGridFailsTk1ToTk6WithOneBeep) {
    // The straight wipes and tk6 reach beyond the old grid in their next line;
    // tk5's rectangle takes the new square proportions, and the band of
    // column 27 (rows 27 and 28) outgrows the old top row.
    const int failsAfterPump[] = {2, 2, 2, 2, 27, 2};
    for (int sweep = 1; sweep <= 6; ++sweep) {
        SCOPED_TRACE(testing::Message() << "tk" << sweep);
        Scene scene(107, 53, 0, kForward);
        ResizeAndClickAt(scene, 2);
        scene.Run(sweep);
        EXPECT_EQ(scene.s.CycleState, 2);
        EXPECT_EQ(scene.window.Beeps(), 1);
        EXPECT_EQ(scene.window.Pumps(), failsAfterPump[sweep - 1]) << "the sweep stops at the failed read";
        ASSERT_FALSE(scene.window.Timer().intervals.empty());
        EXPECT_EQ(scene.window.Timer().intervals.back(), 1) << "the handler called Timer1_Timer";
    }
}

// Every painted pixel of the resized surface lies within the old grid's reach.
int PaintedBeyond(Scene& scene, int halfW, int halfH) {
    int beyond = 0;
    for (int x = -54; x <= 54; ++x)
        for (int y = -54; y <= 54; ++y)
            if (std::abs(x) > halfW || std::abs(y) > halfH) beyond += scene.At(x, y) != kUnpainted;
    return beyond;
}

TEST(Sweeps, ArcSweepsEndSilentlyAtTheFirstPointBeyondTheOldGrid) {
    for (int sweep : {7, 8})
        for (double mirror : {0.0, 1.0}) {
            SCOPED_TRACE(testing::Message() << "tk" << sweep << " Mirror " << mirror);
            Scene scene(107, 53, mirror, kForward);
            ResizeAndClickAt(scene, 4);
            scene.Run(sweep);
            EXPECT_EQ(scene.window.Beeps(), 0);
            EXPECT_LT(scene.s.ArcRadius, scene.s.RTo) << "the radius loop was left early";
            EXPECT_GE(scene.window.Pumps(), 4);
            EXPECT_EQ(PaintedBeyond(scene, 54, 27), 0);
            EXPECT_FALSE(scene.s.grid.Contains(static_cast<int>(scene.s.ArcX), static_cast<int>(scene.s.ArcY)))
                << "it ended at a point whose cell does not exist";
        }
}

// An inward tk7 paints its axis point before its first arc point, at the row
// the previous image left; that image's window was taller than this one.
TEST(Sweeps, Tk7SkipsAnAxisPointLeftBeyondALowerWindow) {
    Scene scene(107, 211, 0, kForward);
    scene.Run(8);
    ASSERT_GT(scene.s.ArcY, 27) << "the circles of the taller window end high up";
    scene.window.ResizeClient(107, 53);
    scene.NextImage(0, kBackward);
    scene.Run(7);
    EXPECT_EQ(scene.window.Beeps(), 0);
    EXPECT_EQ(WrongPositions(scene, false), 0) << "the picture is complete";
    EXPECT_LT(scene.s.ArcRadius, scene.s.RTo) << "the radius loop ran to its end";
}

// Arc points beyond the 16-bit range need a window some 23,000 pixels across;
// rather than end the program there, the arc sweeps end without painting.
TEST(Sweeps, ArcSweepsEndSilentlyWhereAPointWouldOverflowSixteenBits) {
    for (int sweep : {7, 8}) {
        SCOPED_TRACE(testing::Message() << "tk" << sweep);
        Scene scene(107, 53, 0, kBackward);
        scene.s.HalfW = 20000;
        scene.s.HalfH = 20000;
        scene.Run(sweep);
        EXPECT_EQ(scene.window.Beeps(), 0);
        EXPECT_EQ(scene.window.Pumps(), 0);
        EXPECT_EQ(Painted(scene.window.Surface()), 0);
    }
}


// What a pump point (a resize or click there) sees of an arc sweep.
struct ArcSnapshot {
    double radius, angle, arcX, arcY;
    int ix, iy;
    double colour;
    float currentX, currentY;
    std::uint64_t pixels;  // a hash of the raster, 0 where it is not taken
    bool operator==(const ArcSnapshot&) const = default;
};

struct ArcCase {
    int width, height;
    int resizeAt = 0, resizeWidth = 0, resizeHeight = 0;  // a resize after that pump point
    int pixelsEvery = 1;                                   // the raster at every n-th pump point
};

std::vector<ArcSnapshot> RecordArcSweep(const ArcCase& c, int sweep, double mirror, int direction, bool skip) {
    Scene scene(c.width, c.height, mirror, direction);
    scene.engine.Opts().arcSkip = skip;
    std::vector<ArcSnapshot> seen;
    const auto snapshot = [&scene, &seen](bool keepPixels) {
        const carpet::CarpetState& s = scene.s;
        const host::Raster& r = scene.window.Surface();
        ArcSnapshot shot{s.ArcRadius, s.ArcAngle, s.ArcX, s.ArcY, s.IX, s.IY, s.CurColor,
                         r.CurrentPoint().x, r.CurrentPoint().y, 0};
        if (keepPixels) {
            std::uint64_t h = 14695981039346656037ull;  // FNV-1a
            for (int k = 0; k < r.Width() * r.Height(); ++k) h = (h ^ r.Pixels()[k]) * 1099511628211ull;
            shot.pixels = h;
        }
        seen.push_back(shot);
    };
    // Radii run in half steps up to twice the half diagonal, one pump point each.
    const int maxPumps = static_cast<int>(4 * (scene.s.HalfW + scene.s.HalfH)) + 2 * (c.resizeWidth + c.resizeHeight) + 20;
    for (int k = 1; k <= maxPumps; ++k)
        scene.window.At(k, [&, k] {
            snapshot(k % c.pixelsEvery == 0);
            if (k == c.resizeAt) scene.window.ResizeClient(c.resizeWidth, c.resizeHeight);
        });
    scene.Run(sweep);
    EXPECT_LT(scene.window.Pumps(), maxPumps) << "every pump point was recorded";
    snapshot(true);
    return seen;
}

// tk7 and tk8 pass over the arc points that cannot be painted without
// computing them; every pump point and the end must see what the full loops
// leave.
TEST(Sweeps, ArcSweepsThatSkipUnpaintablePointsLeaveEveryPumpPointAsTheFullLoops) {
    const ArcCase cases[] = {
        {1, 1},  // the smallest window the engine allows (104 x 23)
        {107, 53}, {108, 54}, {600, 23}, {104, 400},
        {107, 53, 30, 60, 30},     // shrunk during the sweep: more radii miss the quadrant
        {60, 30, 20, 107, 53},     // grown: the sweep ends at the first point beyond the grid
        {640, 360, 0, 0, 0, 97},   // near full-HD proportions; the raster at some pump points
    };
    for (const ArcCase& c : cases)
        for (int sweep : {7, 8})
            for (double mirror : {0.0, 1.0})
                for (int direction : {kForward, kBackward}) {
                    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " resized at " << c.resizeAt
                                                    << ", tk" << sweep << " Mirror " << mirror << " direction "
                                                    << direction);
                    const auto full = RecordArcSweep(c, sweep, mirror, direction, false);
                    const auto skipping = RecordArcSweep(c, sweep, mirror, direction, true);
                    ASSERT_EQ(skipping.size(), full.size()) << "pump points";
                    for (std::size_t k = 0; k < full.size(); ++k) ASSERT_TRUE(skipping[k] == full[k]) << "pump point " << k + 1;
                }
}

}  // namespace
