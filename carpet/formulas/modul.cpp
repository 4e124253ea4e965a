// The modulus of the cell formulas: one of seven shapes, picked per image by
// ModulRoll, makes it a function of the cell position.

#include "carpet/carpet.h"

namespace carpet {

void Carpet::Modul() {
    host::Fault f = host::Fault::None;
    const double X = s_.X, Y = s_.Y, Fa = s_.Fa, Fb = s_.Fb;
    const double NCol = s_.NCol;

    double V = 0;
    switch (static_cast<int>(host::Mod(s_.ModulRoll, 7, f))) {
        case 0:
            V = NCol;
            break;
        case 1:
            V = (1 - Fa * X / 325) * (1 - Fb * Y / 485) * NCol;
            break;
        case 2:
            V = host::Div(NCol * (X + 1), Y + 1, f);
            break;
        case 3:
            V = host::Div(NCol * (Y + 1), X + 1, f);
            break;
        case 4:
            V = host::Div(NCol * (1 + X * Y), Fa * X * X + Fb * Y * Y + 1, f);
            break;
        case 5:
            V = host::Div(NCol * ((Fa * X + 1) * (1 + Fb * (s_.HalfH - Y))),
                          (Fb * Y + 1) * (1 + Fa * (s_.HalfW - X)), f);
            break;
        default:  // 6
            V = host::Mod(host::Div(Fa * X * X - Fb * Y * Y, Fa * X * Y + 1, f), NCol, f);
            if (V == 0) V = 1;
            break;
    }
    V = host::Finite(V, f);
    if (f != host::Fault::None) {
        ++modulFailures_;
        OnFailure();  // ModV keeps the previous cell's value
        return;
    }
    s_.ModV = host::Int(V);
    if (s_.ModV == 0) s_.ModV = 1;
}

}  // namespace carpet
