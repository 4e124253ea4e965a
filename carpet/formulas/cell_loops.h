#pragma once
// Cell loops made for one attempt. The family, its rows and the modulus shape
// are chosen once per attempt, not once per cell; a loop computes one column
// X of the grid (rows yFrom..yTo) with its counters, ModV and CellMax in
// registers (never CellMin: see ChooseCellLoop), and counts the failures that the engine sounds
// afterwards. The result is the one Kleur gives cell by cell.

#include <cstdint>

#include "carpet/formulas/cells.h"

namespace carpet::formulas {

// What the loop hands on from one column to the next.
struct ColumnRun {
    double ModV = 0, CellMax = 0;
    long long failures = 0;       // each one a beep and the timer procedure, in order
    long long modulFailures = 0;  // those of them that Modul caught
};

struct Column {
    double X = 0;
    int yFrom = 0, yTo = 0;
    std::int16_t* atX = nullptr;   // Grid(X, 0)
    std::int16_t* atKX = nullptr;  // Grid(KX, 0)
};

// Not copied: in.tables points into it.
struct AttemptInputs {
    AttemptInputs() = default;
    AttemptInputs(const AttemptInputs&) = delete;
    AttemptInputs& operator=(const AttemptInputs&) = delete;

    CellInputs<Divisor> in;
    double modV0 = 0;  // ModV of shape 0, the same for every cell
    Divisor modV0Divisor;
    LoopTables tables;
};

using CellLoop = void (*)(const AttemptInputs&, const Column&, ColumnRun&);

// The loop for the attempt the state describes, with its inputs; null when
// the attempt must be computed cell by cell: a selector or the constant
// modulus that cannot be formed, half sizes that are not the grid's, or a
// CellMin above 0.
CellLoop ChooseCellLoop(const CarpetState& s, AttemptInputs& inputs) noexcept;

// The loops of each family, by the cases of its selectors and the modulus
// shape m (0..6).
CellLoop DirectLoop(int row, int m) noexcept;
CellLoop RadialLoop(int shape, int row, int m) noexcept;
CellLoop PolarLoop(int p, int row, int m) noexcept;
CellLoop DistanceLoop(int row, int m) noexcept;

}  // namespace carpet::formulas
