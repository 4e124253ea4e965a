// The straight wipes tk1 to tk4: columns or rows, alone or in pairs, moving
// from or to the centre lines. Each guards its whole body: the first failed
// operation ends the sweep through OnFailure.

#include "carpet/carpet.h"
#include "carpet/sweeps/sweep_rules.h"

namespace carpet {

using sweeps::NotPassed;

void Carpet::tk1() {
    host::Raster& r = window_.Surface();
    host::Fault f = host::Fault::None;
    const double xFrom = s_.XFrom, xTo = s_.XTo, step = s_.SweepStep;
    for (s_.X = xFrom; NotPassed(s_.X, xTo, step); s_.X += step) {
        const double yTo = s_.HalfH;
        for (s_.Y = 0; s_.Y <= yTo; s_.Y += 1) {
            const host::Colour c = PositionColour(s_.X, s_.Y, f);
            if (f != host::Fault::None) return OnFailure();
            s_.CurColor = c;
            sweeps::PlotAround(r, s_.X, s_.Y, c);
        }
        if (PumpPoint()) return;
    }
}

void Carpet::tk2() {
    host::Raster& r = window_.Surface();
    host::Fault f = host::Fault::None;
    const double yFrom = s_.YFrom, yTo = s_.YTo, step = s_.SweepStep;
    for (s_.Y = yFrom; NotPassed(s_.Y, yTo, step); s_.Y += step) {
        const double xTo = s_.HalfW;
        for (s_.X = 0; s_.X <= xTo; s_.X += 1) {
            const host::Colour c = PositionColour(s_.X, s_.Y, f);
            if (f != host::Fault::None) return OnFailure();
            s_.CurColor = c;
            sweeps::PlotAround(r, s_.X, s_.Y, c);
        }
        if (PumpPoint()) return;
    }
}

// The right half is painted by the column x = X, the left half by x = X - HalfW,
// the mirror image of the partner column HalfW - X; both move the same way.
void Carpet::tk3() {
    host::Raster& r = window_.Surface();
    host::Fault f = host::Fault::None;
    const double xFrom = s_.XFrom, xTo = s_.XTo, step = s_.SweepStep;
    for (s_.X = xFrom; NotPassed(s_.X, xTo, step); s_.X += step) {
        const double yTo = s_.HalfH;
        for (s_.Y = 0; s_.Y <= yTo; s_.Y += 1) {
            const host::Colour c = PositionColour(s_.X, s_.Y, f);
            const host::Colour partner = PositionColour(s_.HalfW - s_.X, s_.Y, f);
            if (f != host::Fault::None) return OnFailure();
            s_.CurColor = c;
            const double left = s_.X - s_.HalfW;
            sweeps::Plot(r, s_.X, s_.Y, c);
            sweeps::Plot(r, s_.X, -s_.Y, c);
            sweeps::Plot(r, left, s_.Y, partner);
            sweeps::Plot(r, left, -s_.Y, partner);
        }
        if (PumpPoint()) return;
    }
}

// The upper half is painted by the row y = Y, the lower half by y = Y - HalfH,
// the mirror image of the partner row HalfH - Y; both move the same way.
void Carpet::tk4() {
    host::Raster& r = window_.Surface();
    host::Fault f = host::Fault::None;
    const double yFrom = s_.YFrom, yTo = s_.YTo, step = s_.SweepStep;
    for (s_.Y = yFrom; NotPassed(s_.Y, yTo, step); s_.Y += step) {
        const double xTo = s_.HalfW;
        for (s_.X = 0; s_.X <= xTo; s_.X += 1) {
            const host::Colour c = PositionColour(s_.X, s_.Y, f);
            const host::Colour partner = PositionColour(s_.X, s_.HalfH - s_.Y, f);
            if (f != host::Fault::None) return OnFailure();
            s_.CurColor = c;
            const double lower = s_.Y - s_.HalfH;
            sweeps::Plot(r, s_.X, s_.Y, c);
            sweeps::Plot(r, -s_.X, s_.Y, c);
            sweeps::Plot(r, s_.X, lower, partner);
            sweeps::Plot(r, -s_.X, lower, partner);
        }
        if (PumpPoint()) return;
    }
}

}  // namespace carpet
