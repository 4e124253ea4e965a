// The arc sweeps: tk7 (quarter ellipses of the window's proportions) and tk8
// (quarter circles), centred on the window's centre, or under Mirror on its
// four corners. Here Mirror moves the arcs, not the picture: every position
// shows its own cell.
//
// Neither sweep has an error handler. A cell outside the grid is never read:
// the grid keeps the size it had when the image began, and two situations put
// an arc point beyond it. An axis point whose row was left by an earlier image
// in a taller window is skipped: the current image is sound and goes on. An
// arc point beyond the grid can only follow a resize and a click handled in the
// same pump (the half sizes changed, the grid did not); the sweep ends there,
// as the straight wipes do in that case, and the next image fits the window.
// An arc point beyond the 16-bit range (a window some 23,000 pixels across)
// ends the sweep too, rather than the program.

#include <cmath>
#include <cstdint>

#include "carpet/carpet.h"
#include "carpet/sweeps/sweep_rules.h"

namespace carpet {

using sweeps::NotPassed;

namespace {

constexpr host::Fault kNone = host::Fault::None;

// The radius loop from r0 out to twice the half diagonal, or back.
void StartArcs(CarpetState& s, bool outward, double r0) noexcept {
    s.HalfDiag = std::sqrt(s.HalfW * s.HalfW + s.HalfH * s.HalfH);
    if (outward) {
        s.RFrom = r0;
        s.RTo = 2 * s.HalfDiag;
        s.RStep = 0.5f;
    } else {
        s.RFrom = 2 * s.HalfDiag;
        s.RTo = r0;
        s.RStep = -0.5f;
    }
}

// One arc point: rounds it to (IX, IY), skips it outside the quadrant, maps it
// by Mirror to (ArcX, ArcY) and paints that position in its own cell's colour.
// False when the point cannot be painted without a read outside the grid.
template <class ColourAt>
bool PaintArcPoint(CarpetState& s, host::Raster& r, double ix, double iy, ColourAt colourAt) noexcept {
    host::Fault f = kNone;
    const std::int16_t x = host::ToInt16(ix, f);
    const std::int16_t y = host::ToInt16(iy, f);
    if (f != kNone) return false;
    s.IX = x;
    s.IY = y;
    if (!(s.IX <= s.HalfW && s.IY <= s.HalfH)) return true;
    if (s.Mirror != 0) {
        s.ArcX = s.HalfW - s.IX;
        s.ArcY = s.HalfH - s.IY;
    } else {
        s.ArcX = s.IX;
        s.ArcY = s.IY;
    }
    const host::Colour c = colourAt(s.ArcX, s.ArcY, f);
    if (f != kNone) return false;
    s.CurColor = c;
    sweeps::PlotAround(r, s.ArcX, s.ArcY, c);
    return true;
}

}  // namespace

void Carpet::tk7() {
    host::Raster& r = window_.Surface();
    const auto colourAt = [this](double u, double v, host::Fault& f) { return CellColour(u, v, f); };
    const double HalfMax = Maxi(s_.HalfW, s_.HalfH);
    StartArcs(s_, DrawDirection(), 0);
    const double rFrom = s_.RFrom, rTo = s_.RTo, rStep = s_.RStep;
    for (s_.ArcRadius = rFrom; NotPassed(s_.ArcRadius, rTo, rStep); s_.ArcRadius += rStep) {
        const double aTo = s_.Pi / 2, aStep = 1 / (s_.ArcRadius + 1);
        for (s_.ArcAngle = 0; s_.ArcAngle <= aTo; s_.ArcAngle += aStep) {
            const double ix = (s_.ArcRadius * (s_.HalfW / HalfMax)) * std::cos(s_.ArcAngle);
            const double iy = (s_.ArcRadius * (s_.HalfH / HalfMax)) * std::sin(s_.ArcAngle);
            if (!PaintArcPoint(s_, r, ix, iy, colourAt)) return;
        }
        // The last angle may stop short of Pi / 2: the axis point closes the
        // arc on the vertical centre line at the height of the last arc point.
        if (s_.Mirror == 0) {
            host::Fault f = kNone;
            const host::Colour c = CellColour(0, s_.ArcY, f);
            if (f == kNone) {
                s_.CurColor = c;
                sweeps::Plot(r, 0, s_.ArcY, c);
                sweeps::Plot(r, 0, -s_.ArcY, c);
            }
        }
        if (PumpPoint()) return;
    }
}

// The window's centre lies on no circle of radius 1 or more; it is painted once,
// first where the circles start there and last where they end there.
void Carpet::tk8() {
    host::Raster& r = window_.Surface();
    const auto colourAt = [this](double u, double v, host::Fault& f) { return CellColour(u, v, f); };
    const auto plotCentre = [&] {
        host::Fault f = kNone;
        const host::Colour c = CellColour(0, 0, f);
        if (f == kNone) sweeps::Plot(r, 0, 0, c);
    };
    const bool outward = DrawDirection();
    StartArcs(s_, outward, 1);
    const bool centreFirst = outward == (s_.Mirror == 0);
    if (centreFirst) plotCentre();
    const double rFrom = s_.RFrom, rTo = s_.RTo, rStep = s_.RStep;
    for (s_.ArcRadius = rFrom; NotPassed(s_.ArcRadius, rTo, rStep); s_.ArcRadius += rStep) {
        const double aTo = s_.Pi / 2, aStep = 1 / s_.ArcRadius;
        for (s_.ArcAngle = 0; s_.ArcAngle <= aTo; s_.ArcAngle += aStep) {
            const double ix = s_.ArcRadius * std::cos(s_.ArcAngle);
            const double iy = s_.ArcRadius * std::sin(s_.ArcAngle);
            if (!PaintArcPoint(s_, r, ix, iy, colourAt)) return;
        }
        // The quarter point: the angle Pi / 2 itself, which the loop may miss.
        const double quarter = s_.Pi / 2;
        if (!PaintArcPoint(s_, r, s_.ArcRadius * std::cos(quarter), s_.ArcRadius * std::sin(quarter), colourAt)) return;
        if (PumpPoint()) return;
    }
    if (!centreFirst) plotCentre();
}

}  // namespace carpet
