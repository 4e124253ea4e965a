#pragma once
// What the cell formulas share: the checked way to the one grid cell a formula
// writes, the 16-bit store into it, the inputs every formula reads, and
// divisors fixed for a whole attempt.

#include <array>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "carpet/state.h"
#include "host/numeric.h"

namespace carpet::formulas {

// Grid(x, y) for whole-number x and y; outside the grid the access fails.
[[gnu::always_inline]] inline std::int16_t* CellAt(Grid& grid, double x, double y, host::Fault& f) noexcept {
    if (!(x >= 0 && y >= 0 && x < grid.Columns() && y < grid.Rows())) {
        host::Fail(f, host::Fault::Subscript);
        return nullptr;
    }
    return &grid.Cell(static_cast<int>(x), static_cast<int>(y));
}

// Rounds half to even and writes; after an earlier failure, or on overflow,
// nothing is written.
[[gnu::always_inline]] inline void Store(double value, std::int16_t* cell, host::Fault& f) noexcept {
    if (cell != nullptr) host::Store16(value, *cell, f);
}

// A remainder: a whole number of the 32-bit range, read as a real wherever a
// formula computes with it. A store or another remainder takes it as the
// integer it is, without the range test and rounding of a real (several
// instructions in the browser, which also converts it to a real first).
class Whole {
public:
    explicit constexpr Whole(std::int32_t v) noexcept : value_(v) {}
    operator double() const noexcept { return value_; }  // NOLINT: read as a real elsewhere
    constexpr std::int32_t Value() const noexcept { return value_; }

private:
    std::int32_t value_;
};

// As Store of the same value as a real: whole already, so only its range.
[[gnu::always_inline]] inline void Store(Whole value, std::int16_t* cell, host::Fault& f) noexcept {
    if (cell == nullptr || f != host::Fault::None) return;
    const std::int32_t v = value.Value();
    if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max()) {
        host::Fail(f, host::Fault::Overflow);
        return;
    }
    *cell = static_cast<std::int16_t>(v);
}

// A divisor that stays the same for a whole attempt (NCol, ModV of shape 0,
// RingStep, ...): rounded and checked once, its remainders found by two
// multiplications instead of a division. It reads as its unrounded value
// wherever a formula computes with it.
class Divisor {
public:
    Divisor() = default;
    explicit Divisor(double b) noexcept : value_(b) {
        const std::int32_t ib = host::ToInt32(b, fault_);
        if (fault_ == host::Fault::None && ib == 0) fault_ = host::Fault::DivisionByZero;
        magnitude_ = ib < 0 ? 0u - static_cast<std::uint32_t>(ib) : static_cast<std::uint32_t>(ib);
        // ceil(2^64 / d); for d = 1 it wraps to 0, which gives the remainder 0.
        if (magnitude_ != 0) multiplier_ = ~std::uint64_t{0} / magnitude_ + 1;
        if (magnitude_ != 0 && magnitude_ <= kShort) shortMultiplier_ = ~std::uint32_t{0} / magnitude_ + 1;
        if (magnitude_ != 0) multiplier48_ = (((std::uint64_t{1} << 48) - 1) / magnitude_ + 1) << 16;  // mod 2^64
    }

    operator double() const noexcept { return value_; }  // NOLINT: used as the value it was made from

    // The remainder of a whole a with the sign of a, as a Mod b gives it once
    // the divisor is valid. The remainder of the magnitudes is exact for every
    // 32-bit pair (D. Lemire, O. Kaser, N. Kurz, "Faster remainder by direct
    // computation", 2019).
    [[gnu::always_inline]] std::int32_t Rem(std::int32_t a) const noexcept {
        const std::uint32_t ua = a < 0 ? 0u - static_cast<std::uint32_t>(a) : static_cast<std::uint32_t>(a);
        const std::uint32_t r = MagnitudeRem(ua);
        return a < 0 ? -static_cast<std::int32_t>(r) : static_cast<std::int32_t>(r);
    }
    [[gnu::always_inline]] std::uint32_t MagnitudeRem(std::uint32_t a) const noexcept {
        const std::uint64_t low = multiplier_ * a;
#if defined(__wasm__)
        // A divisor of at most 16 bits needs only 48 fraction bits (the same
        // paper: 32 for a, 16 for the divisor), and (c a mod 2^48) d < 2^64.
        // multiplier48_ holds c = ceil(2^48 / d) shifted up by 16, so the
        // wrapping product shifted down is c a mod 2^48: two products, not three.
        if (magnitude_ <= kShort) {
            const std::uint64_t low48 = (multiplier48_ * a) >> 16;
            return static_cast<std::uint32_t>((low48 * magnitude_) >> 48);
        }
        // Else the high half of low * magnitude_ from two 64-bit products: the
        // 128-bit one is a library call in WebAssembly. magnitude_ < 2^32, so
        // neither the products nor their sum overflow.
        const std::uint64_t upper = (low >> 32) * magnitude_, lower = (low & 0xffffffffu) * magnitude_;
        return static_cast<std::uint32_t>((upper + (lower >> 32)) >> 32);
#else
        __extension__ using Wide = unsigned __int128;
        return static_cast<std::uint32_t>((static_cast<Wide>(low) * magnitude_) >> 64);
#endif
    }
    // The same for an a of at most 16 bits (a cell's magnitude): a 32-bit
    // multiplier is exact while the divisor has at most 16 bits too, and a
    // larger divisor leaves a as it is. One 64-bit product instead of three
    // in WebAssembly.
    [[gnu::always_inline]] std::uint32_t ShortRem(std::uint32_t a) const noexcept {
        if (magnitude_ > kShort) return a;
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(shortMultiplier_ * a) * magnitude_) >> 32);
    }
    // Why a Mod by this divisor fails (None when it does not).
    host::Fault Failure() const noexcept { return fault_; }

private:
    double value_ = 0;
    host::Fault fault_ = host::Fault::None;
    std::uint32_t magnitude_ = 0;
    std::uint64_t multiplier_ = 0;
    static constexpr std::uint32_t kShort = 0xffff;
    std::uint32_t shortMultiplier_ = 0;
    std::uint64_t multiplier48_ = 0;  // for WebAssembly's short divisors
};

// a Mod b by the numeric rules, b fixed beforehand: the same result and the
// same failures as host::Mod(a, b), as a Whole. A Whole a needs no rounding
// (it cannot fail).
[[gnu::always_inline]] inline Whole Mod(Whole a, const Divisor& b, host::Fault& f) noexcept {
    if (b.Failure() != host::Fault::None) {
        host::Fail(f, b.Failure());
        return Whole(0);
    }
    return Whole(b.Rem(a.Value()));
}
[[gnu::always_inline]] inline Whole Mod(double a, const Divisor& b, host::Fault& f) noexcept {
    return Mod(Whole(host::ToInt32(a, f)), b, f);
}
using host::Mod;

// Library calls whose argument takes few values in an attempt, computed once
// per attempt for the loops made per attempt: the same call on the same
// argument gives the same bits, so a lookup is exact.
struct LoopTables {
    static constexpr int kExpReach = 64;
    static constexpr int kLine = 4096;
    // exp(r) for the whole numbers r in -kExpReach..kExpReach.
    std::array<double, 2 * kExpReach + 1> exp{};
    // One call per whole number k in 0..lineSize - 1, the row's own (none
    // when lineSize is 0).
    int lineSize = 0;
    std::array<double, kLine> line{};
};

// The values of the state that every formula reads, and the per-image
// divisors formed from them. D is double for the cell-by-cell computation
// and Divisor for the loops made per attempt; the products are those the
// formulas write (10·NCol is 10 times NCol in double precision).
template <class D>
struct CellInputs {
    double Fa = 0, Fb = 0, HalfW = 0, HalfH = 0, Angle = 0;
    double RingStepValue = 0;  // RingStep as a real divisor
    D NCol{}, NCol10{}, FaHalfW{}, FbHalfH{}, FbHalfW{}, FaHalfH{}, RingStep{};
    const LoopTables* tables = nullptr;  // the loops' lookups; never with D = double

    static CellInputs From(const CarpetState& s) noexcept {
        CellInputs in;
        in.Fa = s.Fa;
        in.Fb = s.Fb;
        in.HalfW = s.HalfW;
        in.HalfH = s.HalfH;
        in.Angle = s.Angle;
        in.RingStepValue = s.RingStep;
        const double nCol = s.NCol;
        in.NCol = D(nCol);
        in.NCol10 = D(10 * nCol);
        in.FaHalfW = D(s.Fa * s.HalfW);
        in.FbHalfH = D(s.Fb * s.HalfH);
        in.FbHalfW = D(s.Fb * s.HalfW);
        in.FaHalfH = D(s.Fa * s.HalfH);
        in.RingStep = D(static_cast<double>(s.RingStep));
        return in;
    }
};

// The index of a whole k in 0..2^31 - 1. WebAssembly takes it from the low
// bits of k + kLowBitsWhole: the browser's conversion rounds and converts
// back to check, several times dearer.
[[gnu::always_inline]] inline std::size_t WholeIndex(double k) noexcept {
#if defined(__wasm__)
    return static_cast<std::uint32_t>(__builtin_bit_cast(std::uint64_t, k + host::kLowBitsWhole));
#else
    return static_cast<std::size_t>(k);
#endif
}

// exp(r) of a whole r, as host::Exp gives it; the loops look it up.
template <class D>
[[gnu::always_inline]] inline double ExpOfWhole(const CellInputs<D>& in, double r, host::Fault& f) noexcept {
    if constexpr (std::is_same_v<D, Divisor>) {
        constexpr int reach = LoopTables::kExpReach;
        if (r >= -reach && r <= reach) return in.tables->exp[WholeIndex(r + reach)];
    }
    return host::Exp(r, f);
}

// A call whose argument depends on the cell only through the whole number k:
// the loops look it up in the line their attempt filled for this row.
template <class D, class Call>
[[gnu::always_inline]] inline double ByWhole(const CellInputs<D>& in, double k, Call call) noexcept {
    if constexpr (std::is_same_v<D, Divisor>) {
        if (k >= 0 && k < in.tables->lineSize) return in.tables->line[WholeIndex(k)];
    }
    return call();
}

}  // namespace carpet::formulas
