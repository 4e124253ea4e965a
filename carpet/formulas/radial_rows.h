/*
 * RadialRho computes Rho from X, Y and the weights Fa and Fb; RadialValue then combines that Rho
 * with the same cell inputs and reduces the result by ModV. Both take their case as a template
 * argument, so each instantiation keeps one branch and nothing is chosen per cell at run time. A
 * roll's remainder goes through RadialShapeCase or RadialRowCase first, which keeps it within the
 * cases written here. Neither function holds state; the host::Fault passed in is handed on to
 * helpers such as Div, Sqrt and Mod.
 */
#pragma once
// The radial family: a base value Rho of the cell in one of eleven shapes,
// then one of ten rows turns Rho into the stored value.

#include <cmath>

#include "carpet/formulas/cells.h"
#include "host/maths.h"

namespace carpet::formulas {

// RhoRoll Mod 11 and FormulaRoll Mod 10 as the family's tables read them:
// what no case names is the last one.
constexpr int RadialShapeCase(int r) noexcept { return r >= 0 && r <= 9 ? r : 10; }
// The result is always a valid index below kRadialRows: 3 stays 3, while 9 and -1 both give 9.
constexpr int RadialRowCase(int r) noexcept { return r >= 0 && r <= 8 ? r : 9; }
constexpr int kRadialShapes = 11, kRadialRows = 10;

template <int R, class D>
[[gnu::always_inline]] inline double RadialRho(const CellInputs<D>& in, double X, double Y, host::Fault& f) noexcept {
    using host::Div, host::Pow, host::Sqrt, std::fabs;
    const double Fa = in.Fa, Fb = in.Fb;
    if constexpr (R == 0) {
        // With Fa 0.25, Fb 1, X 6 and Y 4 the root is taken of 9 + 16, so Rho is 5.
        return Sqrt(Fa * X * X + Fb * Y * Y, f);
    } else if constexpr (R == 1) {
        return Sqrt(X * X + Y * Y, f);
    } else if constexpr (R == 2) {  // crossed weights: X with Fb, Y with Fa
        return Sqrt(Fb * Pow(Mod(X, in.NCol10, f), 2, f) + Fa * Pow(Mod(Y, in.NCol10, f), 2, f), f);
    } else if constexpr (R == 3) {
        return Sqrt(Pow(Mod(X, in.NCol10, f), 2, f) + Pow(Mod(Y, in.NCol10, f), 2, f), f);
    } else if constexpr (R == 4) {
        // The 1 in the divisor keeps it from being zero where both remainders are 0: at X 0 and Y
        // 0 the quotient is 0 / 1.
        return in.NCol * fabs(Div(Mod(X, in.FaHalfW, f) - Mod(Y, in.FbHalfH, f),
                                  Mod(X, in.FbHalfW, f) + Mod(Y, in.FaHalfH, f) + 1, f));
    } else if constexpr (R == 5) {
        return 5 * (Mod(X, in.FaHalfW, f) + Mod(Y, in.FbHalfH, f));
    } else if constexpr (R == 6) {
        // The weighted difference can be negative, hence fabs before the root: with both weights
        // 0.5, X 1 and Y 3 it is 0.5 - 4.5 = -4, and Rho is 2.
        return Sqrt(fabs(Fa * X * X - Fb * Y * Y), f);
    } else if constexpr (R == 7) {
        return Sqrt(fabs(Fa * Pow(X + Y, 2, f) - Fb * Pow(X - Y, 2, f)), f);
    } else if constexpr (R == 8) {
        return Sqrt(fabs(Fa * (X + Y) - Fb * Pow(X - Y, 2, f)), f);
    } else if constexpr (R == 9) {
        // Adding HalfH keeps the second argument from going negative while X is at least 0 and Y
        // at most HalfH. The cube, unlike a square, keeps the sign of X - Y.
        const double cube = ByWhole(in, X - Y + in.HalfH, [&] { return Pow(X - Y, 3, f); });
        return 0.5 * (Fa + Fb) * Sqrt(fabs(Fa * Pow(X + Y, 2, f) - Fb * cube), f);
    } else {  // 10
        // With neither a square nor fabs inside, the root relies on positive weights and on X and
        // Y not being negative.
        return Sqrt(Fa * X + Fb * Y, f) + fabs(Fb * X - Fa * Y);
    }
}

template <int F, class D, class V>
[[gnu::always_inline]] inline auto RadialValue(const CellInputs<D>& in, double X, double Y, double Rho, const V& ModV,
                          host::Fault& f) noexcept {
    using host::Div;
    const double Fa = in.Fa, Fb = in.Fb, HalfW = in.HalfW, HalfH = in.HalfH;
    const auto& NCol = in.NCol;
    if constexpr (F == 0) {
        return Mod(host::maths::cos(Rho) * ((Fa * X + HalfH) / (Fb * Y + HalfW)) * NCol, ModV, f);
    } else if constexpr (F == 1) {
        // For X, Y and Rho from 0 up the argument is at least 2 (1 * 1 + 0 + 1 at the lowest), so
        // the logarithm is positive.
        return Mod(1000 * host::Ln((X + 1) * (Rho + 1) + Y * X + 1, f), ModV, f);
    } else if constexpr (F == 2) {
        return Mod(Fa * Fb * 1000 * host::Ln((X + 1) * (Rho + 1) + Y * X + 1, f), ModV, f);
    } else if constexpr (F == 3) {
        // Reducing by NCol before the exponential bounds the exponent; ModV reduces the much
        // larger result afterwards.
        return Mini(32767, Mod(ExpOfWhole(in, Mod(Rho + Fa * Fb * X, NCol, f), f), ModV, f));
    } else if constexpr (F == 4) {
        return Mod(1000 * host::maths::atan(X * ExpOfWhole(in, Mod(Rho, NCol, f), f)), ModV, f);
    } else if constexpr (F == 5) {
        return Mod(Mod(HalfW, Rho + 1, f) * 0.1, ModV, f);
    } else if constexpr (F == 6) {
        // The modulus is 1 at Rho 0 and grows by 1 for every 10 of Rho, so a Rho from 0 up never
        // makes it zero.
        return Mod(Mod(Fa * HalfW + Fb * HalfH, (Rho + 10) / 10, f), ModV, f);
    } else if constexpr (F == 7) {
        return Mod(Rho, ModV, f);
    } else if constexpr (F == 8) {
        return Mod(host::maths::cos(Div(Rho, Fa, f)) * (Fb + (X + HalfH) / (Y + HalfW)), ModV, f);
    } else {  // 9: only the quotient is scaled by NCol
        return Mod(host::maths::cos(Div(Rho, Fa, f)) * (Fb + (X + HalfH) / (Y + HalfW) * NCol), ModV, f);
    }
}

}  // namespace carpet::formulas
