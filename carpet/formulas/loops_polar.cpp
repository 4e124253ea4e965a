// The loops of the polar family: one per angle rule, row and modulus shape.

#include "carpet/formulas/column_loop.h"
#include "carpet/formulas/polar_rows.h"

namespace carpet::formulas {

namespace {

template <int P, int T>
struct PolarCell {
    template <class Modulus>
    static void Compute(const AttemptInputs& a, const Column& c, double X, double Y, int y, Modulus& modulus,
                        ColumnRun& counts, host::Fault& f) noexcept {
        const PolarPoint p = PolarCoordinates<P>(a.in, X, Y, f);
        // A failed point must not advance the modulus, since later cells may fall back on its
        // ModV.
        if (f != host::Fault::None) return;
        const auto& ModV = modulus.Next(a, X, Y, counts);
        Store(PolarValue<T>(a.in, X, Y, p, ModV, f), c.atKX + y, f);
    }
};

}  // namespace

// Needs p 0 or 1, row 0 to 4 and m 0 to 6: p 1, row 3, m 2 is entry 35 + 21 + 2 = 58.
CellLoop PolarLoop(int p, int row, int m) noexcept {
    constexpr int kPerRule = kPolarRows * 7;
    static constexpr auto loops = LoopTable<2 * kPerRule>([]<int I>() {
        // PolarRowCase maps row 3 to row 0, so both entries point at the same loop.
        return &RunColumn<PolarCell<I / kPerRule, PolarRowCase((I / 7) % kPolarRows)>, I % 7>;
    });
    return loops[static_cast<std::size_t>(p * kPerRule + row * 7 + m)];
}

}  // namespace carpet::formulas
