#pragma once
// What the cell formulas share: the checked way to the one grid cell a formula
// writes, and the 16-bit store into it.

#include <cstdint>

#include "carpet/state.h"
#include "host/numeric.h"

namespace carpet::formulas {

// Grid(x, y) for whole-number x and y; outside the grid the access fails.
inline std::int16_t* CellAt(Grid& grid, double x, double y, host::Fault& f) noexcept {
    if (!(x >= 0 && y >= 0 && x < grid.Columns() && y < grid.Rows())) {
        host::Fail(f, host::Fault::Subscript);
        return nullptr;
    }
    return &grid.Cell(static_cast<int>(x), static_cast<int>(y));
}

// Rounds half to even and writes; after an earlier failure, or on overflow,
// nothing is written.
inline void Store(double value, std::int16_t* cell, host::Fault& f) noexcept {
    if (cell != nullptr) host::Store16(value, *cell, f);
}

}  // namespace carpet::formulas
