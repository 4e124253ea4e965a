// The distance family: weighted distances of the cell to the origin, the
// points (HalfW, 0) and (0, HalfH) and the far corner, combined by one of
// nine selectors.

#include <cmath>

#include "carpet/carpet.h"
#include "carpet/formulas/cells.h"

namespace carpet {

using formulas::Store;
using host::Div;
using host::Mod;
using host::Pow;
using host::Sqrt;

void Carpet::KleurDistance(host::Fault& f) {
    const double X = s_.X, Y = s_.Y, Fa = s_.Fa, Fb = s_.Fb, HalfW = s_.HalfW, HalfH = s_.HalfH;
    const double NCol = s_.NCol;

    const double DistCentre = Sqrt(Fa * X * X + Fb * Y * Y, f);
    const double DistSide = Sqrt(Fb * Pow(HalfW - X, 2, f) + Fa * Y * Y, f);
    const double DistTop = Sqrt(Fa * X * X + Fa * Pow(HalfH - Y, 2, f), f);
    const double CornerSq = Sqrt(Fb, f) * ((HalfW - X) * (HalfW - X) + (HalfH - Y) * (HalfH - Y));
    if (f != host::Fault::None) return;

    Modul();
    const double ModV = s_.ModV;
    std::int16_t* const cell = formulas::CellAt(s_.grid, s_.KX, Y, f);
    // Rows 2 to 5 store three times and compare the whole number read back;
    // a failure between stores leaves the last completed one.
    auto cellValue = [&] { return cell != nullptr ? static_cast<double>(*cell) : 0.0; };

    double DistPick;
    switch (static_cast<int>(Mod(s_.FormulaRoll, 9, f))) {
        case 0:
            Store(Mod(CornerSq / 3200 + DistSide + DistTop + DistCentre, Mini(NCol, ModV), f), cell, f);
            break;
        case 1:
            Store(Mod(Div(CornerSq, 1 + DistSide + DistTop + DistCentre, f), ModV, f), cell, f);
            break;
        case 2:
            Store(Maxi(Div(CornerSq, HalfW, f), DistSide), cell, f);
            Store(Maxi(cellValue(), DistTop), cell, f);
            Store(Mod(Maxi(cellValue(), DistCentre), ModV, f), cell, f);
            break;
        case 3:
            Store(Mini(Div(CornerSq, HalfW, f), DistSide), cell, f);
            Store(Mini(cellValue(), DistTop), cell, f);
            Store(Mod(Mini(cellValue(), DistCentre), ModV, f), cell, f);
            break;
        case 4:
            Store(Mini(Mod(CornerSq / 3200, NCol, f), Mod(DistSide, NCol, f)), cell, f);
            Store(Mini(cellValue(), Mod(DistTop, NCol, f)), cell, f);
            Store(Mod(Mini(cellValue(), Mod(DistCentre, NCol, f)), ModV, f), cell, f);
            break;
        case 5:
            Store(Maxi(Mod(CornerSq / 3200, NCol, f), Mod(DistSide, NCol, f)), cell, f);
            Store(Maxi(cellValue(), Mod(DistTop, NCol, f)), cell, f);
            Store(Mod(Maxi(cellValue(), Mod(DistCentre, NCol, f)), ModV, f), cell, f);
            break;
        case 6:
            DistPick = Maxi(Maxi(Maxi(CornerSq / 3200, DistSide), DistTop), DistCentre) * NCol;
            Store(std::sin(DistPick) * NCol, cell, f);
            break;
        case 7:
            DistPick = Mini(Mini(DistSide + 1, DistTop + 1), DistCentre + 1);
            Store(Mod(Mod(Div(CornerSq, HalfW, f), DistPick, f), Maxi(NCol, ModV), f), cell, f);
            break;
        default:  // 8
            DistPick = Maxi(Maxi(DistSide + 1, DistTop + 1), DistCentre + 1);
            Store(Mod(Mod(CornerSq / 64, DistPick, f), Maxi(NCol, ModV), f), cell, f);
            break;
    }
}

}  // namespace carpet
