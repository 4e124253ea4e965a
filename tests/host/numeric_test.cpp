/*
 * Holds the arithmetic, rounding and number-text helpers to exact results, including the way they
 * fail. Operations report failure through a Fault passed by reference, which keeps the first
 * failure, so each table case starts with a fresh one. Rounding is compared with the standard
 * library over fixed and pseudo-random values, and the portable text forms with to_chars. The
 * pseudo-random inputs come from constant seeds, so a failing value turns up again on the next
 * run.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "host/numeric.h"

using host::Fault;

namespace {

// One row of the operation table. Operations of one argument leave b unused, and expected is
// compared only when no fault is due, except for the 16-bit store.
struct OpCase {
    const char* what;
    double (*op)(double, double, Fault&);
    double a, b;
    double expected;
    Fault fault;
};

// These adapters give every operation the same signature, so that one table can hold them all as
// function pointers.
double ModOp(double a, double b, Fault& f) { return host::Mod(a, b, f); }
double DivOp(double a, double b, Fault& f) { return host::Div(a, b, f); }
double PowOp(double a, double b, Fault& f) { return host::Pow(a, b, f); }
double SqrtOp(double a, double, Fault& f) { return host::Sqrt(a, f); }
double LnOp(double a, double, Fault& f) { return host::Ln(a, f); }
double ExpOp(double a, double, Fault& f) { return host::Exp(a, f); }
double Store16Op(double a, double, Fault& f) {
    std::int16_t cell = 77;
    host::Store16(a, cell, f);
    return cell;  // 77 means the failed store wrote nothing
}

const OpCase kCases[] = {
    {"-7 Mod 3 takes the dividend's sign", ModOp, -7, 3, -1, Fault::None},
    {"7 Mod -3", ModOp, 7, -3, 1, Fault::None},
    {"Mod rounds the dividend half to even", ModOp, 2.5, 10, 2, Fault::None},
    {"Mod rounds 3.5 up to 4", ModOp, 3.5, 10, 4, Fault::None},
    {"Mod rounds the divisor: 27.5 Mod 28 is 28 Mod 28", ModOp, 27.5, 28, 0, Fault::None},
    {"Mod by a divisor rounding to 0 fails", ModOp, 5, 0.4, 0, Fault::DivisionByZero},
    {"Mod of a dividend beyond 32 bits overflows", ModOp, 2147483647.5, 7, 0, Fault::Overflow},
    {"Mod of the largest 32-bit value works", ModOp, 2147483647.0, 10, 7, Fault::None},
    {"Mod of the smallest 32-bit value by -1", ModOp, -2147483648.0, -1, 0, Fault::None},
    {"Mod of NaN overflows", ModOp, std::nan(""), 3, 0, Fault::Overflow},
    {"Mod of -2147483648.5 rounds to the smallest 32-bit value", ModOp, -2147483648.5, 10, -8, Fault::None},
    {"Mod of -2147483648.6 rounds beyond 32 bits and overflows", ModOp, -2147483648.6, 10, 0, Fault::Overflow},
    {"Mod of infinity overflows", ModOp, HUGE_VAL, 3, 0, Fault::Overflow},
    {"Mod by a divisor beyond 32 bits overflows", ModOp, 5, 4294967296.0, 0, Fault::Overflow},
    {"division", DivOp, 1, 4, 0.25, Fault::None},
    {"division by zero", DivOp, 1, 0, 0, Fault::DivisionByZero},
    {"0/0 is an overflow", DivOp, 0, 0, 0, Fault::Overflow},
    {"a quotient beyond the double range overflows", DivOp, 1e308, 1e-308, 0, Fault::Overflow},
    {"negative base, whole exponent keeps the sign", PowOp, -2, 3, -8, Fault::None},
    {"negative base, fractional exponent fails", PowOp, -2, 0.5, 0, Fault::InvalidCall},
    {"0 to a positive power", PowOp, 0, 0.3, 0, Fault::None},
    {"a power beyond the double range overflows", PowOp, 10, 400, 0, Fault::Overflow},
    {"square root", SqrtOp, 2.25, 0, 1.5, Fault::None},
    {"square root of a negative fails", SqrtOp, -1, 0, 0, Fault::InvalidCall},
    {"logarithm of 1", LnOp, 1, 0, 0, Fault::None},
    {"logarithm of 0 fails", LnOp, 0, 0, 0, Fault::InvalidCall},
    {"exponential beyond the double range overflows", ExpOp, 1000, 0, 0, Fault::Overflow},
    {"store rounds 2.5 to 2", Store16Op, 2.5, 0, 2, Fault::None},
    {"store rounds 3.5 to 4", Store16Op, 3.5, 0, 4, Fault::None},
    {"store rounds 0.1 to 0", Store16Op, 0.1, 0, 0, Fault::None},
    {"store of 32767.4 fits", Store16Op, 32767.4, 0, 32767, Fault::None},
    {"store of 32767.5 rounds to 32768 and overflows", Store16Op, 32767.5, 0, 77, Fault::Overflow},
    {"store of -32768.5 rounds to -32768 and fits", Store16Op, -32768.5, 0, -32768, Fault::None},
    {"store of -32769 overflows", Store16Op, -32769, 0, 77, Fault::Overflow},
    {"store of -infinity overflows", Store16Op, -HUGE_VAL, 0, 77, Fault::Overflow},
    {"store of NaN overflows", Store16Op, std::nan(""), 0, 77, Fault::Overflow},
};

TEST(NumericRules, EveryOperationGivesItsValueOrItsFailure) {
    for (const OpCase& c : kCases) {
        Fault f = Fault::None;
        const double got = c.op(c.a, c.b, f);
        EXPECT_EQ(f, c.fault) << c.what;
        // After a fault the returned number is not checked, but a failed store is: its cell must
        // still hold 77.
        if (c.fault == Fault::None || c.op == Store16Op) {
            EXPECT_DOUBLE_EQ(got, c.expected) << c.what;
        }
    }
}

TEST(NumericRules, RoundingIsHalfToEvenAndIntIsFloor) {
    // For -2.5 the two rules part: the even neighbour is -2, the floor is -3. Here -0 and 0
    // compare equal, so the sign of a zero result is left to the next test.
    const struct {
        double x, rounded, floor;
    } cases[] = {{2.5, 2, 2}, {3.5, 4, 3}, {-2.5, -2, -3}, {-0.2, -0, -1}, {3.9, 4, 3}, {0.5, 0, 0}, {1.5, 2, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(host::RoundHalfEven(c.x), c.rounded) << c.x;
        EXPECT_EQ(host::Int(c.x), c.floor) << c.x;
    }
}

TEST(NumericRules, RoundingAgreesWithTheLibrarysRoundToNearestEven) {
    // The half values near 4.5e15 lie just below 2^52, beyond which a double has no fractional
    // part left to round.
    std::vector<double> values = {0.5, -0.5, -0.3, 4503599627370495.5, -4503599627370495.5, 9007199254740993.0,
                                  1e300, -1e300, 2147483647.5, -32768.5};
    // Eighths from -500 to 500 are exact in binary, so every tie in that range is a true tie.
    for (int k = -4000; k <= 4000; ++k) values.push_back(k / 8.0);
    std::uint64_t bits = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < 20000; ++i) {  // scattered magnitudes and signs
        // A xorshift step; the state must not start at zero, or it would stay zero.
        bits ^= bits << 13;
        bits ^= bits >> 7;
        bits ^= bits << 17;
        // The top 53 bits over 2^53 give a fraction in [0, 1), scaled by a power of two from -20
        // to 59, so values run from far below one to far beyond 2^53.
        values.push_back(std::ldexp(static_cast<double>(bits >> 11) / 9007199254740992.0, static_cast<int>(bits % 80) - 20) *
                         ((bits & 1) ? -1 : 1));
    }
    for (double x : values) {
        // nearbyint follows the current rounding mode, which is to nearest even unless a program
        // changes it.
        const double expected = std::nearbyint(x);
        const double got = host::RoundHalfEven(x);
        ASSERT_EQ(got, expected) << x;
        // Equality cannot tell -0 from 0, so the sign is compared separately: -0.3 must round to
        // -0.
        ASSERT_EQ(std::signbit(got), std::signbit(expected)) << x;
    }
    // NaN is unequal even to itself, so it cannot go through the loop above.
    EXPECT_TRUE(std::isnan(host::RoundHalfEven(std::nan(""))));
}

TEST(NumericRules, TheFirstFailureIsKeptAndAFailedProcedureStoresNothingMore) {
    Fault f = Fault::None;
    host::Div(1, 0, f);
    // This would be InvalidCall on its own, but the division's fault is already set and must stay.
    host::Sqrt(-1, f);
    EXPECT_EQ(f, Fault::DivisionByZero);
    std::int16_t cell = 5;
    // The value 1 would fit the cell; the store is refused only because f already carries a fault.
    EXPECT_FALSE(host::Store16(1, cell, f));
    EXPECT_EQ(cell, 5);
}

TEST(NumericRules, SinglePrecisionStoresRound) {
    EXPECT_EQ(host::Single(0.1), static_cast<double>(0.1f));
    // 0.1 has no exact binary form, so its single and double approximations differ.
    EXPECT_NE(host::Single(0.1), 0.1);
}

// The longest expected text, 87.7914951989026, has fifteen significant digits, few enough to hide
// the error in 3 * 0.05.
TEST(NumberText, WholeNumbersPlainlyRealsShortestWithLeadingZero) {
    const struct {
        double x;
        const char* text;
    } cases[] = {
        {300, "300"}, {-6, "-6"}, {0, "0"}, {-0.0, "0"},
        {3 * 0.05, "0.15"},  // 0.15000000000000002 shows without the product's error
        {-18 * 0.05, "-0.9"}, {45 * 0.01, "0.45"}, {0.1, "0.1"}, {1.2, "1.2"},
        {1000 * std::pow(1.5, -6), "87.7914951989026"}, {11390.625, "11390.625"},
    };
    for (const auto& c : cases) EXPECT_EQ(host::NumberText(c.x), c.text) << c.x;
}

// The browser's standard library writes and reads doubles through the
// portable forms; they must give what to_chars and from_chars give here,
// or a saved picture's parameters would read back as other values.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
TEST(NumberText, PortableFormsAgreeWithToCharsAndFromChars) {
    std::vector<double> values = {0.5, -0.25, 1e21, 1e22, 123456789012345680.0, 1e-7, 5e-324, 0.1, 1.0 / 3,
                                  std::numeric_limits<double>::max(), 100, 1e15, 0.30000001192092896, -7.5e-5};
    std::mt19937_64 bits(7);
    for (int i = 0; i < 3000; ++i) {
        std::uint64_t b = bits();
        double x = 0;
        // Copying raw bits reaches all exponents, subnormals included, but also infinities and
        // NaN, which have no decimal form and are filtered out.
        std::memcpy(&x, &b, sizeof x);
        if (std::isfinite(x)) values.push_back(x);
        values.push_back(static_cast<double>(static_cast<float>(i) / 7.0f));  // widened singles, as parameters are
        // A 53-bit integer scaled by 2^-90 to 2^-11, which gives long fractions of moderate size.
        values.push_back(std::ldexp(static_cast<double>(bits() >> 11), static_cast<int>(bits() % 80) - 90));
    }
    for (const double x : values) {
        // Fixed notation is long: the largest double has 309 digits and 5e-324 takes 326
        // characters.
        char text[400];
        // to_chars writes no terminating null, so the string is built from the returned end
        // pointer. It is a copy, which lets the buffer be used again below.
        const std::string shortest(text, std::to_chars(text, text + sizeof text, x).ptr);
        ASSERT_EQ(host::portable::ShortestText(x), shortest) << x;
        const std::string fixed(text, std::to_chars(text, text + sizeof text, x, std::chars_format::fixed).ptr);
        ASSERT_EQ(host::portable::ShortestFixedText(x), fixed) << x;
        double back = 0;
        ASSERT_TRUE(host::portable::ReadFixed(fixed, back)) << fixed;
        // Exact equality is meant: the shortest text must read back as the very same double.
        ASSERT_EQ(back, x) << fixed;
    }
}
#endif

TEST(NumberText, PortableReadTakesOnlyPlainDecimals) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {{"12.5", true, 12.5}, {"-0.25", true, -0.25}, {"3", true, 3},   {"1e5", false, 0},
                          {"0x10", false, 0},   {"inf", false, 0},      {" 1", false, 0}, {"1 ", false, 0},
                          {"", false, 0},       {"-", false, 0},        {"+1", false, 0}, {"1e999", false, 0}};
    for (const Case& c : cases) {
        // The start value is one that no case expects, so a read that reports success without
        // storing anything is noticed.
        double v = -99;
        EXPECT_EQ(host::portable::ReadFixed(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    double huge = 0;
    // Well formed, but about 1e400, while the largest double is about 1.8e308, so it must be
    // refused rather than read as infinity.
    EXPECT_FALSE(host::portable::ReadFixed(std::string(400, '9'), huge));
}

}  // namespace
