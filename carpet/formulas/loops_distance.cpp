// The loops of the distance family: one per row and modulus shape.

#include "carpet/formulas/column_loop.h"
#include "carpet/formulas/distance_rows.h"

namespace carpet::formulas {

namespace {

template <int G>
struct DistanceCell {
    template <class Modulus>
    static void Compute(const AttemptInputs& a, const Column& c, double X, double Y, int y, Modulus& modulus,
                        ColumnRun& counts, host::Fault& f) noexcept {
        const Distances d = DistancesOf(a.in, X, Y, f);
        // Leaving before Next keeps ModV as the last cell left it and counts no modulus failure,
        // matching KleurDistance.
        if (f != host::Fault::None) return;
        const auto& ModV = modulus.Next(a, X, Y, counts);
        // The row writes the cell itself, because rows 2 to 5 read each stored whole number back.
        DistanceStore<G>(a.in, d, ModV, c.atKX + y, f);
    }
};

}  // namespace

// Needs row 0 to 8 and m 0 to 6; the highest index is 8 * 7 + 6 = 62.
CellLoop DistanceLoop(int row, int m) noexcept {
    static constexpr auto loops =
        LoopTable<kDistanceRows * 7>([]<int I>() { return &RunColumn<DistanceCell<I / 7>, I % 7>; });
    return loops[static_cast<std::size_t>(row * 7 + m)];
}

}  // namespace carpet::formulas
