// The scene frame: labels, constructions, clock geometry and trace colours.

#include <algorithm>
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

}  // namespace
}  // namespace viewer_tests
