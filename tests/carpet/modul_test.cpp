// Modul: the seven shapes of the modulus at the points where their rules
// show, and its own error handler.

#include <gtest/gtest.h>

#include "tests/support/scripted_carpet.h"

namespace {

using testing_support::ScriptedCarpet;

// ModV is the modulus expected after flooring and after a 0 is raised to 1. For shape 4 at (2, 3),
// 5 (1 + 2 x 3) / (0.5 x 4 + 0.25 x 9 + 1) = 35 / 5.25 = 6.67, which is listed as 6.
struct Case {
    const char* what;
    float ModulRoll, NCol;
    double Fa, Fb, X, Y;
    double ModV;
};

TEST(Modul, ShapesTheModulusAsEachShapeDefinesIt) {
    // The shape is the roll rounded half to even, then taken Mod 7: 6.5 goes to 6, while 7.5 goes
    // to 8 and so to shape 1. Truncating 7.5 or 98.9 would select shape 0 and give 2 instead of
    // -1. Shape 6 keeps the sign of its dividend, and a negative result stays negative.
    const Case cases[] = {
        {"shape 0 is the colour count", 0, 9, 0.3, 0.7, 40, 17, 9},
        {"shape 1 at the origin: (1 - 0) (1 - 0) NCol", 1, 9, 0.3, 0.7, 0, 0, 9},
        {"shape 2 at the origin: NCol (0 + 1) / (0 + 1)", 2, 9, 0.3, 0.7, 0, 0, 9},
        {"shape 3 at the origin: NCol (0 + 1) / (0 + 1)", 3, 9, 0.3, 0.7, 0, 0, 9},
        {"shape 4 at the origin: NCol (1 + 0) / (0 + 0 + 1)", 4, 9, 0.3, 0.7, 0, 0, 9},
        {"shape 1 with Fa X > 325: V = -0.4 floors to -1", 1, 2, 1, 0.5, 390, 0, -1},
        {"shape 1 with both factors negative is positive", 1, 2, 1, 1, 650, 970, 2},
        {"shape 2: NCol (X + 1) / (Y + 1)", 2, 3, 0.3, 0.7, 4, 2, 5},
        {"shape 2 below 1 floors to 0 and becomes 1", 2, 2, 0.3, 0.7, 0, 5, 1},
        {"shape 3: NCol (Y + 1) / (X + 1)", 3, 3, 0.3, 0.7, 2, 4, 5},
        {"shape 3 below 1 becomes 1", 3, 2, 0.3, 0.7, 5, 0, 1},
        {"shape 4: 35 / 5.25", 4, 5, 0.5, 0.25, 2, 3, 6},
        {"shape 6 gives 1 at the origin", 6, 9, 0.3, 0.7, 0, 0, 1},
        {"shape 6 is negative where Fb Y Y wins: -9 Mod 6", 6, 6, 1, 1, 0, 3, -3},
        {"shape 6 with a remainder of 0 gives 1: 16 Mod 8", 6, 8, 1, 1, 4, 0, 1},
        {"ModulRoll 6.5 rounds to 6", 6.5f, 6, 1, 1, 0, 3, -3},
        {"ModulRoll 7.5 rounds to 8, shape 1", 7.5f, 2, 1, 0.5, 390, 0, -1},
        {"ModulRoll 98.9 rounds to 99, shape 1", 98.9f, 2, 1, 0.5, 390, 0, -1},
    };
    for (const Case& k : cases) {
        ScriptedCarpet c;
        c.Use({.ModulRoll = k.ModulRoll, .NCol = k.NCol, .Fa = k.Fa, .Fb = k.Fb});
        c.s.X = k.X;
        c.s.Y = k.Y;
        // Modul reads the point from X and Y in the state, not from arguments, so both must be set
        // first.
        c.engine.Modul();
        EXPECT_EQ(c.s.ModV, k.ModV) << k.what << " (ModulRoll " << k.ModulRoll << ")";
        EXPECT_EQ(c.window.Beeps(), 0);
    }
}

// 7821060 is 15 x 962 x 542, with 962 = HalfW + 1 and 542 = HalfH + 1. That is far above the 32767
// a grid cell can hold, so ModV needs a wider type than the cell.
TEST(Modul, ShapeFiveReachesItsLargestValueAtTheOuterColumnOfTheFirstRow) {
    ScriptedCarpet c(1920, 1080);  // HalfW 961, HalfH 541
    c.Use({.ModulRoll = 5, .NCol = 15, .Fa = 1, .Fb = 1});
    c.s.X = 961;
    c.s.Y = 0;
    c.engine.Modul();
    EXPECT_EQ(c.s.ModV, 7821060);

    // At the origin: Int(15 (1 + 541) / (1 + 961)) = Int(8.45...).
    c.s.X = 0;
    // Y is still 0 from the first call, so only X has moved.
    c.engine.Modul();
    EXPECT_EQ(c.s.ModV, 8);
}

TEST(Modul, OnAFailureBeepsCallsTheTimerProcedureAndKeepsThePreviousModulus) {
    struct Failing {
        const char* what;
        float ModulRoll;
        double Fa, X, Y;
    };
    // In the first row X is squared: 1e6 x 1e6 = 1e12, against a 32-bit limit of 2147483647.
    const Failing cases[] = {
        {"shape 6 with a dividend beyond the 32-bit range", 6, 1, 1e6, 0},
        {"shape 2 dividing by Y + 1 = 0", 2, 1, 3, -1},
    };
    for (const Failing& k : cases) {
        ScriptedCarpet c;
        c.s.ModV = 123;
        c.Use({.ModulRoll = k.ModulRoll, .NCol = 4, .Fa = k.Fa, .Fb = 1});
        c.s.X = k.X;
        c.s.Y = k.Y;
        // Intervals recorded during setup would spoil the comparison below, which expects a list
        // of exactly one 1.
        c.window.Timer().intervals.clear();
        c.engine.Modul();
        EXPECT_EQ(c.s.ModV, 123) << k.what;
        EXPECT_EQ(c.window.Beeps(), 1) << k.what;
        EXPECT_EQ(c.window.Timer().intervals, std::vector<int>{1}) << "Timer1_Timer sets the interval";
    }
}

}  // namespace
