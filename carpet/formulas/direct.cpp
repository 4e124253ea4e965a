// The direct family: 28 selectors compute the cell straight from X and Y.

#include <cmath>

#include "carpet/carpet.h"
#include "carpet/formulas/cells.h"

namespace carpet {

using formulas::CellAt;
using formulas::Store;
using host::Div;
using host::Mod;
using std::cos;
using std::fabs;
using std::sin;
using std::tan;

void Carpet::KleurDirect(host::Fault& f) {
    Modul();
    const double X = s_.X, Y = s_.Y, Fa = s_.Fa, Fb = s_.Fb, ModV = s_.ModV;
    const double NCol = s_.NCol;

    double v = 0;
    double column = s_.KX;  // rows 19 to 21 write column X whatever FlipX says
    switch (static_cast<int>(Mod(s_.FormulaRoll, 28, f))) {
        case 0:
            v = Mini(32767, Maxi(0.1, 0.5 * (1 + sin(Fa * X + Fb * Y)) * ModV));
            break;
        case 1:
            v = Mod(fabs(tan(Fa * X + Fb * Y)), ModV, f);
            break;
        case 2:
            v = Mod(fabs(tan(0.1 * Fa * X * X + 0.1 * Fb * Y * Y)), ModV, f);
            break;
        case 3:
            v = 0.5 * (1 + sin(0.1 * Fa * X * X + 0.1 * Fb * Y * Y)) * ModV;
            break;
        case 4:
            v = Mini(32767, 0.5 * (1 + sin(0.01 * Fa * X * Y + Div(10000, Fb * (X + 1) * (Y + 1), f))) * ModV);
            break;
        case 5:
            v = Mini(32767, 0.5 * (1 + sin(2500 * (Fa * Y / (X + 1) + Fb * X / (Y + 1)))) * ModV);
            break;
        case 6:
            v = Mod(fabs(750 * std::atan(Fa * X / (Y + 1) + Fb * Y / (X + 1))), ModV, f);
            break;
        case 7:
            v = Mini(32767, 0.5 * (1 + sin(Fa * X) * sin(Fb * Y)) * ModV);
            break;
        case 8:
            v = Mod(1000 * tan(host::Pow(X / (Y + 1), Fa, f) + host::Pow(Y / (X + 1), Fb, f)), ModV, f);
            break;
        case 9:
            v = Mini(32767, 0.5 * (sin(Fa * (X + Y)) + host::Pow(cos(Fb * Y * X), 2, f)) * ModV);
            break;
        case 10:
            v = Mod(fabs(sin(tan((Fa * X + 1) * (1 + Fb * Y + Fa * Fb * X)))) * NCol * (X + Y) / 560, ModV, f);
            break;
        case 11:
            v = Mod(0.005 * (Fb * Y * Y + Fa * Fb * X * X * Y), ModV, f);
            break;
        case 12:
            v = Mod((Fb * X + Fa * Y) * (Fa * X - Fb * Y), ModV, f);
            break;
        case 13:
            v = Mod(0.001 * X * (Fb * X + Fa * Y) * (Fa * X - Fb * Y), ModV, f);
            break;
        case 14:
            v = Mod(1000 * std::atan(Fa * (X + 1) * host::Exp(Mod(Div(Fb * Y * Y, Fa * X + 1, f), NCol, f), f)),
                    ModV, f);
            break;
        case 15:
            v = Mod(0.1 * (Fa * X * sin(Fb * Y) + Fb * Y * cos(Fa * X)), ModV, f);
            break;
        case 16:
            v = Mod(0.02 * (sin(Fa * X + Fb * Y) * X - cos(Fb * X - Fa * Y) * Y), ModV, f);
            break;
        case 18:
            v = (1 + Fa * Fb * 10) * (sin(Fa * 3200 / (X + 1)) - cos(Fb * 2400 / (Y + 1))) * NCol;
            break;
        case 19:
            v = Mod(Mod(X, Fb * Y + 1, f) + Mod(Y, Fa * X + 1, f), ModV, f);
            column = X;
            break;
        case 20:
            v = Mod(Mod(Fa * X - Fa * Fb * Y, host::Sqrt(fabs(Fb * X - Fa * Y) + 1, f), f), ModV, f);
            column = X;
            break;
        case 21:
            v = Mod((Fa * X - Fb * Y) + Mod(Fb * X + Fa * Y, fabs(X - Y) + 1, f), ModV, f);
            column = X;
            break;
        case 22:
            v = Mod(Mod(Fa * X + Fb * Y, 1 + fabs(Fb * X - Fa * Y), f), ModV, f);
            break;
        default:  // 17 and 23 to 27
            v = Mod(0.1 * ((Fa * X + Fb * Y) * sin(Fb * Y) - (Fb * X - Fa * Y) * cos(Fa * X)), ModV, f);
            break;
    }
    Store(v, CellAt(s_.grid, column, Y, f), f);
}

}  // namespace carpet
