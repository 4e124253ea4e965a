// Kleur and its four families: formula rows at points where a wrong rule
// shows, the failures they can meet, and what a failure leaves behind.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/scripted_carpet.h"

namespace {

using testing_support::CellParameters;
using testing_support::ScriptedCarpet;

constexpr double kPi = 3.14159265358979323846;

struct Row {
    const char* what;
    CellParameters p;
    double X, Y;
    std::int16_t before;  // the cell's value before the call
    std::int16_t after;   // Grid(X, Y) after it (FlipX is 0)
    int beeps;
};

// On a 1000 x 500 client area: HalfW = 501, HalfH = 251. ModulRoll 0 makes
// ModV = NCol: 70000 gives a modulus beyond the cell's range, 1000 or 30000
// let a value through the final reduction unchanged.
const Row kRows[] = {
    {"direct 0 clamps 35000 to 32767", {.FormulaRoll = 0, .NCol = 70000}, 0, 0, 0, 32767, 0},
    {"direct 7 clamps 35000 to 32767", {.FormulaRoll = 7, .NCol = 70000}, 0, 0, 0, 32767, 0},
    {"direct 3 has no clamp: 35000 overflows, the cell keeps its value unreduced",
     {.FormulaRoll = 3, .NCol = 70000}, 0, 0, -5, -5, 1},
    {"FormulaRoll 27.5 rounds to 28, selector 0", {.FormulaRoll = 27.5f, .NCol = 70000}, 0, 0, 0, 32767, 0},
    {"direct 0 with ModV = Int(-5.85) = -6 stores max(0.1, negative) = 0.1 as 0",
     {.FormulaRoll = 0, .ModulRoll = 1, .NCol = 4, .Fa = 2}, 400, 0, 3, 0, 0},
    {"direct 12 stores -7 (ModV 9) and the reduction gives abs(-7 Mod 3) = 1",
     {.FormulaRoll = 12, .ModulRoll = 3, .NCol = 3, .Fa = 1, .Fb = 1.75}, 0, 2, 0, 1, 0},
    {"radial shape 1, row 1 at the origin: 1000 ln 2 = 693.1 taken as 693",
     {.Family = 2, .FormulaRoll = 1, .RhoRoll = 1, .NCol = 1000}, 0, 0, 0, 693, 0},
    {"radial row 5 with Rho below 0.5: HalfW Mod 1 = 0", {.Family = 2, .FormulaRoll = 5, .RhoRoll = 1, .NCol = 1000},
     0, 0, 9, 0, 0},
    {"radial shape 4 with Fa HalfW = 0.45 rounding to 0 fails",
     {.Family = 2, .FormulaRoll = 3, .RhoRoll = 4, .NCol = 4, .Fa = 0.0009}, 3, 2, -7, -7, 1},
    {"polar p = 1, Rho = 12.7, RingStep 5.4: RingRest 3, RingIndex 1.796, times SectorIndex 100",
     {.Family = 3, .RhoRoll = 1, .NCol = 30000, .Fa = 80.145, .Fb = 81.145, .Angle = kPi / 4 / 100, .RingStep = 5.4f},
     1, 1, 0, 180, 0},
    {"polar RingStep 6.5 takes remainders by 6 and divides by 6.5: (52 - 4) / 6.5 = 7.38",
     {.Family = 3, .FormulaRoll = 1, .NCol = 1000, .RingStep = 6.5f}, 52, 0, 0, 7, 0},
    {"polar row 4 at the origin stores 0", {.Family = 3, .FormulaRoll = 4, .NCol = 1000}, 0, 0, 9, 0, 0},
    {"distance 2 at (500, 250): max(0.004, 250.002) -> 250, then 500, then 559",
     {.Family = 4, .FormulaRoll = 2, .NCol = 1000, .Fa = 1, .Fb = 1}, 500, 250, 0, 559, 0},
    {"distance 5 at (500, 250): remainders first, the same maxima",
     {.Family = 4, .FormulaRoll = 5, .NCol = 1000, .Fa = 1, .Fb = 1}, 500, 250, 0, 559, 0},
    {"distance 3 at (500, 250): min(0.004, 250.002) -> 0 stays",
     {.Family = 4, .FormulaRoll = 3, .NCol = 1000, .Fa = 1, .Fb = 1}, 500, 250, 9, 0, 0},
    {"distance 1 in the far corner divides CornerSq = 0", {.Family = 4, .FormulaRoll = 1, .NCol = 1000}, 501, 251, 9,
     0, 0},
    {"distance 7 in the far corner", {.Family = 4, .FormulaRoll = 7, .NCol = 1000}, 501, 251, 9, 0, 0},
    {"distance 8 in the far corner", {.Family = 4, .FormulaRoll = 8, .NCol = 1000}, 501, 251, 9, 0, 0},
    {"distance 2: 627 is stored, then max(627, 2.51e8) overflows; 627 stays unreduced",
     {.Family = 4, .FormulaRoll = 2, .NCol = 5, .Fa = 1e12, .Fb = 1}, 0, 0, 0, 627, 1},
};

TEST(Kleur, StoresEachFormulaRowAsItsRulesDefine) {
    for (const Row& r : kRows) {
        ScriptedCarpet c;
        c.Use(r.p);
        c.s.grid.Cell(static_cast<int>(r.X), static_cast<int>(r.Y)) = r.before;
        c.KleurAt(r.X, r.Y);
        EXPECT_EQ(c.s.grid.Cell(static_cast<int>(r.X), static_cast<int>(r.Y)), r.after) << r.what;
        EXPECT_EQ(c.window.Beeps(), r.beeps) << r.what;
        // A failed cell is not counted; a completed one raises CellMax to its value.
        EXPECT_EQ(c.s.CellMax, r.beeps ? 0 : std::max<int>(0, r.after)) << r.what;
    }
}

TEST(Kleur, ComparesTheWholeNumberReadBackBetweenTheStoresOfDistanceRowTwo) {
    // HalfW = HalfH = 7 at (2, 1): CornerSq/HalfW = 3.375 is stored as 3,
    // max(3, DistTop 3.225) as 3, max(3, DistCentre 1.09) = 3, Mod 1000.
    ScriptedCarpet c;
    c.s.HalfW = c.s.HalfH = 7;
    c.s.grid.Create(7, 7);
    c.Use({.Family = 4, .FormulaRoll = 2, .NCol = 1000, .Fa = 0.26, .Fb = 0.15});
    c.s.grid.Cell(2, 1) = 9;
    c.KleurAt(2, 1);
    EXPECT_EQ(c.s.grid.Cell(2, 1), 3);
    EXPECT_EQ(c.window.Beeps(), 0);
}

TEST(Kleur, SkipsTheModulusWhenTheRadialShapeFails) {
    ScriptedCarpet c;
    c.Use({.Family = 2, .FormulaRoll = 7, .RhoRoll = 5, .NCol = 4, .Fa = 0.0009});  // Fa HalfW rounds to 0
    c.s.ModV = -77;
    c.KleurAt(3, 2);
    EXPECT_EQ(c.window.Beeps(), 1);
    EXPECT_EQ(c.s.ModV, -77) << "Modul ran for a cell whose shape had failed";
}

TEST(Kleur, WritesColumnXInRowsNineteenToTwentyOneWhileReducingColumnKX) {
    struct Case {
        float FormulaRoll, ModulRoll;
        double X, Y;
        std::int16_t stored;  // the formula's value, unreduced
    };
    const Case cases[] = {
        {19, 2, 11, 5, 7},   // (11 Mod 3) + (5 Mod 8) = 7, ModV 10
        {20, 3, 5, 60, -4},  // (-9.6 Mod 5.94) = -10 Mod 6 = -4, ModV 50
        {21, 2, 7, 1, 7},    // (4.2 - 0.35) + (3.05 Mod 7) = 6.85, ModV 20
    };
    for (const Case& k : cases) {
        for (double flip : {0.0, 1.0}) {
            ScriptedCarpet c;  // HalfW = 501
            c.Use({.FormulaRoll = k.FormulaRoll, .ModulRoll = k.ModulRoll, .NCol = 5, .Fa = 0.6, .Fb = 0.35,
                   .FlipX = flip});
            const int x = static_cast<int>(k.X), y = static_cast<int>(k.Y), kx = 501 - x;
            c.s.grid.Cell(kx, y) = 8;
            c.KleurAt(k.X, k.Y);
            const std::int16_t reduced = static_cast<std::int16_t>(std::abs(k.stored % 5));
            if (flip == 0) {
                EXPECT_EQ(c.s.grid.Cell(x, y), reduced) << "row " << k.FormulaRoll;
                EXPECT_EQ(c.s.grid.Cell(kx, y), 8) << "row " << k.FormulaRoll;
                EXPECT_EQ(c.s.CellMax, reduced);
            } else {
                EXPECT_EQ(c.s.KX, kx);
                EXPECT_EQ(c.s.grid.Cell(x, y), k.stored) << "row " << k.FormulaRoll;
                EXPECT_EQ(c.s.grid.Cell(kx, y), 3) << "column KX is reduced: 8 Mod 5";
                EXPECT_EQ(c.s.CellMax, 3);
            }
            EXPECT_EQ(c.window.Beeps(), 0);
        }
    }
}

TEST(Kleur, SendsOtherRowsToTheMirroredColumnWithFlipX) {
    ScriptedCarpet c;
    c.Use({.Family = 2, .FormulaRoll = 1, .RhoRoll = 1, .NCol = 1000, .FlipX = 1});
    c.KleurAt(0, 0);
    EXPECT_EQ(c.s.grid.Cell(501, 0), 693);
    EXPECT_EQ(c.s.grid.Cell(0, 0), 0);
}

TEST(Kleur, FailsWithOneBeepWhereTheDirectTangentMeetsAnOddMultipleOfHalfPi) {
    // Row 1: abs(tan(Fa X + Fb Y)) Mod ModV. With Fa X the double nearest
    // pi/2 the tangent is about 1.6e16, beyond the 32-bit range.
    ScriptedCarpet c;
    c.Use({.FormulaRoll = 1, .NCol = 7, .Fa = kPi / 2});
    c.s.grid.Cell(1, 0) = 12;
    c.KleurAt(1, 0);
    EXPECT_EQ(c.window.Beeps(), 1);
    EXPECT_EQ(c.s.grid.Cell(1, 0), 12);
    c.KleurAt(2, 0);  // tan(pi) is tiny: no failure
    EXPECT_EQ(c.window.Beeps(), 1);
}

}  // namespace
