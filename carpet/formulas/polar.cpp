// The polar family: the cell's angle cut into sectors of width Angle, its
// radius into rings of width RingStep.

#include "carpet/carpet.h"
#include "carpet/formulas/polar_rows.h"
#include "carpet/formulas/selectors.h"

namespace carpet {

void Carpet::KleurPolar(const formulas::CellInputs<double>& in, host::Fault& f) {
    const double X = s_.X, Y = s_.Y;
    const formulas::PolarPoint p = host::Mod(s_.RhoRoll, 2, f) == 0 ? formulas::PolarCoordinates<0>(in, X, Y, f)
                                                                     : formulas::PolarCoordinates<1>(in, X, Y, f);
    if (f != host::Fault::None) return;

    Modul();
    const double ModV = s_.ModV;
    const int t = formulas::PolarRowCase(static_cast<int>(host::Mod(s_.FormulaRoll, 5, f)));
    const double v = formulas::WithCase<formulas::kPolarRows>(
        t, [&](auto T) -> double { return formulas::PolarValue<decltype(T)::value>(in, X, Y, p, ModV, f); });
    formulas::Store(v, formulas::CellAt(s_.grid, s_.KX, Y, f), f);
}

}  // namespace carpet
