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

struct ArcPoint {
    double x, y;
};

// True when no point (a cos t, b sin t), 0 <= t <= aTo <= Pi / 2, can round into the
// quadrant 0..HalfW x 0..HalfH: such a point has cos t <= (HalfW + 0.5) / a and
// sin t <= (HalfH + 0.5) / b, whose squares would have to reach 1. The margin
// covers the rounding of cos, sin and the products (some 1e-16); semi-axes
// below 32767 keep every point within 16 bits, so none would end the sweep.
bool ArcMissesQuadrant(double a, double b, double aTo, double halfW, double halfH) noexcept {
    constexpr double kQuarterTurn = 1.5707963267948966;
    if (!(aTo >= 0 && aTo <= kQuarterTurn)) return false;
    if (!(a > 0 && b > 0 && a < 32767 && b < 32767 && halfW >= 0 && halfH >= 0)) return false;
    const double u = (halfW + 0.5) / a, v = (halfH + 0.5) / b;
    return u * u + v * v < 1 - 1e-6;
}

// An arc none of whose points is painted: the angle takes the same steps as in
// the full loop, and (IX, IY) is its last point, so that the state is the one
// the full loop leaves.
template <class PointAt>
void PassArc(CarpetState& s, double aTo, double aStep, PointAt pointAt) noexcept {
    double angle = 0, last = 0;
    for (; angle <= aTo; angle += aStep) last = angle;
    s.ArcAngle = angle;
    const auto [ix, iy] = pointAt(last);
    host::Fault f = kNone;
    s.IX = host::ToInt16(ix, f);
    s.IY = host::ToInt16(iy, f);
}

// One arc of semi-axes a and b: every point painted in turn, or, when none can
// be, passed over. False when the sweep must end (see PaintArcPoint).
template <class PointAt, class ColourAt>
bool RunArc(CarpetState& s, host::Raster& r, bool skipEmpty, double a, double b, double aTo, double aStep,
            PointAt pointAt, ColourAt colourAt) noexcept {
    if (skipEmpty && ArcMissesQuadrant(a, b, aTo, s.HalfW, s.HalfH)) {
        PassArc(s, aTo, aStep, pointAt);
        return true;
    }
    for (s.ArcAngle = 0; s.ArcAngle <= aTo; s.ArcAngle += aStep) {
        const ArcPoint p = pointAt(s.ArcAngle);
        if (!PaintArcPoint(s, r, p.x, p.y, colourAt)) return false;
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
        const auto pointAt = [a, b](double angle) { return ArcPoint{a * std::cos(angle), b * std::sin(angle)}; };
        if (!RunArc(s_, r, options_.arcSkip, a, b, aTo, aStep, pointAt, colourAt)) return;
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
            return ArcPoint{radius * std::cos(angle), radius * std::sin(angle)};
        };
        if (!RunArc(s_, r, options_.arcSkip, radius, radius, aTo, aStep, pointAt, colourAt)) return;
        // The quarter point: the angle Pi / 2 itself, which the loop may miss.
        const double quarter = s_.Pi / 2;
        if (!PaintArcPoint(s_, r, s_.ArcRadius * std::cos(quarter), s_.ArcRadius * std::sin(quarter), colourAt)) return;
        if (PumpPoint()) return;
    }
    if (!centreFirst) plotCentre();
}

}  // namespace carpet
