// The loops of the radial family: one per shape, row and modulus shape.

#include "carpet/formulas/column_loop.h"
#include "carpet/formulas/radial_rows.h"

namespace carpet::formulas {

namespace {

template <int R, int F>
struct RadialCell {
    template <class Modulus>
    static void Compute(const AttemptInputs& a, const Column& c, double X, double Y, int y, Modulus& modulus,
                        ColumnRun& counts, host::Fault& f) noexcept {
        const double Rho = RadialRho<R>(a.in, X, Y, f);
        if (f != host::Fault::None) return;  // before the modulus, as Kleur does
        const auto& ModV = modulus.Next(a, X, Y, counts);
        Store(RadialValue<F>(a.in, X, Y, Rho, ModV, f), c.atKX + y, f);
    }
};

}  // namespace

CellLoop RadialLoop(int shape, int row, int m) noexcept {
    constexpr int kPerShape = kRadialRows * 7;
    static constexpr auto loops = LoopTable<kRadialShapes * kPerShape>(
        []<int I>() { return &RunColumn<RadialCell<I / kPerShape, (I / 7) % kRadialRows>, I % 7>; });
    return loops[static_cast<std::size_t>(shape * kPerShape + row * 7 + m)];
}

}  // namespace carpet::formulas
