// What the image cycle chooses: the sweep for every SweepRoll, the repeat
// test at its boundary, and every parameter a tool can fix.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "carpet/carpet.h"
#include "carpet/memory_window.h"
#include "tests/support/grid_fixture.h"
#include "tests/support/scripted_random.h"
#include "tools/weaver-render/render_options.h"

namespace {

using testing_support::ScriptedRandom;

// What a sweep leaves on the screen at each of its pump points and at its
// end, on a small window with a patterned grid: each sweep has its own.
using Trace = std::vector<std::uint64_t>;

std::uint64_t Digest(const host::Raster& r) {
    std::uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) h = (h ^ r.PixelAt(x, y)) * 1099511628211ull;
    return h;
}

// forcedSweep 1..9 runs that sweep; 0 lets SweepRoll choose. The draws are
// those of the choice (for remainder 6) and of the sweeps' own direction.
Trace RunSweep(int forcedSweep, double sweepRoll, std::initializer_list<float> draws) {
    carpet::MemoryWindow window(31, 19);
    ScriptedRandom random;
    carpet::Carpet engine(window, random);
    engine.Form_Resize();
    carpet::CarpetState& s = engine.State();
    s.CycleState = 0;
    s.Pi = 4 * std::atan(1.0);
    s.NCol = 15;
    s.Mirror = 0;
    for (int k = 0; k < 16; ++k) s.Pal[k] = host::ColourRgb(10 + 15 * k, 200 - 11 * k, 40 + 7 * k);
    s.grid.Create(s.HalfW, s.HalfH);
    for (int u = 0; u <= s.HalfW; ++u)
        for (int v = 0; v <= s.HalfH; ++v) s.grid.Cell(u, v) = static_cast<std::int16_t>((5 * u + 3 * v) % 14 + 1);
    s.SweepStep = 1;
    s.XFrom = 0;
    s.XTo = s.HalfW;
    s.YFrom = 0;
    s.YTo = s.HalfH;
    s.SweepRoll = static_cast<float>(sweepRoll);
    random.Script(draws);
    engine.Opts().forcedSweep = forcedSweep;

    Trace trace;
    window.OnPump([&](int) { trace.push_back(Digest(window.Surface())); });
    engine.RunSweep();
    trace.push_back(Digest(window.Surface()));
    EXPECT_EQ(random.Left(), 0u) << "every scripted draw taken";
    return trace;
}

TEST(SweepChoice, EveryRollChoosesItsSweepAndEverySweepHasItsShare) {
    std::map<int, Trace> bySweep;
    for (int k = 1; k <= 9; ++k) {
        bySweep[k] = RunSweep(k, 1, k >= 7 ? std::initializer_list<float>{0.25f} : std::initializer_list<float>{});
        for (int other = 1; other < k; ++other) ASSERT_NE(bySweep[k], bySweep[other]) << "tk" << k << " and tk" << other;
    }
    auto which = [&](const Trace& t) {
        for (const auto& [k, trace] : bySweep)
            if (trace == t) return k;
        return 0;
    };

    // SweepRoll Mod 8 -> sweep; remainder 6 draws once more: tk8 below 0.5.
    const std::map<int, int> byRemainder = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {7, 9}};
    std::map<int, int> share;  // in 142ths: each roll is 2/142, a draw's half of it 1/142
    for (int roll = 1; roll <= 71; ++roll) {
        SCOPED_TRACE(testing::Message() << "SweepRoll " << roll);
        if (roll % 8 == 6) {
            const int low = which(RunSweep(0, roll, {0.25f, 0.25f}));
            const int high = which(RunSweep(0, roll, {0.75f, 0.25f}));
            EXPECT_EQ(low, 8);
            EXPECT_EQ(high, 7);
            ++share[low];
            ++share[high];
        } else {
            const int sweep = which(RunSweep(0, roll, roll % 8 == 7 ? std::initializer_list<float>{0.25f}
                                                                    : std::initializer_list<float>{}));
            EXPECT_EQ(sweep, byRemainder.at(roll % 8));
            share[sweep] += 2;
        }
    }
    // 8/71 for tk1, 9/71 for tk2 to tk6 and tk9, 9/142 each for tk7 and tk8.
    const std::map<int, int> expected = {{1, 16}, {2, 18}, {3, 18}, {4, 18}, {5, 18},
                                         {6, 18}, {7, 9},  {8, 9},  {9, 18}};
    EXPECT_EQ(share, expected);

    // The extra draw at its boundary.
    EXPECT_EQ(which(RunSweep(0, 6, {0.5f, 0.25f})), 7);
    EXPECT_EQ(which(RunSweep(0, 6, {std::nextafter(0.5f, 0.0f), 0.25f})), 8);
}

// One cycle with the parameters of a reference grid and room for a single
// attempt: it draws an image only when that attempt passes the repeat test.
bool PassesTheRepeatTest(const std::string& file, double imageKind, int levels) {
    testing_support::GridFixture fixture;
    std::string error;
    EXPECT_TRUE(testing_support::LoadGridFixture(std::string(TEST_DATA_DIR) + "/grids/" + file, fixture, error))
        << error;
    // The reference grid itself says how many values the attempt stores.
    std::map<int, int> values;
    for (std::int16_t c : fixture.cells) ++values[c];
    EXPECT_EQ(static_cast<int>(values.size()), levels) << file;

    carpet::MemoryWindow window(fixture.request.width, fixture.request.height);
    ScriptedRandom random;
    carpet::Carpet engine(window, random);
    engine.Form_Resize();
    engine.State().Running = 1;
    engine.Opts().fixed = fixture.request.fixed;
    engine.Opts().fixed.ImageKind = imageKind;
    engine.Opts().attemptLimit = 1;
    engine.Opts().forcedSweep = 1;
    engine.Cyclus();
    return !engine.GaveUp();
}

TEST(RepeatTest, AcceptsAGridOfTwoLevelsAndRefusesAFlatOneOrABlankAttempt) {
    EXPECT_TRUE(PassesTheRepeatTest("rows/direct-row01-shape1.txt", 1, 2)) << "values 0 and 1";
    EXPECT_FALSE(PassesTheRepeatTest("rows/direct-row17-shape3.txt", 1, 1)) << "every cell 0";
    EXPECT_FALSE(PassesTheRepeatTest("rows/direct-row01-shape1.txt", 2, 2)) << "a blank attempt";
}

// One attempt on a 41x31 window with `assignment` given to --set; every draw
// is 0.99, so that every rolled value differs from a fixed one. `check` sees
// the state the attempt leaves.
void AttemptWithFixed(const char* assignment, const std::function<void(const carpet::CarpetState&)>& check) {
    SCOPED_TRACE(assignment);
    weaver_render::RenderOptions options;
    std::string error;
    ASSERT_TRUE(weaver_render::ParseArguments({"--set", assignment, "--grid", "-"}, options, error)) << error;

    carpet::MemoryWindow window(41, 31);
    ScriptedRandom random;
    carpet::Carpet engine(window, random);
    engine.Form_Resize();
    engine.Opts().fixed = options.fixed;
    for (int i = 0; i < 40; ++i) random.Script({0.99f});
    engine.Attempt();
    check(engine.State());
}

// Every parameter --set names is in force after the roll.
TEST(FixedParameters, EveryNameOfSetIsHonouredAfterTheRoll) {
    struct Case {
        const char* assignment;
        std::function<double(const carpet::CarpetState&)> field;
        double expected;
    };
    const Case cases[] = {
        {"Family=2", [](const auto& s) { return s.Family; }, 2},
        {"FormulaRoll=7.5", [](const auto& s) { return s.FormulaRoll; }, 7.5},
        {"RhoRoll=3.25", [](const auto& s) { return s.RhoRoll; }, 3.25},
        {"ModulRoll=4", [](const auto& s) { return s.ModulRoll; }, 4},
        {"NCol=6", [](const auto& s) { return s.NCol; }, 6},
        {"Fa=0.3", [](const auto& s) { return s.Fa; }, 0.3},
        {"Fb=0.7", [](const auto& s) { return s.Fb; }, 0.7},
        {"Angle=0.2", [](const auto& s) { return s.Angle; }, 0.2},
        {"RingStep=20", [](const auto& s) { return s.RingStep; }, 20},
        {"FlipX=0", [](const auto& s) { return s.FlipX; }, 0},
        {"Mirror=0", [](const auto& s) { return s.Mirror; }, 0},
        {"SweepRoll=13", [](const auto& s) { return s.SweepRoll; }, 13},
        {"ImageKind=1", [](const auto& s) { return s.ImageKind; }, 1},
        {"SweepStep=1", [](const auto& s) { return s.SweepStep; }, 1},
    };
    for (const Case& c : cases)
        AttemptWithFixed(c.assignment, [&](const carpet::CarpetState& s) { EXPECT_EQ(c.field(s), c.expected); });

    // The step fixes the direction with it: outward from the centre.
    AttemptWithFixed("SweepStep=1", [](const carpet::CarpetState& s) {
        EXPECT_EQ(s.XFrom, 0);
        EXPECT_EQ(s.XTo, s.HalfW);
        EXPECT_EQ(s.YFrom, 0);
        EXPECT_EQ(s.YTo, s.HalfH);
    });
}

}  // namespace
