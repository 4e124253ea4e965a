#include "host/numeric.h"

#include <charconv>
#include <cmath>

namespace host {

namespace {

// printf and strtod follow the C locale, which a Qt program takes from the
// environment: with a decimal comma they would write "0,5". These do not.
std::string Text(double x, std::chars_format format, int precision) {
    char text[400];
    return {text, std::to_chars(text, text + sizeof text, x, format, precision).ptr};
}

double Value(const std::string& text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

std::string NumberText(double x) {
    if (x == 0.0) return "0";  // also for -0
    if (x == std::floor(x) && std::fabs(x) < 1e15) return Text(x, std::chars_format::fixed, 0);
    // The value as it shows with 15 significant digits, then the shortest text
    // that reads back as that same value.
    const std::string full = Text(x, std::chars_format::general, 15);
    const double target = Value(full);
    for (int digits = 1; digits < 15; ++digits) {
        std::string shorter = Text(x, std::chars_format::general, digits);
        if (Value(shorter) == target) return shorter;
    }
    return full;
}

std::string PreciseNumberText(double x) { return Text(x, std::chars_format::general, 17); }

std::string FixedText(double x, int decimals) { return Text(x, std::chars_format::fixed, decimals); }

}  // namespace host
