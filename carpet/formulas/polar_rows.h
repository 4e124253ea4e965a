#pragma once
// The polar family: the cell's angle cut into sectors of width Angle, its
// radius into rings of width RingStep.

#include <cmath>

#include "carpet/formulas/cells.h"
#include "host/maths.h"

namespace carpet::formulas {

// FormulaRoll Mod 5 as the family's table reads it: rows 1, 2 and 4, and row
// 0 for everything else (3 is the same formula).
constexpr int PolarRowCase(int t) noexcept { return t == 1 || t == 2 || t == 4 ? t : 0; }
constexpr int kPolarRows = 5;

struct PolarPoint {
    double Phi, Rho;
};

// RhoRoll Mod 2 = 0 gives P = 0, any other remainder P = 1.
template <int P, class D>
inline PolarPoint PolarCoordinates(const CellInputs<D>& in, double X, double Y, host::Fault& f) noexcept {
    if constexpr (P == 0) {
        return {host::maths::atan(Y / (X + 1)), host::Sqrt(X * X + Y * Y, f)};
    } else {
        return {host::maths::atan(host::Div(in.Fb * Y, in.Fa * X + 1, f)), host::Sqrt(in.Fa * X * X + in.Fb * Y * Y, f)};
    }
}

// Always inlined: as a call of its own per cell (as WebAssembly's optimiser
// left it), the fault status it takes by reference goes through memory.
template <int T, class D, class V>
[[gnu::always_inline]] inline auto PolarValue(const CellInputs<D>& in, double X, double Y, PolarPoint p, const V& ModV,
                         host::Fault& f) noexcept {
    const double SectorIndex = host::Div(p.Phi, in.Angle, f);
    // The remainder rounds Rho and RingStep; the ring count divides by the
    // unrounded ones.
    const double RingRest = Mod(p.Rho, in.RingStep, f);
    const double RingIndex = host::Div(p.Rho - RingRest, in.RingStepValue, f);
    if constexpr (T == 1) {
        return Mod(RingIndex + SectorIndex, ModV, f);
    } else if constexpr (T == 2) {
        return Mod(host::Sqrt(RingIndex * RingIndex + SectorIndex * SectorIndex, f), ModV, f);
    } else if constexpr (T == 4) {
        return Mod((in.Fa * X - in.Fb * Y) * RingIndex * host::maths::tan(SectorIndex), ModV, f);
    } else {  // 0 and 3
        return Mod(RingIndex * SectorIndex, ModV, f);
    }
}

}  // namespace carpet::formulas
