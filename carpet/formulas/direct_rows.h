/*
 * Gives the value a direct-family cell holds before its final reduction to a colour index.
 * DirectCase folds the selector into 0 to 22, the callers turn that into the template argument S
 * of DirectValue, and DirectIntoColumnX tells them which column takes the result. The modulus has
 * to be computed first, because ModV is an input. Failures travel through f to the caller's Store.
 * A value may be negative here, since the reduction afterwards takes the absolute value.
 */
#pragma once
// The direct family's rows: the cell's value straight from X and Y.

#include <cmath>

#include "carpet/formulas/cells.h"
#include "host/maths.h"

namespace carpet::formulas {

// The row a remainder FormulaRoll Mod 28 picks: 0 to 22 as they are, every
// other value (17, 23 to 27) the row written as 17.
constexpr int DirectCase(int s) noexcept { return s >= 0 && s <= 22 ? s : 17; }
constexpr int kDirectCases = 23;

// Rows 19 to 21 write column X whatever FlipX says.
constexpr bool DirectIntoColumnX(int s) noexcept { return s >= 19 && s <= 21; }

// A remainder comes as a Whole, for the store.
template <int S, class D, class V>
inline auto DirectValue(const CellInputs<D>& in, double X, double Y, const V& ModV, host::Fault& f) noexcept {
    using host::Div;
    using host::maths::cos, host::maths::sin, host::maths::tan, std::fabs;
    const double Fa = in.Fa, Fb = in.Fb;
    // NCol keeps the type CellInputs gives it, so a ready Divisor reaches Mod without being turned
    // back into a double.
    const auto& NCol = in.NCol;
    if constexpr (S == 0) {
        return Mini(32767, Maxi(0.1, 0.5 * (1 + sin(Fa * X + Fb * Y)) * ModV));
    } else if constexpr (S == 1) {
        // The tangent has no bound near its poles, so the remainder is what brings it below ModV.
        return Mod(fabs(tan(Fa * X + Fb * Y)), ModV, f);
    } else if constexpr (S == 2) {
        return Mod(fabs(tan(0.1 * Fa * X * X + 0.1 * Fb * Y * Y)), ModV, f);
    } else if constexpr (S == 3) {
        return 0.5 * (1 + sin(0.1 * Fa * X * X + 0.1 * Fb * Y * Y)) * ModV;
    } else if constexpr (S == 4) {
        // The sine term scales ModV by 0 to 1, and the cap stays within what a 16-bit cell holds.
        return Mini(32767, 0.5 * (1 + sin(0.01 * Fa * X * Y + Div(10000, Fb * (X + 1) * (Y + 1), f))) * ModV);
    } else if constexpr (S == 5) {
        return Mini(32767, 0.5 * (1 + sin(2500 * (Fa * Y / (X + 1) + Fb * X / (Y + 1)))) * ModV);
    } else if constexpr (S == 6) {
        return Mod(fabs(750 * host::maths::atan(Fa * X / (Y + 1) + Fb * Y / (X + 1))), ModV, f);
    } else if constexpr (S == 7) {
        return Mini(32767, 0.5 * (1 + sin(Fa * X) * sin(Fb * Y)) * ModV);
    } else if constexpr (S == 8) {
        return Mod(1000 * tan(host::Pow(X / (Y + 1), Fa, f) + host::Pow(Y / (X + 1), Fb, f)), ModV, f);
    } else if constexpr (S == 9) {
        // The sine depends on X + Y alone, so cells on one anti-diagonal share it. The sum below
        // runs from -1 to 2, so ModV 100 gives -50 to 100.
        const double sinSum = ByWhole(in, X + Y, [&] { return sin(Fa * (X + Y)); });
        return Mini(32767, 0.5 * (sinSum + host::Pow(cos(Fb * Y * X), 2, f)) * ModV);
    } else if constexpr (S == 10) {
        return Mod(fabs(sin(tan((Fa * X + 1) * (1 + Fb * Y + Fa * Fb * X)))) * NCol * (X + Y) / 560, ModV, f);
    } else if constexpr (S == 11) {
        return Mod(0.005 * (Fb * Y * Y + Fa * Fb * X * X * Y), ModV, f);
    } else if constexpr (S == 12) {
        return Mod((Fb * X + Fa * Y) * (Fa * X - Fb * Y), ModV, f);
    } else if constexpr (S == 13) {
        return Mod(0.001 * X * (Fb * X + Fa * Y) * (Fa * X - Fb * Y), ModV, f);
    } else if constexpr (S == 14) {
        // The inner remainder supplies the whole exponent ExpOfWhole takes and stops it growing
        // with Y squared.
        return Mod(1000 * host::maths::atan(Fa * (X + 1) * ExpOfWhole(in, Mod(Div(Fb * Y * Y, Fa * X + 1, f), NCol, f), f)),
                   ModV, f);
    } else if constexpr (S == 15) {
        return Mod(0.1 * (Fa * X * sin(Fb * Y) + Fb * Y * cos(Fa * X)), ModV, f);
    } else if constexpr (S == 16) {
        return Mod(0.02 * (sin(Fa * X + Fb * Y) * X - cos(Fb * X - Fa * Y) * Y), ModV, f);
    } else if constexpr (S == 18) {
        // ModV plays no part in this row; NCol sets the scale.
        return (1 + Fa * Fb * 10) * (sin(Fa * 3200 / (X + 1)) - cos(Fb * 2400 / (Y + 1))) * NCol;
    } else if constexpr (S == 19) {
        // With Fa = Fb = 1, X = 7, Y = 2 and ModV 10 this is 7 Mod 3 + 2 Mod 8 = 3.
        return Mod(Mod(X, Fb * Y + 1, f) + Mod(Y, Fa * X + 1, f), ModV, f);
    } else if constexpr (S == 20) {
        // The root is at least 1, so the inner divisor cannot round to 0.
        return Mod(Mod(Fa * X - Fa * Fb * Y, host::Sqrt(fabs(Fb * X - Fa * Y) + 1, f), f), ModV, f);
    } else if constexpr (S == 21) {
        return Mod((Fa * X - Fb * Y) + Mod(Fb * X + Fa * Y, fabs(X - Y) + 1, f), ModV, f);
    } else if constexpr (S == 22) {
        return Mod(Mod(Fa * X + Fb * Y, 1 + fabs(Fb * X - Fa * Y), f), ModV, f);
    } else {  // 17 and 23 to 27
        return Mod(0.1 * ((Fa * X + Fb * Y) * sin(Fb * Y) - (Fb * X - Fa * Y) * cos(Fa * X)), ModV, f);
    }
}

}  // namespace carpet::formulas
