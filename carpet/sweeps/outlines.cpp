// The outline sweeps: tk5 (a centred rectangle), tk6 (a cross, or four corner
// rectangles) and tk9 (a diamond). tk5 and tk6 walk the quadrant's diagonal and
// paint an L through each diagonal point; tk9 paints the lines p + q = X.

#include <cstdint>

#include "carpet/carpet.h"
#include "carpet/sweeps/sweep_rules.h"

namespace carpet {

using sweeps::NotPassed;

namespace {

constexpr host::Fault kNone = host::Fault::None;

// Steps a 16-bit loop counter; stepping past 32767 overflows and fails.
bool Advance(std::int16_t& counter, host::Fault& f) noexcept { return host::Store16(counter + 1.0, counter, f); }

// Y: the diagonal's height at column X; BandH: its rise to column X + 1. Both
// are reals, in general not whole.
bool DiagonalAt(CarpetState& s, host::Fault& f) noexcept {
    const double y = host::Div(s.X * s.HalfH, s.HalfW, f);
    if (f != kNone) return false;
    s.Y = y;
    const double bandH = host::Div((s.X + 1) * s.HalfH, s.HalfW, f) - s.Y;
    if (f != kNone) return false;
    s.BandH = bandH;
    return true;
}

// The band of one step: for each column IX, the rows BandY = Y, Y + 1, ... up
// to the top of the diagonal's rise, never above HalfH. BandY stays fractional
// for the plot; the cell read rounds it.
template <class ColourAt, class PlotFn>
bool PaintBand(CarpetState& s, host::Raster& r, std::int16_t from, std::int16_t to, ColourAt colourAt, PlotFn plot,
               host::Fault& f) noexcept {
    for (s.IX = from; s.IX <= to;) {
        const double bandTo = Mini(s.Y + s.BandH, s.HalfH);
        for (s.BandY = s.Y; s.BandY <= bandTo; s.BandY += 1) {
            const host::Colour c = colourAt(s.IX, s.BandY, f);
            if (f != kNone) return false;
            s.CurColor = c;
            plot(r, s.IX, s.BandY, c);
        }
        if (!Advance(s.IX, f)) return false;
    }
    return true;
}

// The column of one step: the positions (X, IY).
template <class ColourAt, class PlotFn>
bool PaintColumn(CarpetState& s, host::Raster& r, std::int16_t from, std::int16_t to, ColourAt colourAt, PlotFn plot,
                 host::Fault& f) noexcept {
    for (s.IY = from; s.IY <= to;) {
        const host::Colour c = colourAt(s.X, s.IY, f);
        if (f != kNone) return false;
        s.CurColor = c;
        plot(r, s.X, s.IY, c);
        if (!Advance(s.IY, f)) return false;
    }
    return true;
}

}  // namespace

// The inner L: the band from the left edge of the quadrant to the diagonal
// point, and the column from it down to the horizontal centre line.
void Carpet::tk5() {
    host::Raster& r = window_.Surface();
    host::Fault f = kNone;
    const auto colourAt = [this](double p, double q, host::Fault& fault) { return PositionColour(p, q, fault); };
    const double xFrom = s_.XFrom, xTo = s_.XTo, step = s_.SweepStep;
    for (s_.X = xFrom; NotPassed(s_.X, xTo, step); s_.X += step) {
        if (!DiagonalAt(s_, f)) return OnFailure();
        const std::int16_t ixTo = host::ToInt16(s_.X, f);
        if (f != kNone) return OnFailure();
        if (!PaintBand(s_, r, 0, ixTo, colourAt, sweeps::PlotUpperFirst, f)) return OnFailure();
        const std::int16_t iyTo = host::ToInt16(s_.Y, f);
        if (f != kNone) return OnFailure();
        if (!PaintColumn(s_, r, 0, iyTo, colourAt, sweeps::PlotRightFirst, f)) return OnFailure();
        if (PumpPoint()) return;
    }
}

// The outer L: the band from the diagonal point to the right edge, and the
// column from it up to the top edge.
void Carpet::tk6() {
    host::Raster& r = window_.Surface();
    host::Fault f = kNone;
    const auto colourAt = [this](double p, double q, host::Fault& fault) { return PositionColour(p, q, fault); };
    const double xFrom = s_.XFrom, xTo = s_.XTo, step = s_.SweepStep;
    for (s_.X = xFrom; NotPassed(s_.X, xTo, step); s_.X += step) {
        if (!DiagonalAt(s_, f)) return OnFailure();
        const std::int16_t ixFrom = host::ToInt16(s_.X, f);
        const std::int16_t ixTo = host::ToInt16(s_.HalfW, f);
        if (f != kNone) return OnFailure();
        if (!PaintBand(s_, r, ixFrom, ixTo, colourAt, sweeps::PlotAround, f)) return OnFailure();
        const std::int16_t iyFrom = host::ToInt16(s_.Y, f);
        const std::int16_t iyTo = host::ToInt16(s_.HalfH, f);
        if (f != kNone) return OnFailure();
        if (!PaintColumn(s_, r, iyFrom, iyTo, colourAt, sweeps::PlotAround, f)) return OnFailure();
        if (PumpPoint()) return;
    }
}

// Diagonal X holds the positions (Y, X - Y). The loop runs to 2 * HalfMax
// although nothing past (HalfW - 1) + (HalfH - 1) passes the test, and the
// grid's last column and row are never painted. No pump point: events wait for
// the cycle's pump after the sweep, so the half sizes cannot change under it.
void Carpet::tk9() {
    host::Raster& r = window_.Surface();
    const double HalfMax = Maxi(s_.HalfW, s_.HalfH);
    double DiagStep;
    if (DrawDirection()) {
        s_.XFrom = 0;
        s_.XTo = 2 * HalfMax;
        DiagStep = 1;
    } else {
        s_.XFrom = 2 * HalfMax;
        s_.XTo = 0;
        DiagStep = -1;
    }
    host::Fault f = kNone;
    const double xFrom = s_.XFrom, xTo = s_.XTo;
    for (s_.X = xFrom; NotPassed(s_.X, xTo, DiagStep); s_.X += DiagStep) {
        const double yTo = s_.X;
        for (s_.Y = 0; s_.Y <= yTo; s_.Y += 1) {
            const double p = s_.Y, q = s_.X - s_.Y;
            if (!(p < s_.HalfW && q < s_.HalfH)) continue;
            const host::Colour c = PositionColour(p, q, f);
            // Every position that passed the test lies in the grid; should one
            // not, the sweep ends rather than paint a colour it never read.
            if (f != kNone) return;
            s_.CurColor = c;
            sweeps::PlotRightFirst(r, p, q, c);
        }
    }
}

}  // namespace carpet
