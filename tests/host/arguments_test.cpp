/*
 * Checks the strict parsing of numbers and sizes given as text. A parser takes the whole string in
 * one plain spelling, with no blanks, plus signs or surplus leading zeros in decimal numbers, and
 * hands the value back through a reference. Whole and Size tell bad spelling from a well-formed
 * value beyond its limits; Decimal and Hex just accept or refuse.
 */
#include "host/arguments.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using host::args::Status;

// Spelling is judged before range: "-1" with a lower bound of 0 is malformed, not out of range,
// while digits too many for a long long still count as a number. The smallest value is written as
// a subtraction because its digits alone do not fit the type.
TEST(Arguments, WholeNumbersInTheirOnePlainForm) {
    const struct {
        const char* text;
        long long lo, hi;
        Status status;
        long long value;
    } cases[] = {
        {"0", 0, 10, Status::Ok, 0},
        {"10", 0, 10, Status::Ok, 10},
        {"-18", -18, 18, Status::Ok, -18},
        {"9223372036854775807", 0, 9223372036854775807LL, Status::Ok, 9223372036854775807LL},
        {"-9223372036854775808", -9223372036854775807LL - 1, 0, Status::Ok, -9223372036854775807LL - 1},
        {"11", 0, 10, Status::OutOfRange, 0},
        {"-19", -18, 18, Status::OutOfRange, 0},
        {"9223372036854775808", 0, 9223372036854775807LL, Status::OutOfRange, 0},
        {"-1", 0, 10, Status::Malformed, 0},  // no sign where no negative value is valid
        {"-0", -5, 5, Status::Malformed, 0},
        {"+1", -5, 5, Status::Malformed, 0},
        {"01", 0, 10, Status::Malformed, 0},
        {"-01", -5, 5, Status::Malformed, 0},
        {"", 0, 10, Status::Malformed, 0},
        {"-", -5, 5, Status::Malformed, 0},
        {" 1", 0, 10, Status::Malformed, 0},
        {"1 ", 0, 10, Status::Malformed, 0},
        {"1.0", 0, 10, Status::Malformed, 0},
        {"1e1", 0, 100, Status::Malformed, 0},
        {"0x1", 0, 100, Status::Malformed, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        long long v = -12345;
        EXPECT_EQ(host::args::Whole(c.text, c.lo, c.hi, v), c.status);
        EXPECT_EQ(v, c.status == Status::Ok ? c.value : -12345) << "a refused number leaves the value alone";
    }
}

// The comparison is exact, so a result one rounding step away from the compiler's own literal
// fails.
TEST(Arguments, DecimalsAreTheNearestDoubleOfAPlainDecimal) {
    for (const auto& [text, value] : {std::pair<const char*, double>{"0", 0.0}, {"0.1", 0.1}, {"-0.25", -0.25},
                                      {"1.5", 1.5}, {"119.99", 119.99}, {"0.08726646259971647", 0.08726646259971647},
                                      {"0.000000000000000000001", 1e-21}}) {
        double v = 0;
        EXPECT_TRUE(host::args::Decimal(text, v)) << text;
        EXPECT_EQ(v, value) << text;
    }
    for (const char* bad : {"", ".5", "1.", "-0", "-0.0", "+1", "01.5", "1e1", "1E1", "0x1p3", "inf", "nan", "-inf",
                            " 1", "1 ", "1,5", "1..5", "-", "--1", "1.5.5"}) {
        double v = 7;
        EXPECT_FALSE(host::args::Decimal(bad, v)) << bad;
        EXPECT_EQ(v, 7);
    }
}

TEST(Arguments, HexadecimalHasExactlyItsDigits) {
    unsigned long v = 0;
    EXPECT_TRUE(host::args::Hex("a0B1c2", 6, v));
    EXPECT_EQ(v, 0xA0B1C2u);
    // Several of these are six characters long, so counting the length is not enough: signs,
    // blanks and 0x must be refused as well.
    for (const char* bad : {"00001", "0000001", "-00001", "+00001", " 00001", "0x0001", "00000g", ""})
        EXPECT_FALSE(host::args::Hex(bad, 6, v)) << bad;
}

// The pixel limit admits exactly 10000 x 10000. At the widest side, 16384 x 6103 = 99,991,552
// fits, and one more row gives 100,007,936, which does not.
TEST(Arguments, SizesAreLimitedBySideAndByPixels) {
    int w = 0, h = 0;
    EXPECT_EQ(host::args::Size("16384x6103", w, h), Status::Ok);
    EXPECT_EQ(w, 16384);
    EXPECT_EQ(h, 6103);
    EXPECT_EQ(host::args::Size("10000x10000", w, h), Status::Ok);
    EXPECT_EQ(host::args::Size("16384x6104", w, h), Status::OutOfRange);
    EXPECT_EQ(host::args::Size("16385x1", w, h), Status::OutOfRange);
    EXPECT_EQ(host::args::Size("99999999999999999999x1", w, h), Status::OutOfRange);
    // Read as width 0 and height 10, not as a hexadecimal number.
    EXPECT_EQ(host::args::Size("0x10", w, h), Status::OutOfRange);
    for (const char* bad : {"10", "10x", "x10", "10x10x10", "10X10", "+10x10", "10x-10", " 10x10", "1e2x1e2"})
        EXPECT_EQ(host::args::Size(bad, w, h), Status::Malformed) << bad;
    EXPECT_TRUE(host::args::SizeAllowed(1, 1));
    // 40000 x 2500 is exactly the allowed 100,000,000 pixels, so only the side limit can refuse
    // it.
    EXPECT_FALSE(host::args::SizeAllowed(2500LL * 16, 2500));
    EXPECT_FALSE(host::args::SizeAllowed(0, 5));
}

}  // namespace
