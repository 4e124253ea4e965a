// The modulus of the cell formulas: one of seven shapes, picked per image by
// ModulRoll, makes it a function of the cell position.

#include "carpet/carpet.h"
#include "carpet/formulas/modul_shapes.h"
#include "carpet/formulas/selectors.h"

namespace carpet {

void Carpet::Modul() {
    host::Fault f = host::Fault::None;
    const auto in = formulas::CellInputs<double>::From(s_);
    const int m = formulas::ModulCase(static_cast<int>(host::Mod(s_.ModulRoll, 7, f)));
    const double V = formulas::WithCase<7>(m, [&](auto M) { return formulas::ModulValue<decltype(M)::value>(in, s_.X, s_.Y, f); });
    if (!formulas::ModulFinish(V, f, s_.ModV)) {
        ++modulFailures_;
        OnFailure();  // ModV keeps the previous cell's value
    }
}

}  // namespace carpet
