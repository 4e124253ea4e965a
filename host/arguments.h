#pragma once
// Numbers on the render tools' command lines, read one way by both tools and
// both windows' options. Only the plain form is a number: decimal digits, no
// spaces, no '+', no leading zeros ("0" itself is fine), a '-' only where a
// negative value is valid, no exponent, hex prefix, inf or nan. A typo then
// fails at once instead of making some other picture.

#include <string>
#include <string_view>

namespace host::args {

enum class Status { Ok, Malformed, OutOfRange };

// A whole number lo..hi: -?(0|[1-9][0-9]*), never "-0". A '-' is malformed
// when lo is not negative.
Status Whole(std::string_view text, long long lo, long long hi, long long& value);
Status Whole(std::string_view text, int lo, int hi, int& value);

// A real in plain decimal notation: a whole number as above, then an optional
// '.' and at least one digit ("1.5", "0.05", "-0.25"; not ".5", "1.", "-0.0").
// The nearest double; range checks are the caller's.
bool Decimal(std::string_view text, double& value);

// Exactly `digits` hexadecimal digits (either case), nothing else.
bool Hex(std::string_view text, int digits, unsigned long& value);

// The largest picture either tool makes, after any scaling: the side of a
// raster's rows is at most kMaxSide pixels and the whole at most kMaxPixels.
// Chosen from measured memory and time per pixel (see the README).
inline constexpr long long kMaxSide = 16384;
inline constexpr long long kMaxPixels = 100'000'000;

// "WxH" with whole numbers of at least 1 (no sign). Malformed when it is not
// that form, OutOfRange when a side or the whole is beyond the limits above.
Status Size(std::string_view text, int& width, int& height);
// Whether a picture of w x h pixels is within the limits.
bool SizeAllowed(long long width, long long height);
// "WxH with whole numbers 1..16384, at most 100000000 pixels"
std::string SizeRule();
// A seed: "a whole number 0..4294967295".
inline constexpr long long kMaxSeed = 4294967295LL;
std::string SeedRule();

// How the tools and the pages say that a value breaks its rule:
// "NAME: 'VALUE' is not RULE" (a tool names "--seed", an address "seed").
std::string NotValid(std::string_view name, std::string_view value, std::string_view rule);

}  // namespace host::args
