// The distance family: weighted distances of the cell to the origin, the
// points (HalfW, 0) and (0, HalfH) and the far corner, combined by one of
// nine selectors.

#include "carpet/carpet.h"
#include "carpet/formulas/distance_rows.h"
#include "carpet/formulas/selectors.h"

namespace carpet {

void Carpet::KleurDistance(const formulas::CellInputs<double>& in, host::Fault& f) {
    const formulas::Distances d = formulas::DistancesOf(in, s_.X, s_.Y, f);
    if (f != host::Fault::None) return;

    Modul();
    const double ModV = s_.ModV;
    std::int16_t* const cell = formulas::CellAt(s_.grid, s_.KX, s_.Y, f);
    const int g = formulas::DistanceRowCase(static_cast<int>(host::Mod(s_.FormulaRoll, 9, f)));
    formulas::WithCase<formulas::kDistanceRows>(
        g, [&](auto G) { formulas::DistanceStore<decltype(G)::value>(in, d, ModV, cell, f); });
}

}  // namespace carpet
