#pragma once
// The seven shapes of the modulus, picked per image by ModulRoll Mod 7: the
// raw value V of a cell, and what Modul makes of it.

#include "carpet/formulas/cells.h"

namespace carpet::formulas {

// The shape a remainder ModulRoll Mod 7 picks; what no case names is shape 6.
constexpr int ModulCase(int m) noexcept { return m >= 0 && m <= 5 ? m : 6; }

template <int M, class D>
inline double ModulValue(const CellInputs<D>& in, double X, double Y, host::Fault& f) noexcept {
    const double Fa = in.Fa, Fb = in.Fb;
    const auto& NCol = in.NCol;
    if constexpr (M == 0) {
        return NCol;
    } else if constexpr (M == 1) {
        return (1 - Fa * X / 325) * (1 - Fb * Y / 485) * NCol;
    } else if constexpr (M == 2) {
        return host::Div(NCol * (X + 1), Y + 1, f);
    } else if constexpr (M == 3) {
        return host::Div(NCol * (Y + 1), X + 1, f);
    } else if constexpr (M == 4) {
        return host::Div(NCol * (1 + X * Y), Fa * X * X + Fb * Y * Y + 1, f);
    } else if constexpr (M == 5) {
        return host::Div(NCol * ((Fa * X + 1) * (1 + Fb * (in.HalfH - Y))), (Fb * Y + 1) * (1 + Fa * (in.HalfW - X)),
                         f);
    } else {
        const double V = Mod(host::Div(Fa * X * X - Fb * Y * Y, Fa * X * Y + 1, f), NCol, f);
        return V == 0 ? 1 : V;
    }
}

// ModV from V: the largest whole number not above it, never 0. False (ModV
// untouched) when V is no real number.
inline bool ModulFinish(double V, host::Fault& f, double& ModV) noexcept {
    V = host::Finite(V, f);
    if (f != host::Fault::None) return false;
    ModV = host::Int(V);
    if (ModV == 0) ModV = 1;
    return true;
}

}  // namespace carpet::formulas
