// Form1 and the image cycle under the scripted host: the info text, the
// centred pixel scale, the mouse commands and every row of the CycleState
// machine, with events injected at chosen pump points.

#include <gtest/gtest.h>

#include <set>
#include <cmath>
#include <vector>

#include "carpet/carpet.h"
#include "tests/support/fake_carpet_window.h"
#include "tests/support/scripted_random.h"

namespace {

using testing_support::FakeCarpetWindow;
using testing_support::ScriptedRandom;

constexpr int kLeft = 1, kRight = 2, kMiddle = 4;
// A background no palette of these tests holds, so painted pixels show.
constexpr host::Colour kUnpainted = host::ColourRgb(1, 2, 3);

// Splits at each CR LF pair and keeps empty lines. Text without a break gives one line, and a
// final break gives a last empty one. For the last piece the search yields npos, and substr cuts
// the huge count to the rest of the text.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find("\r\n", start);
        lines.push_back(text.substr(start, at - start));
        if (at == std::string::npos) return lines;
        start = at + 2;
    }
}

// A set holding just kUnpainted means nothing has been painted since the last clear; more than one
// colour means that an image, or part of one, is there.
std::set<host::Colour> Colours(const host::Raster& r) {
    std::set<host::Colour> out;
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) out.insert(r.PixelAt(x, y));
    return out;
}

class CarpetWindow : public ::testing::Test {
protected:
    void SetUp() override {
        window.Attach(engine);
        window.Surface().SetBackground(kUnpainted);
        engine.Form_Load();
        window.ResizeClient(120, 40);  // the first show raises a resize
        // Every image revealed column by column from the centre: 62 pump
        // points for HalfW = 61, then the cycle's own pump.
        engine.Opts().forcedSweep = 1;
        engine.Opts().forcedDirection = 1;
    }
    // A right click hides the info text and lets the timer start images.
    void StartImages() { window.Click(kRight); }
    const carpet::CarpetState& S() const { return engine.State(); }

    // The engine is built on the window and the random source and keeps using both, so they must
    // be declared before it: members are built in this order and destroyed in reverse.
    FakeCarpetWindow window{120, 40};
    ScriptedRandom random{42};
    carpet::Carpet engine{window, random};
};

TEST_F(CarpetWindow, LoadShowsTheInfoTextWithTheTimerOff) {
    EXPECT_EQ(S().Running, 1);
    EXPECT_EQ(S().WaitMs, 1000);
    EXPECT_TRUE(window.TextVisible());
    EXPECT_EQ(window.Text(), carpet::Carpet::InfoText());
    EXPECT_FALSE(window.Timer().Enabled());
    EXPECT_EQ(random.Reseeds(), 1);
    EXPECT_FALSE(window.Tick()) << "no image starts while the text covers the window";
}

TEST_F(CarpetWindow, TheInfoTextHasItsTwentyFourLinesAndOneForTheKeys) {
    const std::string& text = carpet::Carpet::InfoText();
    EXPECT_EQ(text.substr(0, 2), "\r\n") << "begins with an empty line";
    EXPECT_NE(text.substr(text.size() - 2), "\r\n") << "does not end with a line break";
    auto lines = Lines(text);
    ASSERT_EQ(lines.size(), 25u);
    // The added line names the keys, after the Middle line's first empty line;
    // without it the text is the original 24 lines.
    EXPECT_EQ(lines[15], "      S : save picture (or Ctrl+S); Ctrl+C : copy");
    EXPECT_EQ(lines[15].find(':'), lines[13].find(':'));
    // Erasing index 15 moves the later lines down by one, so the checks below use the positions of
    // the 24-line text; the empty line that stood at 16 is now at 15.
    lines.erase(lines.begin() + 15);
    EXPECT_EQ(lines[1], std::string(23, '-') + "MORVA" + std::string(24, '-'));
    EXPECT_EQ(lines[3], " Draw 'carpets' with ever-changing weaving patterns");
    EXPECT_EQ(lines[5], std::string(52, '-'));
    EXPECT_EQ(lines[7], " CLICK in window to switch between options:");
    EXPECT_EQ(lines[9], "  Right : Show/Hide this Info");
    EXPECT_EQ(lines[11], "   Left : Pause/Continue after current image");
    EXPECT_EQ(lines[13], " Middle : wait 1s/5s after each image");
    EXPECT_EQ(lines[9].find(':'), lines[11].find(':'));
    EXPECT_EQ(lines[9].find(':'), lines[13].find(':'));
    EXPECT_EQ(lines[16].substr(0, 2), "  ");
    EXPECT_NE(lines[16][2], ' ') << "the authoring note is indented by two blanks";
    EXPECT_EQ(lines[19], std::string(22, '-') + "CREDITS" + std::string(23, '-'));
    EXPECT_FALSE(lines[21].empty());
    EXPECT_EQ(lines[23], std::string(52, '-'));
    for (int empty : {0, 2, 4, 6, 8, 10, 12, 14, 15, 17, 18, 20, 22}) EXPECT_TRUE(lines[empty].empty()) << empty + 1;
}

// Both sizes must give the same halves, since 1000 / 2 + 1 and 1001 / 2 + 1 are both 501 in whole
// numbers. The odd pixel goes to the right and the bottom: a width of 1001 spans -500 to 501. The
// vertical scale falls from top to bottom, so y grows upwards.
TEST_F(CarpetWindow, ResizeSetsTheCentredPixelScaleAndTheHalfSizes) {
    const struct {
        int w, h;
        double left, top, right, bottom;
    } cases[] = {{1000, 500, -500, 250, 500, -250}, {1001, 501, -500, 250, 501, -251}};
    for (const auto& c : cases) {
        window.ResizeClient(c.w, c.h);
        const host::Raster& r = window.Surface();
        EXPECT_EQ(r.ScaleLeft(), c.left);
        EXPECT_EQ(r.ScaleTop(), c.top);
        EXPECT_EQ(r.ScaleRight(), c.right);
        EXPECT_EQ(r.ScaleBottom(), c.bottom);
        EXPECT_EQ(S().HalfW, 501);
        EXPECT_EQ(S().HalfH, 251);
        EXPECT_EQ(window.TextWidth(), 1002);
        EXPECT_EQ(window.TextHeight(), 502);
        EXPECT_EQ(S().CycleState, 1);
        // The origin is the pixel HalfW - 1 right of the left edge.
        window.Surface().PlotPoint(0, 0, host::ColourRgb(255, 0, 0));
        EXPECT_EQ(window.Surface().PixelAt(500, 250), host::ColourRgb(255, 0, 0));
    }
}

// Enforcing the minimum changes the client size again, so the halves are compared with what the
// window reports afterwards. Halves left over from the requested size would be 26 and 11.
TEST_F(CarpetWindow, ResizeKeepsTheMinimumOuterSize) {
    window.ResizeClient(50, 20);  // outer 870 x 750 twips: too small both ways
    EXPECT_GE(window.OuterHeightTwips(), 800);
    EXPECT_GE(window.OuterWidthTwips(), 1680);
    EXPECT_EQ(S().HalfW, static_cast<int>(window.ClientWidth() / 2) + 1) << "the half sizes of the final size";
    EXPECT_EQ(S().HalfH, static_cast<int>(window.ClientHeight() / 2) + 1);
}

TEST_F(CarpetWindow, MinimizingChangesNothingAndRestoringClearsAndStartsAnImage) {
    StartImages();
    window.Tick();
    const auto painted = Colours(window.Surface());
    ASSERT_GT(painted.size(), 1u);
    // Timer off and CycleState 2 are set by hand because a restore changes both: if minimizing
    // were handled like a resize, it would show as an enabled timer and state 1.
    window.Timer().SetEnabled(false);
    engine.State().CycleState = 2;
    window.SetState(host::WindowState::Minimized);
    EXPECT_EQ(S().CycleState, 2);
    EXPECT_EQ(Colours(window.Surface()), painted);
    EXPECT_FALSE(window.Timer().Enabled());
    window.SetState(host::WindowState::Normal);
    EXPECT_EQ(Colours(window.Surface()), std::set<host::Colour>{kUnpainted});
    EXPECT_TRUE(window.Timer().Enabled());
    EXPECT_EQ(S().CycleState, 1);
}

// The rows run in sequence on one window, each starting from the state the row before left, so
// none can be moved or dropped alone. The beep column is a running total that rises on pausing and
// on choosing 5 s. CycleState holds 2 until the first right click sets 1.
TEST_F(CarpetWindow, MouseButtonsFlipTheirSettings) {
    const struct {
        int button;
        double running, waitMs, cycleState;
        bool textVisible, timerEnabled;
        int beeps;
    } steps[] = {
        {kLeft, 0, 1000, 2, true, false, 1},     // pause: beep
        {kLeft, 1, 1000, 2, true, false, 1},     // resume: silent
        {kMiddle, 1, 5000, 2, true, false, 2},   // 5 s: beep
        {kMiddle, 1, 1000, 2, true, false, 2},   // 1 s: silent
        {kRight, 1, 1000, 1, false, true, 2},    // hide the text, start
        {kRight, 1, 1000, 1, true, false, 2},    // show it, stop
        {3, 1, 1000, 1, true, false, 2},         // another button: nothing
    };
    for (const auto& s : steps) {
        window.Click(s.button);
        EXPECT_EQ(S().Running, s.running) << s.button;
        EXPECT_EQ(S().WaitMs, s.waitMs) << s.button;
        EXPECT_EQ(S().CycleState, s.cycleState) << s.button;
        EXPECT_EQ(window.TextVisible(), s.textVisible) << s.button;
        EXPECT_EQ(window.Timer().Enabled(), s.timerEnabled) << s.button;
        EXPECT_EQ(window.Beeps(), s.beeps) << s.button;
    }
    EXPECT_EQ(window.Text(), carpet::Carpet::InfoText());
}

// HalfW is 120 / 2 + 1 = 61, and the columns x = 0 to 61 pump once each; the cycle's own pump
// makes it 63 per image, a figure the later tests reuse.
TEST_F(CarpetWindow, ATickDrawsAWholeImageAndArmsThePause) {
    StartImages();
    ASSERT_TRUE(window.Tick());
    EXPECT_EQ(window.Pumps(), 63);
    EXPECT_EQ(random.Reseeds(), 2);
    EXPECT_GT(Colours(window.Surface()).size(), 1u);
    EXPECT_TRUE(window.Timer().Enabled());
    EXPECT_EQ(window.Timer().Interval(), 1000);
    EXPECT_EQ(S().CycleState, 1);
    EXPECT_EQ(S().CellMax, 0) << "reset before the sweep";
    // The next tick sets the interval back to 1 ms and starts the next image.
    window.Tick();
    // The finished second image arms the pause again, so Interval() cannot show the 1 ms; the
    // recorded intervals are read instead.
    EXPECT_EQ(window.Timer().intervals.front(), 1);
    EXPECT_EQ(window.Pumps(), 126);
}

TEST_F(CarpetWindow, ATickWithCycleStateZeroOnlySetsTheInterval) {
    StartImages();
    engine.State().CycleState = 0;
    // 777 is neither the 1 ms poll nor a pause length, so reading 1 afterwards proves that the
    // tick ran and set it.
    window.Timer().SetInterval(777);
    window.Tick();
    EXPECT_EQ(window.Timer().Interval(), 1);
    EXPECT_EQ(window.Pumps(), 0);
}

TEST_F(CarpetWindow, ALeftClickDuringASweepCompletesTheImageThenPauses) {
    StartImages();
    // The beep is counted inside the callback, because after the tick nobody could tell whether it
    // came with the click or at the end of the image.
    window.At(5, [&] {
        const int before = window.Beeps();
        window.Click(kLeft);
        EXPECT_EQ(window.Beeps(), before + 1) << "the beep comes at once";
    });
    window.Tick();
    EXPECT_EQ(window.Pumps(), 63) << "the sweep went on to its end";
    EXPECT_TRUE(window.Timer().Enabled());
    EXPECT_EQ(window.Timer().Interval(), 1000);
    // Paused: ticks poll every millisecond and draw nothing.
    const int reseeds = random.Reseeds();
    window.Tick();
    window.Tick();
    EXPECT_EQ(window.Pumps(), 63);
    EXPECT_EQ(random.Reseeds(), reseeds);
    EXPECT_EQ(window.Timer().Interval(), 1);
    EXPECT_TRUE(window.Timer().Enabled());
    // The next left click is silent and the next tick starts an image.
    const int beeps = window.Beeps();
    window.Click(kLeft);
    EXPECT_EQ(window.Beeps(), beeps);
    window.Tick();
    EXPECT_EQ(window.Pumps(), 126);
}

TEST_F(CarpetWindow, ARightClickDuringASweepStopsItAndShowsTheText) {
    StartImages();
    window.ClickAt(5, kRight);
    window.Tick();
    EXPECT_EQ(window.Pumps(), 6) << "stopped at the fifth column, then the cycle's pump";
    EXPECT_TRUE(window.TextVisible());
    EXPECT_FALSE(window.Timer().Enabled());
    EXPECT_EQ(S().CycleState, 1);
    // Columns x = 0..4 were painted on both sides of the centre (pixel 60).
    const host::Raster& r = window.Surface();
    for (int y = 0; y < r.Height(); ++y) {
        EXPECT_NE(r.PixelAt(64, y), kUnpainted);
        EXPECT_NE(r.PixelAt(56, y), kUnpainted);
        EXPECT_EQ(r.PixelAt(65, y), kUnpainted);
        EXPECT_EQ(r.PixelAt(55, y), kUnpainted);
    }
}

TEST_F(CarpetWindow, AResizeDuringAStraightWipeStopsItOnTheClearedSurfaceAndTheNextTickDrawsAtTheNewSize) {
    for (int sweep = 1; sweep <= 4; ++sweep) {
        SCOPED_TRACE(testing::Message() << "tk" << sweep);
        // Each sweep gets fresh objects, as pump and beep counts add up over a window's life and
        // the expected values are absolute.
        FakeCarpetWindow w{120, 40};
        ScriptedRandom r{42};
        carpet::Carpet e{w, r};
        w.Attach(e);
        w.Surface().SetBackground(kUnpainted);
        e.Form_Load();
        w.ResizeClient(120, 40);
        e.Opts().forcedSweep = sweep;
        e.Opts().forcedDirection = 1;
        w.Click(kRight);

        w.ResizeAt(5, 160, 60);
        w.Tick();
        EXPECT_EQ(w.Pumps(), 6) << "stopped at the fifth pump, then the cycle's own";
        EXPECT_EQ(Colours(w.Surface()), std::set<host::Colour>{kUnpainted}) << "nothing painted after the clear";
        // Silence means that no read failed: the sweep stopped before using the new half sizes on
        // the old grid.
        EXPECT_EQ(w.Beeps(), 0);
        EXPECT_EQ(e.State().HalfW, 81);
        EXPECT_EQ(e.State().HalfH, 31);
        EXPECT_TRUE(w.Timer().Enabled()) << "enabled by the resize, the text being hidden";
        EXPECT_EQ(w.Timer().Interval(), 1) << "not armed with the pause";

        w.Tick();
        // The grid runs from 0 to HalfW and from 0 to HalfH, hence 81 + 1 columns and 31 + 1 rows.
        EXPECT_EQ(e.State().grid.Columns(), 82) << "the next tick starts an image at the new size";
        EXPECT_EQ(e.State().grid.Rows(), 32);
        EXPECT_GT(Colours(w.Surface()).size(), 1u);
    }
}

// The first grid has 62 by 22 cells, while the resize raises the halves to 101 and 46. A resize
// alone stops a sweep, as the test above shows, but the middle click after it in the same pump
// lets the sweep run on into cells the grid lacks. The failure then leads to a whole new cycle
// within the same Tick.
TEST_F(CarpetWindow, AFailureInASweepAfterAMiddleClickRunsANestedCycleAtOnce) {
    StartImages();
    // A resize and a middle click within one pump: the sweep goes on with the
    // new half sizes but the old grid, and its first read outside the grid fails.
    window.At(3, [&] {
        window.ResizeClient(200, 90);
        window.Click(kMiddle);
    });
    window.Tick();
    EXPECT_EQ(random.Reseeds(), 3) << "load, the outer cycle and the nested one";
    EXPECT_GE(window.Beeps(), 2) << "the middle click and the failed read";
    EXPECT_TRUE(window.Timer().Enabled());
    EXPECT_EQ(window.Timer().Interval(), 5000) << "the nested cycle armed the long pause";
    EXPECT_EQ(S().CycleState, 1);
    EXPECT_EQ(S().grid.Columns(), 102) << "the nested image has the new size";
    // The nested image reached the new client area's far corner.
    EXPECT_NE(window.Surface().PixelAt(199, 0), kUnpainted);
}

// The exception leaves through Tick, so the cycle's own pump after the sweep is not reached: 4
// pumps here, where a right click at pump 5 gives 6.
TEST_F(CarpetWindow, ClosingDuringASweepEndsTheProgramAtOnce) {
    StartImages();
    window.CloseAt(4);
    EXPECT_THROW(window.Tick(), host::ProgramEnded);
    EXPECT_TRUE(window.Ended());
    EXPECT_EQ(window.Pumps(), 4);
}

TEST_F(CarpetWindow, FixedParametersThatNeverPassTheRepeatTestGiveUp) {
    StartImages();
    engine.Opts().fixed.ImageKind = 2;  // blank attempts are never revealed
    // The limit ends the retries, since fixed parameters can come out blank each time. Giving up
    // skips both the sweep and the cycle's own pump, so the count stays 0.
    engine.Opts().attemptLimit = 5;
    window.Tick();
    EXPECT_TRUE(engine.GaveUp());
    EXPECT_EQ(window.Pumps(), 0);
    EXPECT_EQ(Colours(window.Surface()), std::set<host::Colour>{kUnpainted});
}

TEST(MiniMaxi, ChooseNumericallyAndReturnTheFirstOnATie) {
    EXPECT_EQ(carpet::Mini(3, 2), 2);
    EXPECT_EQ(carpet::Mini(2, 3), 2);
    EXPECT_EQ(carpet::Maxi(2, 3), 3);
    EXPECT_EQ(carpet::Maxi(3.5f, 2), 3.5);
    // If both arguments were first rounded to single they would tie, and the result would be 0.1f,
    // which does not equal the double 0.1.
    EXPECT_EQ(carpet::Mini(0.1f, 0.1), 0.1) << "single 0.1 lies just above double 0.1";
    // 0.0 and -0.0 compare equal, so only the sign bit can tell which argument was returned.
    EXPECT_TRUE(std::signbit(carpet::Maxi(-0.0, 0.0))) << "a tie gives the first argument";
    EXPECT_FALSE(std::signbit(carpet::Mini(0.0, -0.0)));
}

}  // namespace
