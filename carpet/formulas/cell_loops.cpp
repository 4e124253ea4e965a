#include "carpet/formulas/cell_loops.h"

#include "carpet/formulas/direct_rows.h"
#include "carpet/formulas/distance_rows.h"
#include "carpet/formulas/modul_shapes.h"
#include "carpet/formulas/polar_rows.h"
#include "carpet/formulas/radial_rows.h"
#include "host/maths.h"

namespace carpet::formulas {

namespace {

// The lookups of the attempt: exp of the small whole numbers for every row
// that takes one of a remainder, and the line of the row that has one, with
// the very calls the row makes (direct row 9: sin(Fa (X + Y)) by X + Y;
// radial shape 9: (X - Y)^3 by X - Y + HalfH).
void FillTables(AttemptInputs& a, bool direct9, bool radialShape9) noexcept {
    LoopTables& t = a.tables;
    a.in.tables = &t;
    for (int r = -LoopTables::kExpReach; r <= LoopTables::kExpReach; ++r) {
        host::Fault never = host::Fault::None;  // e^64 is far from the double range
        t.exp[static_cast<std::size_t>(r + LoopTables::kExpReach)] = host::Exp(r, never);
    }
    t.lineSize = 0;
    const double size = a.in.HalfW + a.in.HalfH + 1;
    if (!(direct9 || radialShape9) || !(size <= LoopTables::kLine)) return;
    for (int k = 0; k < size; ++k) {
        host::Fault f = host::Fault::None;
        const double K = k;
        t.line[static_cast<std::size_t>(k)] =
            direct9 ? host::maths::sin(a.in.Fa * K) : host::Pow(K - a.in.HalfH, 3, f);
        if (f != host::Fault::None) return;  // then every cell calls it again
    }
    t.lineSize = static_cast<int>(size);
}

}  // namespace

CellLoop ChooseCellLoop(const CarpetState& s, AttemptInputs& inputs) noexcept {
    const bool whole = s.HalfW == host::Int(s.HalfW) && s.HalfH == host::Int(s.HalfH) && s.HalfW >= 0 &&
                       s.HalfH >= 0 && s.grid.Columns() == s.HalfW + 1 && s.grid.Rows() == s.HalfH + 1;
    if (!whole) return nullptr;
    // The loops keep no smallest value (a reduced cell is never negative), so
    // CellMin must already be at most 0, as it is from the first cycle on.
    if (s.CellMin > 0) return nullptr;

    // The selectors as Kleur and Modul take them at every cell; one that
    // fails would fail every cell, which only the cell-by-cell code tells.
    host::Fault f = host::Fault::None;
    auto pick = [&](float roll, double n) { return static_cast<int>(host::Mod(roll, n, f)); };
    const int m = ModulCase(pick(s.ModulRoll, 7));
    inputs.in = CellInputs<Divisor>::From(s);
    if (m == 0) {
        host::Fault fm = host::Fault::None;
        if (!ModulFinish(ModulValue<0>(inputs.in, 0, 0, fm), fm, inputs.modV0)) return nullptr;
        inputs.modV0Divisor = Divisor(inputs.modV0);
    }

    FillTables(inputs, s.Family == 1 && f == host::Fault::None && DirectCase(pick(s.FormulaRoll, 28)) == 9,
               s.Family == 2 && f == host::Fault::None && RadialShapeCase(pick(s.RhoRoll, 11)) == 9);

    CellLoop loop;
    const double family = s.Family;
    if (family == 1)
        loop = DirectLoop(DirectCase(pick(s.FormulaRoll, 28)), m);
    else if (family == 2)
        loop = RadialLoop(RadialShapeCase(pick(s.RhoRoll, 11)), RadialRowCase(pick(s.FormulaRoll, 10)), m);
    else if (family == 3)
        loop = PolarLoop(pick(s.RhoRoll, 2) == 0 ? 0 : 1, PolarRowCase(pick(s.FormulaRoll, 5)), m);
    else
        loop = DistanceLoop(DistanceRowCase(pick(s.FormulaRoll, 9)), m);
    return f == host::Fault::None ? loop : nullptr;
}

}  // namespace carpet::formulas
