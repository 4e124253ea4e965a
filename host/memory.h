#pragma once
// Pictures, grids and rasters as large as a window or an output may ask for
// are allocated only after asking here, so that running short of memory is an
// answer ("not enough memory") and not an abort. Tests set a limit to make an
// allocation fail on purpose; without one every allocation may be tried.

#include <cstddef>

namespace host {

// Size in bytes of a 32-bit picture of w x h, or 0 when it overflows or w,h <= 0.
std::size_t PictureBytes(long long w, long long h);

// Tests install a hook that refuses allocations of at least `bytes` (0 = none refused).
void SetAllocationLimitForTests(std::size_t bytes);

// True when an allocation of `bytes` may be tried: false when the test limit refuses it.
// Callers still catch std::bad_alloc from the real allocation and treat both the same.
bool AllocationAllowed(std::size_t bytes);

}  // namespace host
