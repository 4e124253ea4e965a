#pragma once
// The carpet the sweep figures reveal: a patterned grid of 11 colours over the
// whole quadrant and a fixed palette, in the state the cycle leaves before its
// sweep (Mirror 0, forward, tk7 to tk9 outward).

#include <cmath>
#include <cstdint>

#include "carpet/carpet.h"

namespace bench_support {

inline constexpr int kPatternColours = 11;

inline void PreparePatternedCarpet(carpet::Carpet& engine) {
    carpet::CarpetState& s = engine.State();
    s.CycleState = 0;
    s.Pi = 4 * std::atan(1.0);
    s.NCol = kPatternColours;
    for (int k = 0; k < 16; ++k) s.Pal[k] = host::ColourRgb(20 * k, 255 - 13 * k, 60 + 11 * k);
    s.grid.Create(s.HalfW, s.HalfH);
    for (int u = 0; u <= s.HalfW; ++u)
        for (int v = 0; v <= s.HalfH; ++v)
            s.grid.Cell(u, v) = static_cast<std::int16_t>((7 * u + 3 * v + u * v / 64) % kPatternColours);
    s.Mirror = 0;
    s.XFrom = 0;
    s.XTo = s.HalfW;
    s.YFrom = 0;
    s.YTo = s.HalfH;
    s.SweepStep = 1;
    engine.Opts().forcedDirection = 1;
}

}  // namespace bench_support
