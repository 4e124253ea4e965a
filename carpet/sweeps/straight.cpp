// The straight wipes tk1 to tk4: columns or rows, alone or in pairs, moving
// from or to the centre lines. Each guards its whole body: the first failed
// operation ends the sweep through OnFailure.

#include "carpet/carpet.h"
#include "carpet/sweeps/sweep_rules.h"

namespace carpet {

namespace {

constexpr host::Fault kNone = host::Fault::None;

// The loops of a wipe: lines at outer = from, from + step, ... to (bounds read
// once), and along each line inner = 0, 1, ... up to innerEnd as it reads when
// the line begins. paint() paints one position and answers false when an
// operation failed; stop() is the pump point after each line. False on a
// failure.
template <class Paint, class Stop>
bool Wipe(double& outer, double from, double to, double step, double& inner, const double& innerEnd, Paint paint,
          Stop stop) {
    // The counters run in registers; the state sees every value they take,
    // including the one that ended each loop.
    double o = from;
    for (; sweeps::NotPassed(o, to, step); o += step) {
        outer = o;
        const double end = innerEnd;
        double i = 0;
        for (; i <= end; i += 1) {
            inner = i;
            if (!paint()) return false;
        }
        inner = i;
        if (stop()) return true;
    }
    outer = o;
    return true;
}

// Each position (X, Y) in its own cell's colour, once round the quadrants.
template <class ColourAt, class Stop>
bool WipeAround(CarpetState& s, host::Raster& r, double& outer, double from, double to, double& inner,
                const double& innerEnd, ColourAt colourAt, Stop stop) {
    const auto paint = [&] {
        host::Fault f = kNone;
        const host::Colour c = colourAt(s.X, s.Y, f);
        if (f != kNone) return false;
        s.CurColor = c;
        sweeps::PlotAround(r, s.X, s.Y, c);
        return true;
    };
    return Wipe(outer, from, to, s.SweepStep, inner, innerEnd, paint, stop);
}

}  // namespace

void Carpet::tk1() {
    const auto colourAt = [this](double p, double q, host::Fault& f) { return PositionColour(p, q, f); };
    const auto stop = [this] { return PumpPoint(); };
    if (!WipeAround(s_, window_.Surface(), s_.X, s_.XFrom, s_.XTo, s_.Y, s_.HalfH, colourAt, stop)) OnFailure();
}

// tk1 turned a quarter: rows instead of columns, the same cells and plots.
void Carpet::tk2() {
    const auto colourAt = [this](double p, double q, host::Fault& f) { return PositionColour(p, q, f); };
    const auto stop = [this] { return PumpPoint(); };
    if (!WipeAround(s_, window_.Surface(), s_.Y, s_.YFrom, s_.YTo, s_.X, s_.HalfW, colourAt, stop)) OnFailure();
}

// The right half is painted by the column x = X, the left half by x = X - HalfW,
// the mirror image of the partner column HalfW - X; both move the same way.
void Carpet::tk3() {
    host::Raster& r = window_.Surface();
    host::Fault f = kNone;
    const auto paint = [&] {
        const host::Colour c = PositionColour(s_.X, s_.Y, f);
        const host::Colour partner = PositionColour(s_.HalfW - s_.X, s_.Y, f);
        if (f != kNone) return false;
        s_.CurColor = c;
        const double left = s_.X - s_.HalfW;
        sweeps::Plot(r, s_.X, s_.Y, c);
        sweeps::Plot(r, s_.X, -s_.Y, c);
        sweeps::Plot(r, left, s_.Y, partner);
        sweeps::Plot(r, left, -s_.Y, partner);
        return true;
    };
    const auto stop = [this] { return PumpPoint(); };
    if (!Wipe(s_.X, s_.XFrom, s_.XTo, s_.SweepStep, s_.Y, s_.HalfH, paint, stop)) OnFailure();
}

// The upper half is painted by the row y = Y, the lower half by y = Y - HalfH,
// the mirror image of the partner row HalfH - Y; both move the same way.
void Carpet::tk4() {
    host::Raster& r = window_.Surface();
    host::Fault f = kNone;
    const auto paint = [&] {
        const host::Colour c = PositionColour(s_.X, s_.Y, f);
        const host::Colour partner = PositionColour(s_.X, s_.HalfH - s_.Y, f);
        if (f != kNone) return false;
        s_.CurColor = c;
        const double lower = s_.Y - s_.HalfH;
        sweeps::Plot(r, s_.X, s_.Y, c);
        sweeps::Plot(r, -s_.X, s_.Y, c);
        sweeps::Plot(r, s_.X, lower, partner);
        sweeps::Plot(r, -s_.X, lower, partner);
        return true;
    };
    const auto stop = [this] { return PumpPoint(); };
    if (!Wipe(s_.Y, s_.YFrom, s_.YTo, s_.SweepStep, s_.X, s_.HalfW, paint, stop)) OnFailure();
}

}  // namespace carpet
