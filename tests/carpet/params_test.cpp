// Parms: the draws in their fixed order, their ranges, and the fixed
// parameters that tools and tests lay over a roll.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/scripted_carpet.h"

namespace {

using testing_support::ScriptedCarpet;

// The 16 draws of one roll whose colour draw succeeds at once.
struct Roll {
    // The fields stand in draw order. The defaults give an upward sweep, 8 colours at the first
    // try (16 x 0.5) and family 1 (roll 10), so a test changes just the draw it is about.
    float direction = 0.2f, ncol = 0.5f, family = 0.1f, formula = 0.25f, rho = 0.5f, modul = 0.1f, mirror = 0.7f,
          flip = 0.3f, sweep = 0.5f, kind = 0.5f, fa1 = 0.5f, fa2 = 0.5f, fb1 = 0.25f, fb2 = 0.75f, angle = 0.5f,
          ring = 0.5f;
};

// Parms tells its draws apart by position alone, so this list must follow its order exactly; one
// value too many or too few shifts every later parameter.
void Script(ScriptedCarpet& c, const Roll& r) {
    c.random.Script({r.direction, r.ncol, r.family, r.formula, r.rho, r.modul, r.mirror, r.flip, r.sweep, r.kind,
                     r.fa1, r.fa2, r.fb1, r.fb2, r.angle, r.ring});
}

TEST(Parms, TakesSixteenDrawsInTheirOrderAndStoresEachWithItsPrecision) {
    ScriptedCarpet c;
    Roll r;
    r.modul = 0.1f;    // 99 x 0.1f = 9.9000001475 in double, held as a single
    r.sweep = 0.999f;  // Int(1 + 70.929) = 71
    r.kind = 0.96f;
    r.angle = 0.3f;
    Script(c, r);
    c.engine.Parms();

    EXPECT_EQ(c.random.Draws(), 16);
    EXPECT_EQ(c.s.Pi, 4 * std::atan(1.0));
    EXPECT_EQ(c.s.SweepStep, 1);
    EXPECT_EQ(c.s.NCol, 8);
    EXPECT_EQ(c.s.Family, 1);
    // 100 x 0.1f is 10.00000015 before any rounding to single precision, hence the tolerant
    // comparison.
    EXPECT_FLOAT_EQ(c.s.FamilyRoll, 10);
    EXPECT_EQ(c.s.FormulaRoll, 30);
    EXPECT_EQ(c.s.RhoRoll, 49.5f);
    EXPECT_EQ(c.s.ModulRoll, static_cast<float>(99.0 * 0.1f));
    EXPECT_EQ(c.s.Mirror, 1);
    EXPECT_EQ(c.s.FlipX, 0);
    EXPECT_EQ(c.s.SweepRoll, 71);
    EXPECT_EQ(c.s.ImageKind, 2);
    EXPECT_EQ(c.s.Fa, 0.3);
    // Each frequency is 0.05 plus the product of two draws: 0.5 x 0.5 gives Fa = 0.3, and 0.25 x
    // 0.75 gives Fb = 0.2375.
    EXPECT_EQ(c.s.Fb, 0.05 + 0.25 * 0.75);
    // The sector fraction is held in single precision before it scales Pi.
    const double sector = static_cast<float>(1.0 / 36 + static_cast<double>(0.3f) / 9);
    EXPECT_EQ(c.s.Angle, c.s.Pi * sector);
    // Proves that the rounding matters for this draw, so the check above cannot pass if the
    // single-precision step is dropped.
    EXPECT_NE(c.s.Angle, c.s.Pi * (1.0 / 36 + static_cast<double>(0.3f) / 9));
    EXPECT_EQ(c.s.RingStep, 50);
}

TEST(Parms, RedrawsTheColourCountWhileItIsBelowTwo) {
    struct Case {
        // An initializer_list only refers to its elements. They live as long as the cases array,
        // so a Case must not be copied to somewhere that outlives it.
        std::initializer_list<float> ncolDraws;
        float NCol;
    };
    // 0.125 and 0.1875 are exact in binary, so 16 times them lands precisely on 2 and 3 and shows
    // that 2 itself is accepted.
    const Case cases[] = {
        {{0.124f, 0.0f, 0.0624f, 0.125f}, 2},  // Int(16 x 0.124) = 1, then 0, 0, and 2 at the fourth
        {{0.1875f}, 3},
        {{0.99999994f}, 15},
    };
    for (const Case& k : cases) {
        ScriptedCarpet c;
        c.random.Script({0.2f});
        c.random.Script(k.ncolDraws);
        c.random.Script({0.1f});  // the family draw follows the last colour draw
        c.engine.Parms();
        EXPECT_EQ(c.s.NCol, k.NCol);
        EXPECT_EQ(c.s.Family, 1) << "the draw after the colour count went elsewhere";
        // Fifteen draws belong to the other parameters; each colour attempt, rejected or not, adds
        // one.
        EXPECT_EQ(c.random.Draws(), 15 + static_cast<int>(k.ncolDraws.size()));
    }
}

TEST(Parms, PicksTheFamilyByTheFirstRowTheRollFallsBelow) {
    // The roll is 100 times the draw, and neighbouring draws such as 0.2999 and 0.3 straddle a
    // bound. 0.82f lies slightly below 0.82, and 100 times it becomes 82 only once rounded to
    // single precision, so this row may change family if that rounding moves.
    const std::pair<float, double> cases[] = {
        {0.2999f, 1}, {0.3f, 2}, {0.7399f, 2}, {0.74f, 3}, {0.82f, 4}, {0.9999f, 4}, {0.0f, 1},
    };
    for (auto [draw, family] : cases) {
        ScriptedCarpet c;
        Roll r;
        r.family = draw;
        Script(c, r);
        c.engine.Parms();
        EXPECT_EQ(c.s.Family, family) << "FamilyRoll " << c.s.FamilyRoll;
    }
}

TEST(Parms, KeepsTheSweepRollWithinOneToSeventyOne) {
    // The roll is Int(1 + 71 x draw): 71 x 0.0140 = 0.994 still gives 1, 71 x 0.0141 = 1.0011
    // gives 2. The last draw is the largest single below 1 and must not reach 72.
    const std::pair<float, float> cases[] = {{0.0f, 1}, {0.0140f, 1}, {0.0141f, 2}, {0.99999994f, 71}};
    for (auto [draw, sweep] : cases) {
        ScriptedCarpet c;
        Roll r;
        r.sweep = draw;
        Script(c, r);
        c.engine.Parms();
        EXPECT_EQ(c.s.SweepRoll, sweep) << draw;
    }
}

TEST(Parms, SetsTheSweepBoundsOfEitherDirectionFromTheHalfSizes) {
    struct Case {
        float draw;
        double XFrom, XTo, YFrom, YTo, SweepStep;
    };
    // A 1000 x 500 client area: HalfW = 501, HalfH = 251.
    const Case cases[] = {{0.4999f, 0, 501, 0, 251, 1}, {0.5f, 501, 0, 251, 0, -1}};
    for (const Case& k : cases) {
        ScriptedCarpet c(1000, 500);
        Roll r;
        r.direction = k.draw;
        Script(c, r);
        c.engine.Parms();
        EXPECT_EQ(c.s.XFrom, k.XFrom);
        EXPECT_EQ(c.s.XTo, k.XTo);
        EXPECT_EQ(c.s.YFrom, k.YFrom);
        EXPECT_EQ(c.s.YTo, k.YTo);
        // The sign of the step has to agree with the bounds: +1 runs from 0 to the half sizes, -1
        // from the half sizes down to 0.
        EXPECT_EQ(c.s.SweepStep, k.SweepStep);
    }
}

TEST(Parms, DrawsMirrorFlipAndKindFromTheirOwnThresholds) {
    struct Case {
        float mirror, flip, kind;
        double Mirror, FlipX, ImageKind;
    };
    // The two rows sit on opposite sides of each threshold. If the mirror and flip draws changed
    // places, the second row would show it: 0.4999 would give Mirror 0 instead of 1.
    const Case cases[] = {
        {0.5999f, 0.5f, 0.95f, 0, 1, 1},  // 0.95f lies just below 0.95
        {0.6f, 0.4999f, 0.9500001f, 1, 0, 2},
    };
    for (const Case& k : cases) {
        ScriptedCarpet c;
        Roll r;
        r.mirror = k.mirror;
        r.flip = k.flip;
        r.kind = k.kind;
        Script(c, r);
        c.engine.Parms();
        EXPECT_EQ(c.s.Mirror, k.Mirror);
        EXPECT_EQ(c.s.FlipX, k.FlipX);
        EXPECT_EQ(c.s.ImageKind, k.ImageKind);
    }
}

TEST(Parms, KeepsFrequenciesAngleAndRingWidthInTheirRanges) {
    Roll low;
    low.fa1 = low.fa2 = low.fb1 = low.fb2 = low.angle = low.ring = 0;
    Roll high;
    // With both draws just below 1 their product stays below 1 too, which keeps a frequency under
    // 1.05. RingStep becomes 5 + 90 x 0.99999994, just under 95.
    high.fa1 = high.fa2 = high.fb1 = high.fb2 = high.angle = high.ring = 0.99999994f;
    for (const Roll& r : {low, high}) {
        ScriptedCarpet c;
        Script(c, r);
        c.engine.Parms();
        for (double f : {c.s.Fa, c.s.Fb}) {
            EXPECT_GE(f, 0.05);
            EXPECT_LT(f, 1.05);
        }
        // The angle runs from 5 to 25 degrees. Its sector fraction is rounded to single precision,
        // a relative error of up to about 6e-8 either way, so the bounds allow 1e-7.
        EXPECT_GE(c.s.Angle, c.s.Pi / 36 * (1 - 1e-7));
        EXPECT_LE(c.s.Angle, (c.s.Pi / 36 + c.s.Pi / 9) * (1 + 1e-7));
        EXPECT_GE(c.s.RingStep, 5);
        EXPECT_LT(c.s.RingStep, 95);
    }
}

TEST(ApplyFixedParameters, OverridesTheRollWithThePrecisionTheStateHolds) {
    ScriptedCarpet c;
    auto& fixed = c.engine.Opts().fixed;
    fixed.FormulaRoll = 27.3;
    fixed.NCol = 6;
    fixed.Fa = 0.3;
    fixed.RingStep = 6.3;
    fixed.Angle = 0.1;
    fixed.Family = 3;
    // Parms must come first: it stores a rolled value in each of these fields and would overwrite
    // the fixed ones.
    c.engine.Parms();
    c.engine.ApplyFixedParameters();
    // 27.3 and 27.3f differ as doubles, so this fails if the state keeps the roll unrounded. Fa
    // and Angle are held in double precision and compare with plain literals.
    EXPECT_EQ(c.s.FormulaRoll, 27.3f);
    EXPECT_EQ(c.s.NCol, 6);
    EXPECT_EQ(c.s.Fa, 0.3);
    EXPECT_EQ(c.s.RingStep, 6.3f);
    // A fixed angle is taken as it is, without the scaling by Pi that a drawn sector fraction
    // gets.
    EXPECT_EQ(c.s.Angle, 0.1);
    EXPECT_EQ(c.s.Family, 3);
}

TEST(ApplyFixedParameters, SetsTheBoundsWithAFixedStepOrAForcedDirection) {
    struct Case {
        std::optional<double> step;
        int forced;
        float draw;
        double XFrom, YFrom, SweepStep;
    };
    // A forced value of 0 forces nothing. In every row the draw alone would give the opposite
    // direction, so a pass shows that the override took effect.
    const Case cases[] = {
        {-1.0, 0, 0.1f, 501, 251, -1},
        {1.0, 0, 0.9f, 0, 0, 1},
        {std::nullopt, 1, 0.9f, 0, 0, 1},
        {std::nullopt, -1, 0.1f, 501, 251, -1},
        {1.0, -1, 0.1f, 501, 251, -1},  // the forced direction has the last word
    };
    for (const Case& k : cases) {
        ScriptedCarpet c(1000, 500);
        c.engine.Opts().fixed.SweepStep = k.step;
        c.engine.Opts().forcedDirection = k.forced;
        // The direction is the first draw of Parms, so scripting this one value is enough.
        c.random.Script({k.draw});
        c.engine.Parms();
        c.engine.ApplyFixedParameters();
        EXPECT_EQ(c.s.XFrom, k.XFrom);
        // The bounds are 0 and the half size in either order, so the end is the half size minus
        // the start: 501 - 501 = 0 or 501 - 0 = 501.
        EXPECT_EQ(c.s.XTo, 501 - k.XFrom);
        EXPECT_EQ(c.s.YFrom, k.YFrom);
        EXPECT_EQ(c.s.YTo, 251 - k.YFrom);
        EXPECT_EQ(c.s.SweepStep, k.SweepStep);
    }
}

}  // namespace
