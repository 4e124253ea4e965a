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
#include <limits>

#include "carpet/carpet.h"
#include "carpet/sweeps/sweep_rules.h"
#include "host/maths.h"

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

struct ArcPoint {
    double x, y;
};

// The angles of an arc of semi-axes a and b whose points may round into the
// quadrant 0..HalfW x 0..HalfH: below `from` a cos t exceeds HalfW + 0.5, above
// `to` b sin t exceeds HalfH + 0.5, with a margin of 1e-9 that covers the
// rounding of acos, asin, cos, sin and the products (some 1e-16), so every
// point outside [from, to] rounds outside. An empty window (from > to) means
// no point can be painted. Semi-axes below 32767 keep every point within 16
// bits, so none of the points passed over would have ended the sweep; and the
// angles must lie within a quarter turn, where cos falls and sin rises.
struct AngleWindow {
    double from = 0, to = std::numeric_limits<double>::infinity();
};

AngleWindow PaintableAngles(double a, double b, double aTo, double halfW, double halfH) noexcept {
    constexpr double kQuarterTurn = 1.5707963267948966, kMargin = 1e-9;
    AngleWindow w;
    if (!(aTo >= 0 && aTo <= kQuarterTurn && a > 0 && b > 0 && a < 32767 && b < 32767 && halfW >= 0 &&
          halfH >= 0))
        return w;
    const double u = (halfW + 0.5) / a + kMargin, v = (halfH + 0.5) / b + kMargin;
    if (u < 1) w.from = host::maths::acos(u) - 1e-12;
    if (v < 1) w.to = host::maths::asin(v) + 1e-12;
    return w;
}

// One arc: its points in turn, those at angles outside the window passed over
// (they would only have set IX and IY). The angle takes every step of the full
// loop and the last point sets (IX, IY) as there, so the state is the one the
// full loop leaves. False when the sweep must end (see PaintArcPoint).
template <class PointAt, class ColourAt>
bool RunArc(CarpetState& s, host::Raster& r, AngleWindow w, double aTo, double aStep, PointAt pointAt,
            ColourAt colourAt) noexcept {
    double angle = 0, last = 0;
    bool lastPassed = false;
    for (; angle <= aTo; angle += aStep) {
        last = angle;
        lastPassed = angle < w.from || angle > w.to;
        if (lastPassed) continue;
        s.ArcAngle = angle;
        const ArcPoint p = pointAt(angle);
        if (!PaintArcPoint(s, r, p.x, p.y, colourAt)) return false;
    }
    s.ArcAngle = angle;
    if (lastPassed) {
        const ArcPoint p = pointAt(last);
        host::Fault f = kNone;
        s.IX = host::ToInt16(p.x, f);
        s.IY = host::ToInt16(p.y, f);
    }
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
        const double a = s_.ArcRadius * (s_.HalfW / HalfMax), b = s_.ArcRadius * (s_.HalfH / HalfMax);
        const auto pointAt = [a, b](double angle) { return ArcPoint{a * host::maths::cos(angle), b * host::maths::sin(angle)}; };
        const AngleWindow w = options_.arcSkip ? PaintableAngles(a, b, aTo, s_.HalfW, s_.HalfH) : AngleWindow{};
        if (!RunArc(s_, r, w, aTo, aStep, pointAt, colourAt)) return;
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
        const double radius = s_.ArcRadius;
        const auto pointAt = [radius](double angle) {
            return ArcPoint{radius * host::maths::cos(angle), radius * host::maths::sin(angle)};
        };
        const AngleWindow w =
            options_.arcSkip ? PaintableAngles(radius, radius, aTo, s_.HalfW, s_.HalfH) : AngleWindow{};
        if (!RunArc(s_, r, w, aTo, aStep, pointAt, colourAt)) return;
        // The quarter point: the angle Pi / 2 itself, which the loop may miss.
        const double quarter = s_.Pi / 2;
        if (!PaintArcPoint(s_, r, s_.ArcRadius * host::maths::cos(quarter), s_.ArcRadius * host::maths::sin(quarter), colourAt)) return;
        if (PumpPoint()) return;
    }
    if (!centreFirst) plotCentre();
}

}  // namespace carpet
