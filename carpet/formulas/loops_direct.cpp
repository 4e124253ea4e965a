// The loops of the direct family: one per row and modulus shape.

#include "carpet/formulas/column_loop.h"
#include "carpet/formulas/direct_rows.h"

namespace carpet::formulas {

namespace {

template <int S>
struct DirectCell {
    template <class Modulus>
    static void Compute(const AttemptInputs& a, const Column& c, double X, double Y, int y, Modulus& modulus,
                        ColumnRun& counts, host::Fault& f) noexcept {
        // Comes before the value: a failed modulus goes into counts, not f, and the cell carries
        // on with the previous ModV.
        const auto& ModV = modulus.Next(a, X, Y, counts);
        Store(DirectValue<S>(a.in, X, Y, ModV, f), (DirectIntoColumnX(S) ? c.atX : c.atKX) + y, f);
    }
};

}  // namespace

// Needs row 0 to 22 and m 0 to 6, as the index is not checked. Row 2 with m 3 is entry 17, which
// 17 / 7 and 17 % 7 split again.
CellLoop DirectLoop(int row, int m) noexcept {
    static constexpr auto loops =
        LoopTable<kDirectCases * 7>([]<int I>() { return &RunColumn<DirectCell<I / 7>, I % 7>; });
    return loops[static_cast<std::size_t>(row * 7 + m)];
}

}  // namespace carpet::formulas
