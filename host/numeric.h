#pragma once
// The arithmetic rules every formula of both programs relies on. A different
// rounding or a missed failure changes pixels, so no formula rounds, range-checks
// or takes a remainder on its own: it calls these.
//
// Failures are a status, not an exception: each checked operation takes a Fault
// that it sets on the first failure (later failures keep the first cause) and
// returns a harmless value, so a formula can run to its end and the caller tests
// the status once before it stores anything. The operations are always inlined:
// in a cell loop the status then stays in a register.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "host/maths.h"

namespace host {

enum class Fault : std::uint8_t {
    None = 0,
    Overflow,        // out of a range, or a real result beyond the double range
    DivisionByZero,  // a divisor of 0 (0/0 counts as Overflow)
    InvalidCall,     // square root of a negative, logarithm of a non-positive, bad power
    Subscript,       // an array index outside the array's bounds
};

[[gnu::always_inline]] inline void Fail(Fault& f, Fault why) noexcept {
    if (f == Fault::None) f = why;
}

// Round half to even (std::round would round half away from zero, which is
// wrong here). Adding and taking away 2^52 leaves no fraction bits, so the
// default rounding mode does the rounding: the same result as std::nearbyint,
// without the library call that the baseline x86-64 target needs for it.
[[gnu::always_inline]] inline double RoundHalfEven(double x) noexcept {
    constexpr double kNoFraction = 4503599627370496.0;  // 2^52
    if (!(std::fabs(x) < kNoFraction)) return x;       // already whole, or NaN
    const double r = x >= 0 ? (x + kNoFraction) - kNoFraction : (x - kNoFraction) + kNoFraction;
    return std::copysign(r, x);
}

// Int(x): the largest whole number not above x, as a real.
[[gnu::always_inline]] inline double Int(double x) noexcept { return std::floor(x); }

// The nearest whole number, ties to even, of an x well inside the 64-bit
// range, in one instruction or two on either machine: llrint is one on x86-64,
// while WebAssembly has no such instruction (its C library's llrint is a slow
// call) but rounds half to even in one and converts in another. Not lrint: a
// long has 32 bits in WebAssembly.
[[gnu::always_inline]] inline long long NearestWhole(double x) noexcept {
#if defined(__wasm__)
    return static_cast<long long>(__builtin_nearbyint(x));
#else
    return std::llrint(x);
#endif
}

// Added to a real below 2^51 in magnitude, leaves in the sum's low bits its
// nearest whole number, ties to even, in two's complement.
constexpr double kLowBitsWhole = 6755399441055744.0;  // 1.5 * 2^52

// Rounds half to even to a whole number of T's range; outside it (or NaN) fails.
template <class T>
[[gnu::always_inline]] inline T ToWhole(double x, Fault& f) noexcept {
    constexpr long long kLow = std::numeric_limits<T>::min(), kHigh = std::numeric_limits<T>::max();
#if defined(__wasm__)
    // Tested as a real, then rounded by adding kLowBitsWhole: the browser's
    // conversions round and convert back to check, several times dearer. x rounds into the range exactly when kLow - 0.5 <= x < kHigh +
    // 0.5: kLow is even and kHigh odd, so the ties go inwards and outwards.
    if (x >= static_cast<double>(kLow) - 0.5 && x < static_cast<double>(kHigh) + 0.5) {
        return static_cast<T>(static_cast<std::int32_t>(__builtin_bit_cast(std::uint64_t, x + kLowBitsWhole)));
    }
#else
    // The first test keeps the argument well inside the 64-bit range.
    if (x > static_cast<double>(kLow) - 1.0 && x < static_cast<double>(kHigh) + 1.0) {
        const long long r = NearestWhole(x);
        if (r >= kLow && r <= kHigh) return static_cast<T>(r);
    }
#endif
    Fail(f, Fault::Overflow);
    return 0;
}

[[gnu::always_inline]] inline std::int32_t ToInt32(double x, Fault& f) noexcept { return ToWhole<std::int32_t>(x, f); }
[[gnu::always_inline]] inline std::int16_t ToInt16(double x, Fault& f) noexcept { return ToWhole<std::int16_t>(x, f); }

// a Mod b: both operands rounded half to even to 32-bit integers first, b = 0
// fails with division by zero, the result takes the sign of a (-7 Mod 3 = -1).
[[gnu::always_inline]] inline double Mod(double a, double b, Fault& f) noexcept {
    const std::int32_t ia = ToInt32(a, f);
    const std::int32_t ib = ToInt32(b, f);
    if (ib == 0) {
        Fail(f, Fault::DivisionByZero);
        return 0.0;
    }
    // x Mod -1 is 0; answering it here keeps INT32_MIN % -1 from overflowing
    // and lets the rest use the cheaper 32-bit division.
    if (ib == -1) return 0.0;
    return static_cast<double>(ia % ib);
}

// A real result beyond the double range fails with an overflow.
[[gnu::always_inline]] inline double Finite(double x, Fault& f) noexcept {
    if (!std::isfinite(x)) {
        Fail(f, Fault::Overflow);
        return 0.0;
    }
    return x;
}

// a / b: b = 0 fails (0/0 with an overflow, otherwise division by zero).
[[gnu::always_inline]] inline double Div(double a, double b, Fault& f) noexcept {
    if (b == 0.0) {
        Fail(f, a == 0.0 ? Fault::Overflow : Fault::DivisionByZero);
        return 0.0;
    }
    return Finite(a / b, f);
}

// a^b: a negative a works with a whole b and keeps the sign rule of repeated
// multiplication; with a fractional b it fails.
[[gnu::always_inline]] inline double Pow(double a, double b, Fault& f) noexcept {
    if (a < 0.0 && b != std::floor(b)) {
        Fail(f, Fault::InvalidCall);
        return 0.0;
    }
    if (a == 0.0 && b < 0.0) {
        Fail(f, Fault::DivisionByZero);
        return 0.0;
    }
    return Finite(host::maths::pow(a, b), f);
}

[[gnu::always_inline]] inline double Sqrt(double x, Fault& f) noexcept {
    if (x < 0.0) {
        Fail(f, Fault::InvalidCall);
        return 0.0;
    }
    return std::sqrt(x);
}

[[gnu::always_inline]] inline double Ln(double x, Fault& f) noexcept {
    if (!(x > 0.0)) {
        Fail(f, Fault::InvalidCall);
        return 0.0;
    }
    return host::maths::log(x);
}

[[gnu::always_inline]] inline double Exp(double x, Fault& f) noexcept { return Finite(host::maths::exp(x), f); }

// Storing a real into a 16-bit cell: rounds half to even; out of range fails and
// writes nothing. Returns whether the store happened.
[[gnu::always_inline]] inline bool Store16(double value, std::int16_t& cell, Fault& f) noexcept {
    if (f != Fault::None) return false;  // the procedure was already abandoned
    const std::int16_t v = ToInt16(value, f);
    if (f != Fault::None) return false;
    cell = v;
    return true;
}

// A value said to be single precision is rounded to single when it is stored.
inline double Single(double x) noexcept { return static_cast<double>(static_cast<float>(x)); }

// A number shown as text: whole numbers plainly (300, -6); other reals in their
// shortest decimal form of at most 15 significant digits, with a leading zero
// (0.15, -0.9).
std::string NumberText(double x);
// All 17 significant digits, as printf's %.17g in the C locale: reads back exactly.
std::string PreciseNumberText(double x);
// Fixed point with this many decimals, as printf's %.*f in the C locale.
std::string FixedText(double x, int decimals);
// The shortest text that reads back as x, as std::to_chars(x) writes it:
// plain or with an exponent, whichever is shorter (plain on a tie).
std::string ShortestText(double x);
// The same digits always written plainly, as std::to_chars(x, fixed) does.
std::string ShortestFixedText(double x);
// Reads a plain decimal ("-12.5", no exponent) whole, in any locale; false
// when text is not one or is out of range.
bool ReadFixed(std::string_view text, double& value);

// The same three by printf and strtod alone, for a standard library whose
// to_chars and from_chars take no double (the browser's). They give the same
// results; the tests hold them to it.
namespace portable {
std::string ShortestText(double x);
std::string ShortestFixedText(double x);
bool ReadFixed(std::string_view text, double& value);
}  // namespace portable

}  // namespace host
