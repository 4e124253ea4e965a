// The polar family: the cell's angle cut into sectors of width Angle, its
// radius into rings of width RingStep.

#include <cmath>

#include "carpet/carpet.h"
#include "carpet/formulas/cells.h"

namespace carpet {

using formulas::CellAt;
using formulas::Store;
using host::Div;
using host::Mod;

void Carpet::KleurPolar(host::Fault& f) {
    const double X = s_.X, Y = s_.Y, Fa = s_.Fa, Fb = s_.Fb;

    double Phi, Rho;
    if (Mod(s_.RhoRoll, 2, f) == 0) {
        Phi = std::atan(Y / (X + 1));
        Rho = host::Sqrt(X * X + Y * Y, f);
    } else {
        Phi = std::atan(Div(Fb * Y, Fa * X + 1, f));
        Rho = host::Sqrt(Fa * X * X + Fb * Y * Y, f);
    }
    if (f != host::Fault::None) return;

    Modul();
    const double ModV = s_.ModV;
    const double RingStep = s_.RingStep;

    const double SectorIndex = Div(Phi, s_.Angle, f);
    // The remainder rounds Rho and RingStep; the ring count divides by the
    // unrounded ones.
    const double RingRest = Mod(Rho, RingStep, f);
    const double RingIndex = Div(Rho - RingRest, RingStep, f);

    double v = 0;
    switch (static_cast<int>(Mod(s_.FormulaRoll, 5, f))) {
        case 1:
            v = Mod(RingIndex + SectorIndex, ModV, f);
            break;
        case 2:
            v = Mod(host::Sqrt(RingIndex * RingIndex + SectorIndex * SectorIndex, f), ModV, f);
            break;
        case 4:
            v = Mod((Fa * X - Fb * Y) * RingIndex * std::tan(SectorIndex), ModV, f);
            break;
        default:  // 0 and 3
            v = Mod(RingIndex * SectorIndex, ModV, f);
            break;
    }
    Store(v, CellAt(s_.grid, s_.KX, Y, f), f);
}

}  // namespace carpet
