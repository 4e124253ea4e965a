#pragma once
// The carpet state: every value that more than one procedure of the carpet
// generator shares, held for the program's whole life. Whole-number quantities
// are reals of the precision each value names (float = single, double = double);
// grid cells and a few sweep counters are 16-bit integers.

#include <array>
#include <cstdint>
#include <functional>
#include <new>
#include <vector>

#include "host/colour.h"
#include "host/memory.h"
#include "host/numeric.h"

namespace carpet {

// Grid(X, Y), X 0..HalfW and Y 0..HalfH at the moment it was created; it keeps
// those bounds when the window's half sizes change under a running sweep.
class Grid {
public:
    // A new grid, every cell 0; the previous cells are discarded (the storage
    // is reused unless it is far larger than needed). Throws std::bad_alloc
    // when memory runs short. `between` (if any) runs between bands of a
    // million cells: the first write to the fresh pages of a very large
    // window's grid takes longer than a frame.
    void Create(double halfW, double halfH, const std::function<void()>& between = {}) {
        const std::size_t n = CellCount(halfW, halfH);
        if (!host::AllocationAllowed(n * sizeof(std::int16_t))) throw std::bad_alloc();
        if (cells_.capacity() / 2 > n) std::vector<std::int16_t>().swap(cells_);
        columns_ = static_cast<int>(halfW) + 1;
        rows_ = static_cast<int>(halfH) + 1;
        cells_.clear();
        cells_.reserve(n);
        constexpr std::size_t kBand = std::size_t{1} << 20;
        while (cells_.size() < n) {
            if (!cells_.empty() && between) between();
            // Value-initialised: one fill of memory in WebAssembly too, where
            // inserting copies of 0 stores them one at a time.
            cells_.resize(cells_.size() + std::min(kBand, n - cells_.size()));
        }
    }
    // Makes room for a grid of these half sizes without changing the cells;
    // false when memory runs short.
    bool Reserve(double halfW, double halfH) noexcept {
        const std::size_t n = CellCount(halfW, halfH);
        if (cells_.capacity() >= n) return true;
        if (!host::AllocationAllowed(n * sizeof(std::int16_t))) return false;
        try {
            cells_.reserve(n);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
    std::size_t BytesHeld() const noexcept { return cells_.capacity() * sizeof(std::int16_t); }

    int Columns() const noexcept { return columns_; }  // HalfW + 1
    int Rows() const noexcept { return rows_; }        // HalfH + 1
    bool Empty() const noexcept { return cells_.empty(); }

    bool Contains(int x, int y) const noexcept {
        return x >= 0 && y >= 0 && x < columns_ && y < rows_;
    }

    // Unchecked access for code that has already proven the index in bounds.
    std::int16_t& Cell(int x, int y) noexcept { return cells_[Index(x, y)]; }
    std::int16_t Cell(int x, int y) const noexcept { return cells_[Index(x, y)]; }

    // A read with real indices: each rounded half to even; outside the bounds
    // the read fails and returns 0.
    std::int16_t Read(double x, double y, host::Fault& f) const noexcept {
        const double rx = host::RoundHalfEven(x);
        const double ry = host::RoundHalfEven(y);
        if (!(rx >= 0.0 && ry >= 0.0 && rx < columns_ && ry < rows_)) {
            host::Fail(f, host::Fault::Subscript);
            return 0;
        }
        return cells_[Index(static_cast<int>(rx), static_cast<int>(ry))];
    }

    const std::vector<std::int16_t>& Cells() const noexcept { return cells_; }

private:
    static std::size_t CellCount(double halfW, double halfH) noexcept {
        return (static_cast<std::size_t>(halfW) + 1) * (static_cast<std::size_t>(halfH) + 1);
    }
    // Column by column: the cell loop runs X outside and Y inside.
    std::size_t Index(int x, int y) const noexcept {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(rows_) + static_cast<std::size_t>(y);
    }

    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::int16_t> cells_;
};

struct CarpetState {
    Grid grid;                                  // Grid
    std::array<host::Colour, 16> Pal{};         // palette, entries 0..NCol used
    float NCol = 0;                             // 2..15
    double CurColor = 0;                        // candidate / index / colour being painted

    double HalfW = 0, HalfH = 0;                // half client size in pixels, + 1
    double X = 0, Y = 0;                        // the shared loop counters
    double XFrom = 0, XTo = 0, YFrom = 0, YTo = 0, SweepStep = 0;
    double Mirror = 0;                          // 0 or 1
    double FlipX = 0;                           // 0 or 1
    double ImageKind = 0;                       // 1 pattern attempt, 2 blank attempt
    double CellMin = 0, CellMax = 0;

    float FamilyRoll = 0;                       // 0 <= FamilyRoll < 100
    double Family = 0;                          // 1..4
    float FormulaRoll = 0;                      // 0 <= FormulaRoll < 120
    float RhoRoll = 0;                          // 0 <= RhoRoll < 99
    float ModulRoll = 0;                        // 0 <= ModulRoll < 99
    double ModV = 0;                            // the modulus of the cell formulas
    double Fa = 0, Fb = 0;                      // 0.05 <= value < 1.05
    double Angle = 0;                           // radians, pi/36 .. pi/36 + pi/9
    float RingStep = 0;                         // 5 <= RingStep < 95
    double Pi = 0;
    float SweepRoll = 0;                        // 1..71

    double WaitMs = 0;                          // 1000 or 5000
    double Running = 0;                         // 1 images follow, 0 paused
    double CycleState = 0;                      // 0, 1 or 2

    double KX = 0;                              // column a cell's result goes to

    // Sweep variables: kept from one image to the next, never reset.
    std::int16_t IX = 0, IY = 0;
    double BandY = 0, BandH = 0;
    double HalfDiag = 0;
    double RFrom = 0, RTo = 0;
    float RStep = 0;
    double ArcRadius = 0, ArcAngle = 0;
    double ArcX = 0, ArcY = 0;

    // Form1's own values.
    double OddW = 0, OddH = 0;
};

// Mini(a, b): b if b < a, otherwise a. Maxi(a, b): b if b > a, otherwise a.
// Equal arguments give a; the chosen argument comes back unchanged.
template <class A, class B>
constexpr double Mini(A a, B b) noexcept {
    return static_cast<double>(b) < static_cast<double>(a) ? static_cast<double>(b) : static_cast<double>(a);
}
template <class A, class B>
constexpr double Maxi(A a, B b) noexcept {
    return static_cast<double>(b) > static_cast<double>(a) ? static_cast<double>(b) : static_cast<double>(a);
}

}  // namespace carpet
