#pragma once
// The column loop every family shares, for the files that instantiate it.

#include "carpet/formulas/cell_loops.h"
#include "carpet/formulas/modul_shapes.h"

namespace carpet::formulas {

// The modulus of each cell. Shape 0 is the same for every cell and comes as a
// ready divisor; the others are computed per cell and may fail, which leaves
// the previous cell's ModV.
template <int M>
struct Modulus {
    double ModV;
    double Next(const AttemptInputs& a, double X, double Y, ColumnRun& counts) noexcept {
        host::Fault f = host::Fault::None;
        if (!ModulFinish(ModulValue<M>(a.in, X, Y, f), f, ModV)) {
            ++counts.failures;
            ++counts.modulFailures;
        }
        return ModV;
    }
};

template <>
struct Modulus<0> {
    double ModV;
    const Divisor& Next(const AttemptInputs& a, double, double, ColumnRun&) noexcept {
        ModV = a.modV0;
        return a.modV0Divisor;
    }
};

// The final reduction: abs(cell Mod NCol) stored back, as Kleur does it.
inline void Reduce(std::int16_t& cell, const Divisor& nCol, host::Fault& f) noexcept {
    if (nCol.Failure() != host::Fault::None) {
        host::Fail(f, nCol.Failure());
        return;
    }
    const int c = cell;
    const std::uint32_t r = nCol.ShortRem(static_cast<std::uint32_t>(c < 0 ? -c : c));
    if (r > 32767) {
        host::Fail(f, host::Fault::Overflow);
        return;
    }
    cell = static_cast<std::int16_t>(r);
}

// Cell is the family's part: it computes and stores one cell (or fails),
// calling modulus.Next where the family calls Modul.
template <class Cell, int M>
void RunColumn(const AttemptInputs& a, const Column& c, ColumnRun& run) {
    Modulus<M> modulus{run.ModV};
    ColumnRun counts;
    // The column's largest value as an integer, met with the run's real once
    // at its end: the browser converts a cell to a real with a false
    // dependence on the register's last real, which chains every cell to the
    // one before. No smallest: a reduced cell is never negative, and the loops
    // run only while CellMin is not above 0 (ChooseCellLoop), so no cell can
    // lower it.
    int highest = -1;  // no cell yet
    const double X = c.X;
    std::int16_t* const atKX = c.atKX;
    for (int y = c.yFrom; y <= c.yTo; ++y) {
        const double Y = y;
        host::Fault f = host::Fault::None;
        Cell::Compute(a, c, X, Y, y, modulus, counts, f);
        if (f == host::Fault::None) Reduce(atKX[y], a.in.NCol, f);
        if (f != host::Fault::None) {
            ++counts.failures;
            continue;
        }
        const int v = atKX[y];
        highest = v > highest ? v : highest;
    }
    run.ModV = modulus.ModV;
    // Every cell stored is whole and no -0, so this is the cell-by-cell
    // maximum over the run's reals.
    if (highest >= 0 && run.CellMax < highest) run.CellMax = highest;
    run.failures += counts.failures;
    run.modulFailures += counts.modulFailures;
}

// A table of loops over every combination of cases, indexed as in row-major
// order of the extents: Make<I>() gives entry I.
template <int N, class Make>
constexpr auto LoopTable(Make make) {
    return [&]<int... I>(std::integer_sequence<int, I...>) {
        return std::array<CellLoop, N>{make.template operator()<I>()...};
    }(std::make_integer_sequence<int, N>{});
}

}  // namespace carpet::formulas
