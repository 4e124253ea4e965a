// The radial family: a base value Rho of the cell in one of eleven shapes,
// then one of ten formulas turns Rho into the stored value.

#include "carpet/carpet.h"
#include "carpet/formulas/radial_rows.h"
#include "carpet/formulas/selectors.h"

namespace carpet {

void Carpet::KleurRadial(const formulas::CellInputs<double>& in, host::Fault& f) {
    using formulas::WithCase;
    const double X = s_.X, Y = s_.Y;
    const int r = formulas::RadialShapeCase(static_cast<int>(host::Mod(s_.RhoRoll, 11, f)));
    const double Rho = WithCase<formulas::kRadialShapes>(
        r, [&](auto R) { return formulas::RadialRho<decltype(R)::value>(in, X, Y, f); });
    // A shape that failed (a remainder by a divisor that rounds to 0) ends the
    // cell before the modulus is computed.
    if (f != host::Fault::None) return;

    Modul();
    const double ModV = s_.ModV;
    const int row = formulas::RadialRowCase(static_cast<int>(host::Mod(s_.FormulaRoll, 10, f)));
    const double v = WithCase<formulas::kRadialRows>(
        row, [&](auto F) -> double { return formulas::RadialValue<decltype(F)::value>(in, X, Y, Rho, ModV, f); });
    formulas::Store(v, formulas::CellAt(s_.grid, s_.KX, Y, f), f);
}

}  // namespace carpet
