#pragma once
// The distance family: weighted distances of the cell to the origin, the
// points (HalfW, 0) and (0, HalfH) and the far corner, combined by one of
// nine selectors.

#include <cmath>

#include "carpet/formulas/cells.h"
#include "host/maths.h"

namespace carpet::formulas {

// FormulaRoll Mod 9 as the family's table reads it: 0 to 7, else row 8.
constexpr int DistanceRowCase(int g) noexcept { return g >= 0 && g <= 7 ? g : 8; }
constexpr int kDistanceRows = 9;

struct Distances {
    double DistCentre, DistSide, DistTop, CornerSq;
};

template <class D>
inline Distances DistancesOf(const CellInputs<D>& in, double X, double Y, host::Fault& f) noexcept {
    using host::Pow, host::Sqrt;
    const double Fa = in.Fa, Fb = in.Fb, HalfW = in.HalfW, HalfH = in.HalfH;
    Distances d;
    d.DistCentre = Sqrt(Fa * X * X + Fb * Y * Y, f);
    d.DistSide = Sqrt(Fb * Pow(HalfW - X, 2, f) + Fa * Y * Y, f);
    d.DistTop = Sqrt(Fa * X * X + Fa * Pow(HalfH - Y, 2, f), f);
    d.CornerSq = Sqrt(Fb, f) * ((HalfW - X) * (HalfW - X) + (HalfH - Y) * (HalfH - Y));
    return d;
}

// Stores row G's value into cell. Rows 2 to 5 store three times and compare
// the whole number read back; a failure between stores leaves the last
// completed one.
template <int G, class D, class V>
inline void DistanceStore(const CellInputs<D>& in, const Distances& d, const V& ModV, std::int16_t* cell,
                          host::Fault& f) noexcept {
    using host::Div;
    const double HalfW = in.HalfW;
    const auto& NCol = in.NCol;
    const double DistCentre = d.DistCentre, DistSide = d.DistSide, DistTop = d.DistTop, CornerSq = d.CornerSq;
    auto cellValue = [&] { return cell != nullptr ? static_cast<double>(*cell) : 0.0; };
    if constexpr (G == 0) {
        Store(host::Mod(CornerSq / 3200 + DistSide + DistTop + DistCentre, Mini(NCol, ModV), f), cell, f);
    } else if constexpr (G == 1) {
        Store(Mod(Div(CornerSq, 1 + DistSide + DistTop + DistCentre, f), ModV, f), cell, f);
    } else if constexpr (G == 2) {
        Store(Maxi(Div(CornerSq, HalfW, f), DistSide), cell, f);
        Store(Maxi(cellValue(), DistTop), cell, f);
        Store(Mod(Maxi(cellValue(), DistCentre), ModV, f), cell, f);
    } else if constexpr (G == 3) {
        Store(Mini(Div(CornerSq, HalfW, f), DistSide), cell, f);
        Store(Mini(cellValue(), DistTop), cell, f);
        Store(Mod(Mini(cellValue(), DistCentre), ModV, f), cell, f);
    } else if constexpr (G == 4) {
        Store(Mini(Mod(CornerSq / 3200, NCol, f), Mod(DistSide, NCol, f)), cell, f);
        Store(Mini(cellValue(), Mod(DistTop, NCol, f)), cell, f);
        Store(Mod(Mini(cellValue(), Mod(DistCentre, NCol, f)), ModV, f), cell, f);
    } else if constexpr (G == 5) {
        Store(Maxi(Mod(CornerSq / 3200, NCol, f), Mod(DistSide, NCol, f)), cell, f);
        Store(Maxi(cellValue(), Mod(DistTop, NCol, f)), cell, f);
        Store(Mod(Maxi(cellValue(), Mod(DistCentre, NCol, f)), ModV, f), cell, f);
    } else if constexpr (G == 6) {
        const double DistPick = Maxi(Maxi(Maxi(CornerSq / 3200, DistSide), DistTop), DistCentre) * NCol;
        Store(host::maths::sin(DistPick) * NCol, cell, f);
    } else if constexpr (G == 7) {
        const double DistPick = Mini(Mini(DistSide + 1, DistTop + 1), DistCentre + 1);
        Store(host::Mod(host::Mod(Div(CornerSq, HalfW, f), DistPick, f), Maxi(NCol, ModV), f), cell, f);
    } else {  // 8
        const double DistPick = Maxi(Maxi(DistSide + 1, DistTop + 1), DistCentre + 1);
        Store(host::Mod(host::Mod(CornerSq / 64, DistPick, f), Maxi(NCol, ModV), f), cell, f);
    }
}

}  // namespace carpet::formulas
