// The radial family: a base value Rho of the cell in one of eleven shapes,
// then one of ten formulas turns Rho into the stored value.

#include <cmath>

#include "carpet/carpet.h"
#include "carpet/formulas/cells.h"

namespace carpet {

using formulas::CellAt;
using formulas::Store;
using host::Div;
using host::Mod;
using host::Pow;
using host::Sqrt;
using std::fabs;

void Carpet::KleurRadial(host::Fault& f) {
    const double X = s_.X, Y = s_.Y, Fa = s_.Fa, Fb = s_.Fb, HalfW = s_.HalfW, HalfH = s_.HalfH;
    const double NCol = s_.NCol;

    double Rho = 0;
    switch (static_cast<int>(Mod(s_.RhoRoll, 11, f))) {
        case 0:
            Rho = Sqrt(Fa * X * X + Fb * Y * Y, f);
            break;
        case 1:
            Rho = Sqrt(X * X + Y * Y, f);
            break;
        case 2:  // crossed weights: X with Fb, Y with Fa
            Rho = Sqrt(Fb * Pow(Mod(X, 10 * NCol, f), 2, f) + Fa * Pow(Mod(Y, 10 * NCol, f), 2, f), f);
            break;
        case 3:
            Rho = Sqrt(Pow(Mod(X, 10 * NCol, f), 2, f) + Pow(Mod(Y, 10 * NCol, f), 2, f), f);
            break;
        case 4:
            Rho = NCol * fabs(Div(Mod(X, Fa * HalfW, f) - Mod(Y, Fb * HalfH, f),
                                  Mod(X, Fb * HalfW, f) + Mod(Y, Fa * HalfH, f) + 1, f));
            break;
        case 5:
            Rho = 5 * (Mod(X, Fa * HalfW, f) + Mod(Y, Fb * HalfH, f));
            break;
        case 6:
            Rho = Sqrt(fabs(Fa * X * X - Fb * Y * Y), f);
            break;
        case 7:
            Rho = Sqrt(fabs(Fa * Pow(X + Y, 2, f) - Fb * Pow(X - Y, 2, f)), f);
            break;
        case 8:
            Rho = Sqrt(fabs(Fa * (X + Y) - Fb * Pow(X - Y, 2, f)), f);
            break;
        case 9:
            Rho = 0.5 * (Fa + Fb) * Sqrt(fabs(Fa * Pow(X + Y, 2, f) - Fb * Pow(X - Y, 3, f)), f);
            break;
        default:  // 10
            Rho = Sqrt(Fa * X + Fb * Y, f) + fabs(Fb * X - Fa * Y);
            break;
    }
    // A shape that failed (a remainder by a divisor that rounds to 0) ends the
    // cell before the modulus is computed.
    if (f != host::Fault::None) return;

    Modul();
    const double ModV = s_.ModV;

    double v = 0;
    switch (static_cast<int>(Mod(s_.FormulaRoll, 10, f))) {
        case 0:
            v = Mod(std::cos(Rho) * ((Fa * X + HalfH) / (Fb * Y + HalfW)) * NCol, ModV, f);
            break;
        case 1:
            v = Mod(1000 * host::Ln((X + 1) * (Rho + 1) + Y * X + 1, f), ModV, f);
            break;
        case 2:
            v = Mod(Fa * Fb * 1000 * host::Ln((X + 1) * (Rho + 1) + Y * X + 1, f), ModV, f);
            break;
        case 3:
            v = Mini(32767, Mod(host::Exp(Mod(Rho + Fa * Fb * X, NCol, f), f), ModV, f));
            break;
        case 4:
            v = Mod(1000 * std::atan(X * host::Exp(Mod(Rho, NCol, f), f)), ModV, f);
            break;
        case 5:
            v = Mod(Mod(HalfW, Rho + 1, f) * 0.1, ModV, f);
            break;
        case 6:
            v = Mod(Mod(Fa * HalfW + Fb * HalfH, (Rho + 10) / 10, f), ModV, f);
            break;
        case 7:
            v = Mod(Rho, ModV, f);
            break;
        case 8:
            v = Mod(std::cos(Div(Rho, Fa, f)) * (Fb + (X + HalfH) / (Y + HalfW)), ModV, f);
            break;
        default:  // 9: only the quotient is scaled by NCol
            v = Mod(std::cos(Div(Rho, Fa, f)) * (Fb + (X + HalfH) / (Y + HalfW) * NCol), ModV, f);
            break;
    }
    Store(v, CellAt(s_.grid, s_.KX, Y, f), f);
}

}  // namespace carpet
