/*
 * Checks the form of a number's text before converting it, because std::from_chars alone would
 * accept leading zeros or stop quietly at trailing characters. Whole and Decimal both measure
 * their leading digits with WholeDigits, and Size reads each side through Whole before it tests
 * the area. The output parameters are written only on success, so a caller's default survives a
 * refused text.
 */
#include "host/arguments.h"

#include <charconv>
#include <cmath>

#include "host/numeric.h"

namespace host::args {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the digits of a plain whole number at the start of `text` (0
// when there is none): "0", or a non-zero digit and any digits after it.
std::size_t WholeDigits(std::string_view text) {
    if (text.empty() || !IsDigit(text[0])) return 0;
    // "012" gives 1, not 3; the callers see that characters are left over and refuse it.
    if (text[0] == '0') return 1;
    std::size_t n = 1;
    while (n < text.size() && IsDigit(text[n])) ++n;
    return n;
}

}  // namespace

Status Whole(std::string_view text, long long lo, long long hi, long long& value) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    // The empty test is needed for "" and "-", where 0 digits equals a size of 0.
    if (WholeDigits(digits) != digits.size() || digits.empty()) return Status::Malformed;
    // Form comes before range: with lo = 0, "-5" is Malformed, not OutOfRange.
    if (negative && (lo >= 0 || digits == "0")) return Status::Malformed;
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The form is already known to be good, so a number too long even for long long counts as out
    // of range, not as a typo.
    if (ec == std::errc::result_out_of_range) return Status::OutOfRange;
    if (ec != std::errc() || end != text.data() + text.size()) return Status::Malformed;
    if (v < lo || v > hi) return Status::OutOfRange;
    value = v;
    return Status::Ok;
}

Status Whole(std::string_view text, int lo, int hi, int& value) {
    long long v = 0;
    const Status s = Whole(text, static_cast<long long>(lo), static_cast<long long>(hi), v);
    // The narrowing loses nothing, since v lies between two int bounds.
    if (s == Status::Ok) value = static_cast<int>(v);
    return s;
}

bool Decimal(std::string_view text, double& value) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view number = negative ? text.substr(1) : text;
    const std::size_t whole = WholeDigits(number);
    if (whole == 0) return false;
    std::size_t n = whole;
    if (n < number.size()) {
        if (number[n] != '.') return false;
        const std::size_t fraction = ++n;
        while (n < number.size() && IsDigit(number[n])) ++n;
        // Refuses "1.", with no digit after the point, and "1.5x", with something after the
        // digits.
        if (n == fraction || n != number.size()) return false;
    }
    double v = 0;
    if (!host::ReadFixed(text, v) || !std::isfinite(v)) return false;
    if (negative && v == 0) return false;  // "-0.0": no negative zero
    value = v;
    return true;
}

bool Hex(std::string_view text, int digits, unsigned long& value) {
    if (digits <= 0 || text.size() != static_cast<std::size_t>(digits)) return false;
    for (const char c : text)
        if (!IsDigit(c) && !((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    unsigned long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 16);
    // Still fails when the digits are valid but their value does not fit unsigned long.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    value = v;
    return true;
}

bool SizeAllowed(long long width, long long height) {
    // The sides are tested first, so the product is at most 16384 * 16384 = 268435456 and cannot
    // overflow. That square is itself refused by its area, while 16384 x 6103 = 99991552 passes.
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

Status Size(std::string_view text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return Status::Malformed;
    long long w = 0, h = 0;
    const Status sw = Whole(text.substr(0, x), 1, kMaxSide, w);
    const Status sh = Whole(text.substr(x + 1), 1, kMaxSide, h);
    // Both sides are read before either is judged, so "99999xabc" is Malformed although its width
    // is also out of range. A second 'x' stays in the height's text and makes that Malformed.
    if (sw == Status::Malformed || sh == Status::Malformed) return Status::Malformed;
    if (sw == Status::OutOfRange || sh == Status::OutOfRange || !SizeAllowed(w, h)) return Status::OutOfRange;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return Status::Ok;
}

std::string SizeRule() {
    return "WxH with whole numbers 1.." + std::to_string(kMaxSide) + ", at most " + std::to_string(kMaxPixels) +
           " pixels";
}

std::string SeedRule() { return "a whole number 0.." + std::to_string(kMaxSeed); }

std::string NotValid(std::string_view name, std::string_view value, std::string_view rule) {
    return std::string(name) + ": '" + std::string(value) + "' is not " + std::string(rule);
}

}  // namespace host::args
