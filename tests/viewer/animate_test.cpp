// The light-clock animation: its steps, its signals and how a run ends.

#include <cmath>
#include <functional>
#include <vector>

#include "tests/viewer/viewer_fixture.h"

namespace viewer_tests {
namespace {

using testing_support::FakeViewerWindow;

constexpr host::Colour kBlack = host::StandardColour(0);
constexpr host::Colour kCyan = host::ColourRgb(0, 255, 255);
constexpr host::Colour kCyanDark = host::StandardColour(3);

// Index of the step where a signal's u is smallest or largest.
template <class Better>
std::size_t Extreme(const std::vector<StepRecord>& steps, int clock, Better better) {
    std::size_t best = 0;
    for (std::size_t k = 1; k < steps.size(); ++k)
        if (better(steps[k].PtU[clock], steps[best].PtU[clock])) best = k;
    return best;
}

TEST_F(ViewerTest, ARunTakesTwiceSloDwnStepsAsTheDoubleSumsFall) {
    EXPECT_EQ(RunOnce(), 2000);
    window.Scroll(1, 18);
    EXPECT_EQ(RunOnce(), 1999);
}

TEST_F(ViewerTest, AtRestBothStandpointsDrawTheSamePicture) {
    const std::vector<StepRecord> rest = Record();
    StartedViewer other;
    other.window.ClickOption(2);
    const std::vector<StepRecord> fromMoving = other.Record();

    ASSERT_EQ(rest.size(), fromMoving.size());
    for (std::size_t k = 0; k < rest.size(); ++k)
        for (int i = 0; i < viewer::kClockPoints; ++i) {
            ASSERT_NEAR(rest[k].PtU[i], fromMoving[k].PtU[i], 1e-9) << "step " << k << " clock " << i;
            ASSERT_NEAR(rest[k].PtV[i], fromMoving[k].PtV[i], 1e-9) << "step " << k << " clock " << i;
        }
    const host::Raster& a = Surface();
    const host::Raster& b = other.Surface();
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) differing += a.PixelAt(x, y) != b.PixelAt(x, y);
    EXPECT_EQ(differing, 0);
}

TEST_F(ViewerTest, AtRestEverySignalIsAsFarFromTheCentreAsTheOthers) {
    // 2D with the y axis straight up: the screen shows x and y unprojected.
    window.ClickOption(4);
    window.Scroll(3, 90);
    window.Scroll(4, 100);
    const std::vector<StepRecord> steps = Record();
    ASSERT_EQ(steps.size(), 2000u);
    double worst = 0;
    for (const StepRecord& step : steps) {
        EXPECT_EQ(step.CenU, 0);
        for (int i = 0; i < viewer::kClockPoints; ++i) {
            const double distance = std::hypot(step.PtU[i], step.PtV[i]);
            worst = std::max(worst, std::fabs(distance - (95 - std::fabs(step.T))));
        }
    }
    EXPECT_LT(worst, 1e-9);  // all reach the mirrors together at T = 0 and meet again at the centre
}

TEST_F(ViewerTest, AtNineTenthsTheRestSystemSeesTheRearMirrorFirstAndTheMovingSystemAllAtOnce) {
    struct Case {
        int standpointOption;
        double rearT, frontT;  // in units of GammaR
    };
    for (const Case c : {Case{1, -0.9, 0.9}, Case{2, 0, 0}}) {
        SCOPED_TRACE(c.standpointOption);
        StartedViewer w;
        w.window.Scroll(1, 18);
        w.window.ClickOption(c.standpointOption);
        w.window.ClickOption(4);
        w.window.Scroll(3, 90);
        w.window.Scroll(4, 100);
        const std::vector<StepRecord> steps = w.Record();
        const double G = w.S().GammaR;
        const double step = G / 1000;
        // The rear signal turns where it is furthest left, the front one furthest right.
        const std::size_t rear = Extreme(steps, 18, [](double a, double b) { return a < b; });
        const std::size_t front = Extreme(steps, 0, [](double a, double b) { return a > b; });
        EXPECT_NEAR(steps[rear].T, c.rearT * G, step);
        EXPECT_NEAR(steps[front].T, c.frontT * G, step);
        // The centre moves along the x axis from the emission to the return event.
        EXPECT_NEAR(steps.front().CenU, -w.S().BetaGammaR, step);
        EXPECT_NEAR(steps.back().CenU, w.S().BetaGammaR, step);
        for (const StepRecord& s : steps) ASSERT_EQ(s.CenV, 0);
    }
}

// From the moving standpoint T / GammaR runs from -1 at the emission event
// (-BetaGammaR, 0, -GammaR) through 0 at each mirror event to 1 at the return
// event (BetaGammaR, 0, GammaR), each signal on a straight line between them.
// The expected screen points were worked out apart from this code (double
// precision, the 3D view at arg y 300 degrees and mod y 0.45, SloDwn 1000 x
// 1.5^-6) and are kept here as figures.
TEST(MovingStandpoint, SignalsRunOutAndBackBetweenTheEventsAtChosenTimes) {
    struct Point {
        int clock;
        double u, v;
    };
    struct Case {
        int speedBar;  // v/c = value x 0.05
        int step;      // the run's step, 1 for the first
        double T;
        std::vector<Point> points;
    };
    const Case cases[] = {
        {12, 30, -78.17089843749983,  // v/c 0.6, outgoing
         {{0, -6.323437499999741, -53.82343749999973},
          {9, -39.598300781249876, -90.82221025121446},
          {18, -87.48164062500007, -102.51835937499993},
          {27, -54.20677734374995, -65.5195866237852}}},
        {12, 140, 70.61914062500016,  // v/c 0.6, returning
         {{0, 90.50234374999994, 99.49765625000006},
          {9, 51.03503906250008, 55.6134237320987},
          {18, -5.759374999999735, 41.74062500000025},
          {27, 33.707929687500126, 85.62485751790162}}},
        {-18, 30, -143.46907225888143,  // v/c -0.9, outgoing
         {{0, 203.59803995114555, -210.49735968521847},
          {9, 136.42640331424332, -156.12038407259604},
          {18, 54.64629011484101, -76.44078483254438},
          {27, 121.81792675174324, -130.8177604451668}}},
        {-18, 140, 129.6091357743424,  // v/c -0.9, returning
         {{0, -28.312410794216873, 50.106905511920246},
          {9, -107.98466750940817, 114.60341888144093},
          {18, -204.98403359959946, 209.11136603676457},
          {27, -125.31177688440818, 144.6148526672439}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "v/c " << c.speedBar * 5 << "/100, step " << c.step);
        StartedViewer w;
        w.window.Scroll(1, c.speedBar);
        w.window.Scroll(2, -6);
        w.window.ClickOption(2);
        const std::vector<StepRecord> steps = w.Record();
        ASSERT_GE(steps.size(), static_cast<std::size_t>(c.step));
        const StepRecord& at = steps[static_cast<std::size_t>(c.step - 1)];
        EXPECT_NEAR(at.T, c.T, 1e-9);
        for (const Point& p : c.points) {
            EXPECT_NEAR(at.PtU[p.clock], p.u, 1e-9) << "clock " << p.clock;
            EXPECT_NEAR(at.PtV[p.clock], p.v, 1e-9) << "clock " << p.clock;
        }
    }
}

TEST_F(ViewerTest, TheTwoDimensionalViewDropsTheTimeOfSignalsAndCentre) {
    // arg y 0: v shows the time alone (YtoV = 0).
    struct Case {
        int viewOption;
        int standpointOption;
        bool signalsAtTimeT;  // 3D rest: every signal at v = T; 2D: all at v = 0
    };
    for (const Case c : {Case{4, 1, false}, Case{4, 2, false}, Case{3, 1, true}}) {
        SCOPED_TRACE(c.viewOption * 10 + c.standpointOption);
        StartedViewer w;
        w.window.Scroll(1, 10);
        w.window.Scroll(3, 0);
        w.window.ClickOption(c.viewOption);
        w.window.ClickOption(c.standpointOption);
        w.window.Scroll(2, -6);
        const std::vector<StepRecord> steps = w.Record();
        ASSERT_FALSE(steps.empty());
        for (const StepRecord& s : steps) {
            const double expected = c.signalsAtTimeT ? s.T : 0;
            EXPECT_EQ(s.CenV, expected);
            EXPECT_EQ(s.Slope, c.signalsAtTimeT ? 1 : 0);
            for (int i = 0; i < viewer::kClockPoints; ++i) ASSERT_EQ(s.PtV[i], expected) << i;
        }
    }
}

TEST_F(ViewerTest, AnyControlButTheSlowDownEndsTheRunAfterItsStepAndClears) {
    struct Case {
        const char* what;
        std::function<void(FakeViewerWindow&)> act;
    };
    const Case cases[] = {
        {"speed", [](auto& w) { w.Scroll(1, 4); }},
        {"arg y", [](auto& w) { w.Scroll(3, 200); }},
        {"mod y", [](auto& w) { w.Scroll(4, 60); }},
        {"rest system", [](auto& w) { w.ClickOption(1); }},
        {"moving system", [](auto& w) { w.ClickOption(2); }},
        {"3D", [](auto& w) { w.ClickOption(3); }},
        {"2D", [](auto& w) { w.ClickOption(4); }},
        {"Lorentz", [](auto& w) { w.ClickCheck(3); }},
        {"Tracing", [](auto& w) { w.ClickCheck(4); }},
        {"resize", [](auto& w) { w.ResizeClient(700, 520); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunOnce();  // a run that ends by time leaves its picture
        ASSERT_LT(Count(Surface().Background()), Pixels());
        window.After(10, [&] { c.act(window); });
        EXPECT_EQ(RunOnce(), 10);
        EXPECT_EQ(S().Redraw, 1);
        EXPECT_EQ(Count(Surface().Background()), Pixels());
    }
}

TEST_F(ViewerTest, SlowingDownMidRunContinuesFromTheCurrentTime) {
    window.After(100, [&] { window.Scroll(2, 6); });
    const std::vector<StepRecord> steps = Record();
    ASSERT_GT(steps.size(), 102u);
    EXPECT_NEAR(steps[99].T - steps[98].T, 0.095, 1e-12);
    EXPECT_NEAR(steps[100].T - steps[99].T, 95 / 11390.625, 1e-12);
    EXPECT_NEAR(steps[101].T - steps[100].T, 95 / 11390.625, 1e-12);
    EXPECT_LE(steps.back().T, 95);
    EXPECT_GT(steps.back().T + 95 / 11390.625, 95);  // ran out of time, not ended early
    EXPECT_EQ(S().Redraw, 0);
}

TEST_F(ViewerTest, ASettingChangedBetweenRunsClearsNothingAndTheNextFrameRunsInFull) {
    RunOnce();
    const int background = Count(Surface().Background());
    window.Scroll(3, 250);
    EXPECT_EQ(S().Redraw, 1);
    EXPECT_EQ(Count(Surface().Background()), background);
    EXPECT_EQ(RunOnce(), 2000);
}

TEST_F(ViewerTest, TheEndButtonEndsTheProgramInTheMiddleOfARun) {
    window.After(5, [&] { window.ClickCommand(1); });
    const int before = window.Pumps();
    EXPECT_THROW(window.Tick(), host::ProgramEnded);
    EXPECT_TRUE(window.Ended());
    EXPECT_EQ(window.Pumps() - before, 5);
}

TEST_F(ViewerTest, TheNextRunErasesTheCentreDotLeftAtTheReturnEvent) {
    RunOnce();
    const host::Raster& r = Surface();
    const int px = r.PixelColumn(0.0f);
    const int py = r.PixelRow(95.0f);
    EXPECT_EQ(S().CenU, 0);
    EXPECT_NEAR(S().CenV, 95, 0.095);
    ASSERT_EQ(r.PixelAt(px, py), kCyan);
    ASSERT_EQ(r.PixelAt(px - 1, py), kCyan);

    FrameAndFirstStep();
    // Painted black three pixels wide; the centre's path is drawn again through it.
    EXPECT_EQ(r.PixelAt(px - 1, py), kBlack);
    EXPECT_EQ(r.PixelAt(px + 1, py), kBlack);
    EXPECT_EQ(r.PixelAt(px, py), kCyanDark);
}

}  // namespace
}  // namespace viewer_tests
