// An attempt computed on two cores must be the attempt computed one cell after
// another: the same grid, the same beeps, CellMin, CellMax and last ModV.

#include <gtest/gtest.h>

#include "carpet/carpet.h"
#include "carpet/memory_window.h"

namespace {

struct Outcome {
    std::vector<std::int16_t> cells;
    int beeps;
    double cellMin, cellMax, modV, x, y, kx;
};

Outcome RunAttempt(const carpet::FixedParameters& fixed, bool twoCores) {
    carpet::MemoryWindow window(700, 600);  // 351 x 301 cells: enough to split
    host::Random random([] { return 0.0; });
    random.FixSeed(5);
    carpet::Carpet engine(window, random);
    engine.Form_Load();
    engine.Form_Resize();
    engine.Opts().fixed = fixed;
    engine.Opts().fixed.ImageKind = 1;
    engine.Opts().twoCores = twoCores;
    carpet::CarpetState& s = engine.State();
    s.CycleState = 0;
    s.ModV = 7;  // left by an earlier attempt
    engine.Attempt();
    return {s.grid.Cells(), window.Beeps(), s.CellMin, s.CellMax, s.ModV, s.X, s.Y, s.KX};
}

carpet::FixedParameters Params(double family, double formula, double modul, double rho, double flipX,
                               double fa = 0.6, double fb = 0.35) {
    carpet::FixedParameters p;
    p.Family = family;
    p.FormulaRoll = formula;
    p.ModulRoll = modul;
    p.RhoRoll = rho;
    p.FlipX = flipX;
    p.NCol = 11;
    p.Fa = fa;
    p.Fb = fb;
    p.RingStep = 12;
    p.Angle = 0.2;
    return p;
}

TEST(TwoCores, GiveExactlyTheAttemptOfOneCellAfterAnother) {
    const struct {
        const char* what;
        carpet::FixedParameters fixed;
    } cases[] = {
        {"direct row 0", Params(1, 0, 1, 0, 0)},
        {"direct row 19 with FlipX writes across columns", Params(1, 19, 3, 0, 1)},
        {"direct row 3 overflowing with a huge ModV", Params(1, 3, 5, 0, 0, 1.0, 1.0)},
        {"radial shape 9 row 9", Params(2, 9, 2, 9, 0)},
        {"polar row 4 failing near odd multiples of pi/2", Params(3, 4, 3, 0, 0)},
        {"distance row 2 storing three times", Params(4, 2, 0, 0, 1)},
        {"direct row 12 failing in both bands", Params(1, 12, 0, 0, 0, 1e9, 0.35)},
        // Modul overflows down the column X = 0 and hands its ModV on across
        // the bands; row 0 shows which ModV a cell used.
        {"a failing Modul", Params(1, 0, 6, 0, 0, 0.6, 1e9)},
    };
    for (const auto& c : cases) {
        const Outcome one = RunAttempt(c.fixed, false);
        const Outcome two = RunAttempt(c.fixed, true);
        EXPECT_TRUE(one.cells == two.cells) << c.what;
        EXPECT_EQ(one.beeps, two.beeps) << c.what;
        EXPECT_EQ(one.cellMin, two.cellMin) << c.what;
        EXPECT_EQ(one.cellMax, two.cellMax) << c.what;
        EXPECT_EQ(one.modV, two.modV) << c.what;
        EXPECT_EQ(one.x, two.x) << c.what;
        EXPECT_EQ(one.y, two.y) << c.what;
        EXPECT_EQ(one.kx, two.kx) << c.what;
    }
    // The cases above must exercise failures, or they prove little.
    EXPECT_GT(RunAttempt(Params(1, 3, 5, 0, 0, 1.0, 1.0), true).beeps, 0);
    EXPECT_GT(RunAttempt(Params(1, 12, 0, 0, 0, 1e9, 0.35), true).beeps, 351 * 301 / 2);
    EXPECT_GT(RunAttempt(Params(1, 0, 6, 0, 0, 0.6, 1e9), true).beeps, 0);
}

}  // namespace
