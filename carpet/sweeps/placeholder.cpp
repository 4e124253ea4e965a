// PLACEHOLDER until the sweeps land: every sweep reveals column by column.
#include "carpet/carpet.h"

namespace carpet {
void Carpet::tk1() {
    host::Raster& r = window_.Surface();
    host::Fault f = host::Fault::None;
    // XFrom, XTo and SweepStep must be set before the call; the sign of SweepStep picks the end
    // test, so one loop runs either way.
    for (s_.X = s_.XFrom; s_.SweepStep > 0 ? s_.X <= s_.XTo : s_.X >= s_.XTo; s_.X += s_.SweepStep) {
        for (s_.Y = 0; s_.Y <= s_.HalfH; s_.Y += 1) {
            const host::Colour c = CellColour(s_.X, s_.Y, f);
            if (f != host::Fault::None) { OnFailure(); return; }
            const float x = static_cast<float>(s_.X), y = static_cast<float>(s_.Y);
            // One cell colours four mirrored points: X 3, Y 2 paints (3, 2), (3, -2), (-3, -2) and
            // (-3, 2).
            r.PlotPoint(x, y, c); r.PlotPoint(x, -y, c); r.PlotPoint(-x, -y, c); r.PlotPoint(-x, y, c);
        }
        // Pumping only between columns means a stop never leaves a column half painted.
        if (PumpPoint()) return;
    }
}
void Carpet::tk2() { tk1(); }
void Carpet::tk3() { tk1(); }
void Carpet::tk4() { tk1(); }
void Carpet::tk5() { tk1(); }
void Carpet::tk6() { tk1(); }
// The returned direction is dropped; tk1 follows SweepStep.
void Carpet::tk7() { DrawDirection(); tk1(); }
void Carpet::tk8() { DrawDirection(); tk1(); }
void Carpet::tk9() { DrawDirection(); tk1(); }
}  // namespace carpet
