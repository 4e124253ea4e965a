// The scene frame: labels, constructions, clock geometry and trace colours.

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/viewer/viewer_fixture.h"

namespace viewer_tests {
namespace {

using viewer::AxisLabel;

constexpr host::Colour kBlack = host::StandardColour(0);
constexpr host::Colour kBlue = host::ColourRgb(0, 0, 255);
constexpr host::Colour kCyan = host::ColourRgb(0, 255, 255);
constexpr host::Colour kGreen = host::StandardColour(2);
constexpr host::Colour kRed = host::StandardColour(4);
constexpr host::Colour kLightGrey = host::StandardColour(7);

float Single(double x) { return static_cast<float>(x); }

TEST_F(ViewerTest, FrameAtRestPlacesTheLabelsAndShowsThePanel) {
    FrameAndFirstStep();
    EXPECT_EQ(S().Redraw, 0);
    EXPECT_TRUE(window.PanelVisible());
    EXPECT_EQ(S().GammaR, 95);
    EXPECT_EQ(S().BetaGammaR, 0);

    struct Expected {
        AxisLabel label;
        double left, top;
    };
    const Expected labels[] = {
        {AxisLabel::x_as, 1.8 * 95, -0.95},
        {AxisLabel::x_mov_as, 109.25, -0.95},
        {AxisLabel::t_as, 0, 118.75},
        {AxisLabel::t_mov_as, 0, 109.25},
        {AxisLabel::y_as, 42.75, -74.04517202356949},  // 2 R times 0.45 (cos, sin) of 300 degrees
    };
    for (const Expected& e : labels) {
        SCOPED_TRACE(static_cast<int>(e.label));
        const viewer::LabelPlacement& p = window.Label(e.label);
        EXPECT_EQ(p.placements, 1);
        EXPECT_TRUE(p.visible);
        // Placed in single precision.
        EXPECT_EQ(p.left, Single(e.left));
        EXPECT_EQ(p.top, Single(e.top));
    }
}

TEST_F(ViewerTest, FrameAtNineTenthsOfLightSpeedStretchesAndTiltsTheClock) {
    window.Scroll(1, 18);
    FrameAndFirstStep();
    const viewer::ViewerState& s = S();
    EXPECT_DOUBLE_EQ(s.GammaR, 217.9449471770337);
    EXPECT_DOUBLE_EQ(s.BetaGammaR, 196.15045245933032);
    // The rear mirror's event is the earliest, the front mirror's the latest.
    EXPECT_DOUBLE_EQ(s.MirT[18], -0.9 * s.GammaR);
    EXPECT_DOUBLE_EQ(s.MirT[0], 0.9 * s.GammaR);
    EXPECT_EQ(*std::min_element(s.MirT.begin(), s.MirT.end()), s.MirT[18]);
    EXPECT_EQ(*std::max_element(s.MirT.begin(), s.MirT.end()), s.MirT[0]);
    // Point 36 closes the outline on point 0.
    EXPECT_NEAR(s.MirX[36], s.MirX[0], 1e-12);
    EXPECT_NEAR(s.MirY[36], s.MirY[0], 1e-12);
    EXPECT_EQ(window.Label(AxisLabel::x_mov_as).top, Single(s.BetaGammaR - 0.95));
}

TEST_F(ViewerTest, TheTwoDimensionalViewHasNoTimeAxisNoTimeLabelsAndNoLorentzDiagram) {
    window.Scroll(1, 12);  // Gamma 1.25: the diagram's t-axis segment reaches 118.75
    window.ClickCheck(3);
    FrameAndFirstStep();
    // In 3D: the t axis, and the diagram's segment from (0, R) to (0, G R) above it.
    EXPECT_EQ(At(0, 80), kLightGrey);
    EXPECT_EQ(At(0, 110), kCyan);
    EXPECT_GT(Count(kBlue), 0);

    StartedViewer flat;
    flat.window.Scroll(1, 12);
    flat.window.ClickCheck(3);
    flat.window.ClickOption(4);
    flat.FrameAndFirstStep();
    EXPECT_EQ(flat.At(0, 80), flat.Surface().Background());
    EXPECT_EQ(flat.At(0, 110), flat.Surface().Background());
    EXPECT_EQ(flat.Count(kBlue), 0);
    EXPECT_FALSE(flat.window.Label(AxisLabel::t_as).visible);
    EXPECT_FALSE(flat.window.Label(AxisLabel::t_mov_as).visible);
    EXPECT_TRUE(flat.window.Label(AxisLabel::x_as).visible);
    EXPECT_EQ(flat.window.Label(AxisLabel::x_mov_as).top, Single(-0.95));
    EXPECT_EQ(flat.S().PtV[0], 0);  // the outline lies in the plane of the screen's u axis at y = 0
}

TEST_F(ViewerTest, TracingCyclesBlueBlueBlackGreenGreenBlackRedRedBlack) {
    window.Scroll(2, -6);  // short runs
    window.ClickCheck(4);
    std::vector<host::Colour> colours;
    for (int frame = 0; frame < 10; ++frame) {
        RunOnce();
        colours.push_back(S().TraceColour);
    }
    const std::vector<host::Colour> expected = {kBlue,  kBlue, kBlack, kGreen, kGreen,
                                                kBlack, kRed,  kRed,   kBlack, kBlue};
    EXPECT_EQ(colours, expected);

    // Without tracing the index stands still and the traces are black.
    window.ClickCheck(4);
    RunOnce();
    RunOnce();
    EXPECT_EQ(S().TraceColour, kBlack);
    EXPECT_EQ(S().TraceIdx, 1);
    window.ClickCheck(4);
    RunOnce();
    EXPECT_EQ(S().TraceIdx, 2);
    EXPECT_EQ(S().TraceColour, kBlue);
}

TEST_F(ViewerTest, TheFirstStepPaintsTheOutlinePointsInTheTraceColour) {
    // With tracing off they are erased: holes punched into the outline.
    struct Case {
        bool tracing;
        host::Colour colour;
    };
    for (const Case c : {Case{false, kBlack}, Case{true, kBlue}}) {
        SCOPED_TRACE(c.tracing);
        StartedViewer w;
        if (c.tracing) w.window.ClickCheck(4);
        w.FrameAndFirstStep();
        const viewer::ViewerState& s = w.S();
        for (int i : {4, 9, 27}) {
            const double u = s.YtoU * s.MirY[i] + s.MirX[i];
            const double vv = s.YtoV * s.MirY[i] + s.MirT[i];
            EXPECT_EQ(w.At(u, vv), c.colour)
                << "clock " << i;
        }
    }
}

// The frame's lines and marks, checked on the screen: a line shows its colour
// along its length (within a pixel) and stops at its ends, the ends being
// where marks and the outline are drawn over it; a mark is a
// small circle around its point. The end points were worked out apart from
// this code and are kept as figures. The frame is large, so that lines lie
// pixels apart, and the first step of the run has painted its few points.
struct Segment {
    const char* what;
    host::Colour colour;
    double u1, v1, u2, v2;
};
struct Mark {
    const char* what;
    host::Colour colour;
    double u, v;
};

constexpr host::Colour kCyanDark = host::StandardColour(3);
constexpr host::Colour kWhite = host::ColourRgb(255, 255, 255);

// Whether the colour is at the pixel of (u, v) or one of its eight neighbours;
// false also when the pixel lies off the surface.
bool ColourNear(host::Raster& r, double px, double py, host::Colour c) {
    const long x = std::lrint(px), y = std::lrint(py);
    for (long dy = -1; dy <= 1; ++dy)
        for (long dx = -1; dx <= 1; ++dx) {
            if (x + dx < 0 || y + dy < 0 || x + dx >= r.Width() || y + dy >= r.Height()) continue;
            if (r.PixelAt(static_cast<int>(x + dx), static_cast<int>(y + dy)) == c) return true;
        }
    return false;
}

bool OnSurface(host::Raster& r, double px, double py) {
    return px >= 1 && py >= 1 && px < r.Width() - 1 && py < r.Height() - 1;
}

void ExpectSegment(host::Raster& r, const Segment& s) {
    SCOPED_TRACE(s.what);
    const double x1 = r.ToPixelX(s.u1), y1 = r.ToPixelY(s.v1), x2 = r.ToPixelX(s.u2), y2 = r.ToPixelY(s.v2);
    int seen = 0;
    for (const double f : {0.1, 0.3, 0.45, 0.7, 0.9}) {
        const double x = x1 + f * (x2 - x1), y = y1 + f * (y2 - y1);
        if (!OnSurface(r, x, y)) continue;
        ++seen;
        EXPECT_TRUE(ColourNear(r, x, y, s.colour)) << "missing at " << f << " of the way";
    }
    EXPECT_GE(seen, 3) << "too little of it on the surface";
    // Six pixels beyond either end the line has stopped.
    const double length = std::hypot(x2 - x1, y2 - y1);
    const double ex = 6 * (x2 - x1) / length, ey = 6 * (y2 - y1) / length;
    if (OnSurface(r, x2 + ex, y2 + ey)) {
        EXPECT_FALSE(ColourNear(r, x2 + ex, y2 + ey, s.colour)) << "goes on past its end";
    }
    if (OnSurface(r, x1 - ex, y1 - ey)) {
        EXPECT_FALSE(ColourNear(r, x1 - ex, y1 - ey, s.colour)) << "starts before its start";
    }
}

void ExpectMark(host::Raster& r, const Mark& m) {
    SCOPED_TRACE(m.what);
    // Radius R / 50 = 1.9 units; the points at 45 degrees off the axes.
    const double d = 1.9 * std::sqrt(0.5);
    for (const double su : {-1.0, 1.0})
        for (const double sv : {-1.0, 1.0}) {
            const double x = r.ToPixelX(m.u + su * d), y = r.ToPixelY(m.v + sv * d);
            if (OnSurface(r, x, y)) {
                EXPECT_TRUE(ColourNear(r, x, y, m.colour));
            }
        }
}

struct FrameCase {
    int speedBar;  // v/c = value x 0.05
    std::vector<Segment> lines;      // the 3D frame without the diagram
    std::vector<Segment> diagramLines;
    std::vector<Mark> diagramMarks;
};

const std::vector<FrameCase>& FrameCases() {
    static const std::vector<FrameCase> cases = {
        {12,  // v/c 0.6, gamma 1.25
         {{"rear mirror's world line", kCyanDark, -147.25, -118.75, -4.75, 118.75},
          {"front mirror's world line", kCyanDark, 4.75, -118.75, 147.25, 118.75},
          {"x' axis", kCyanDark, -118.75, -71.25, 118.75, 71.25},
          {"t axis", kLightGrey, 0, -100, 0, 100}},
         {{"x' axis up to the front mirror event", kWhite, 95, 57, 118.75, 71.25},
          {"vertical from R up to the x' axis", kBlue, 95, 0, 95, 57},
          {"front mirror's world line to its event", kBlue, 76, 0, 118.75, 71.25},
          {"horizontal to the return event", kBlue, 0, 118.75, 71.25, 118.75},
          {"line of simultaneity through (0, R)", kBlue, 0, 95, 89.0625, 148.4375},
          {"t axis from R to the dilated time", kCyan, 0, 95, 0, 118.75},
          {"t' axis from the return event on", kWhite, 71.25, 118.75, 89.0625, 148.4375}},
         {{"contracted length", kCyan, 76, 0},
          {"R on the x axis", kCyan, 95, 0},
          {"R on the x' axis", kWhite, 95, 57},
          {"front mirror event", kCyan, 118.75, 71.25},
          {"dilated return time", kCyan, 0, 118.75},
          {"return event", kCyan, 71.25, 118.75},
          {"R on the t axis", kWhite, 0, 95},
          {"end of the line of simultaneity", kWhite, 89.0625, 148.4375}}},
        {-9,  // v/c -0.45, gamma 1.1197850219117087
         {{"rear mirror's world line", kCyanDark, -36.9669030359, -106.3795770816, -132.7085224093, 106.3795770816},
          {"front mirror's world line", kCyanDark, 132.7085224093, -106.3795770816, 36.9669030359, 106.3795770816},
          {"x' axis", kCyanDark, -106.3795770816, 47.8708096867, 106.3795770816, -47.8708096867},
          {"t axis", kLightGrey, 0, -100, 0, 100}},
         {{"x' axis up to the front mirror event", kWhite, 95, -42.75, 106.3795770816, -47.8708096867},
          {"vertical from R up to the x' axis", kBlue, 95, 0, 95, -42.75},
          {"front mirror's world line to its event", kBlue, 84.8377127226, 0, 106.3795770816, -47.8708096867},
          {"horizontal to the return event", kBlue, 0, 106.3795770816, -47.8708096867, 106.3795770816},
          {"line of simultaneity through (0, R)", kBlue, 0, 95, -53.605015674, 119.1222570533},
          {"t axis from R to the dilated time", kCyan, 0, 95, 0, 106.3795770816},
          },
         {{"contracted length", kCyan, 84.8377127226, 0},
          {"R on the x axis", kCyan, 95, 0},
          {"R on the x' axis", kWhite, 95, -42.75},
          {"front mirror event", kCyan, 106.3795770816, -47.8708096867},
          {"dilated return time", kCyan, 0, 106.3795770816},
          {"return event", kCyan, -47.8708096867, 106.3795770816},
          {"R on the t axis", kWhite, 0, 95},
          {"end of the line of simultaneity", kWhite, -53.605015674, 119.1222570533}}},
        {-18,  // v/c -0.9, gamma 2.294157338705618
         {{"rear mirror's world line", kCyanDark, 154.7409124957, -217.944947177, -237.559992423, 217.944947177},
          {"front mirror's world line", kCyanDark, 237.559992423, -217.944947177, -154.7409124957, 217.944947177},
          {"t axis", kLightGrey, 0, -100, 0, 100}},
         {{"x' axis up to the front mirror event", kWhite, 95, -85.5, 217.944947177, -196.1504524593},
          {"vertical from R up to the x' axis", kBlue, 95, 0, 95, -85.5},
          {"front mirror's world line to its event", kBlue, 41.4095399636, 0, 217.944947177, -196.1504524593},
          {"horizontal to the return event", kBlue, 0, 217.944947177, -196.1504524593, 217.944947177},
          {"t axis from R to the dilated time", kCyan, 0, 95, 0, 217.944947177}},
         {{"contracted length", kCyan, 41.4095399636, 0},
          {"R on the x axis", kCyan, 95, 0},
          {"R on the x' axis", kWhite, 95, -85.5},
          {"dilated return time", kCyan, 0, 217.944947177},
          {"return event", kCyan, -196.1504524593, 217.944947177},
          {"R on the t axis", kWhite, 0, 95}}},
    };
    return cases;
}

// The diagram's segment on the x axis (the contracted length) is painted over
// by the x axis that every step redraws, so the screen no longer shows it.
TEST(SceneFrame, DrawsTheWorldLinesTheXPrimeAxisAndTheLorentzDiagramBetweenTheirPoints) {
    for (const FrameCase& c : FrameCases()) {
        SCOPED_TRACE(testing::Message() << "v/c " << c.speedBar * 5 << "/100");
        StartedViewer plain(1400, 1200);
        plain.window.Scroll(1, c.speedBar);
        plain.FrameAndFirstStep();
        for (const Segment& s : c.lines) ExpectSegment(plain.Surface(), s);

        StartedViewer lorentz(1400, 1200);
        lorentz.window.Scroll(1, c.speedBar);
        lorentz.window.ClickCheck(3);
        lorentz.FrameAndFirstStep();
        for (const Segment& s : c.diagramLines) ExpectSegment(lorentz.Surface(), s);
        for (const Mark& m : c.diagramMarks) ExpectMark(lorentz.Surface(), m);
    }
}

TEST(SceneFrame, TheTwoDimensionalViewDrawsNoneOfTheTimeLinesNorTheDiagram) {
    for (const FrameCase& c : FrameCases()) {
        SCOPED_TRACE(testing::Message() << "v/c " << c.speedBar * 5 << "/100");
        StartedViewer flat(1400, 1200);
        flat.window.Scroll(1, c.speedBar);
        flat.window.ClickCheck(3);
        flat.window.ClickOption(4);
        flat.FrameAndFirstStep();
        host::Raster& r = flat.Surface();
        // Away from the x axis and the y axis, where the 2D frame draws.
        auto absent = [&](const char* what, host::Colour colour, double u, double v) {
            if (std::fabs(v) < 6 || std::hypot(u, v) < 30) return;
            const double x = r.ToPixelX(u), y = r.ToPixelY(v);
            if (OnSurface(r, x, y)) {
                EXPECT_FALSE(ColourNear(r, x, y, colour)) << what << " at (" << u << ", " << v << ")";
            }
        };
        for (const std::vector<Segment>* list : {&c.lines, &c.diagramLines})
            for (const Segment& s : *list)
                for (const double f : {0.0, 0.1, 0.3, 0.7, 0.9, 1.0})
                    absent(s.what, s.colour, s.u1 + f * (s.u2 - s.u1), s.v1 + f * (s.v2 - s.v1));
        for (const Mark& m : c.diagramMarks) absent(m.what, m.colour, m.u + 1.34, m.v + 1.34);
    }
}

}  // namespace
}  // namespace viewer_tests
