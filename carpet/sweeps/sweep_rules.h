#pragma once
// What the nine sweeps share: the counted-loop test and the four mirror points
// of a position in the orders the sweeps plot them. Coordinates reach the
// surface in single precision.

#include "carpet/state.h"
#include "host/raster.h"

namespace carpet::sweeps {

// A counted loop's body runs while its counter has not passed the end: up to
// the end for a step of 0 or more, down to it for a negative step.
inline bool NotPassed(double counter, double end, double step) noexcept {
    return step >= 0 ? counter <= end : counter >= end;
}

inline void Plot(host::Raster& r, double x, double y, host::Colour c) noexcept {
    r.PlotPoint(static_cast<float>(x), static_cast<float>(y), c);
}

// (p, q), (p, -q), (-p, -q), (-p, q): once round the quadrants.
inline void PlotAround(host::Raster& r, double p, double q, host::Colour c) noexcept {
    Plot(r, p, q, c);
    Plot(r, p, -q, c);
    Plot(r, -p, -q, c);
    Plot(r, -p, q, c);
}

// (p, q), (p, -q), (-p, q), (-p, -q): the right column first.
inline void PlotRightFirst(host::Raster& r, double p, double q, host::Colour c) noexcept {
    Plot(r, p, q, c);
    Plot(r, p, -q, c);
    Plot(r, -p, q, c);
    Plot(r, -p, -q, c);
}

// (p, q), (-p, q), (p, -q), (-p, -q): the upper row first.
inline void PlotUpperFirst(host::Raster& r, double p, double q, host::Colour c) noexcept {
    Plot(r, p, q, c);
    Plot(r, -p, q, c);
    Plot(r, p, -q, c);
    Plot(r, -p, -q, c);
}

}  // namespace carpet::sweeps
