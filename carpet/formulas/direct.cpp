// The direct family: 28 selectors compute the cell straight from X and Y.

#include "carpet/carpet.h"
#include "carpet/formulas/direct_rows.h"
#include "carpet/formulas/selectors.h"

namespace carpet {

void Carpet::KleurDirect(const formulas::CellInputs<double>& in, host::Fault& f) {
    Modul();
    const int s = formulas::DirectCase(static_cast<int>(host::Mod(s_.FormulaRoll, 28, f)));
    const double X = s_.X, Y = s_.Y, ModV = s_.ModV;
    const double v = formulas::WithCase<formulas::kDirectCases>(
        s, [&](auto S) -> double { return formulas::DirectValue<decltype(S)::value>(in, X, Y, ModV, f); });
    const double column = formulas::DirectIntoColumnX(s) ? X : s_.KX;
    formulas::Store(v, formulas::CellAt(s_.grid, column, Y, f), f);
}

}  // namespace carpet
