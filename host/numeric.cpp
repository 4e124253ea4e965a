#include "host/numeric.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// libstdc++ converts doubles with to_chars and from_chars; the browser's
// libc++ converts only whole numbers, and its C library always runs in the C
// locale, so printf and strtod serve there.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define HOST_DOUBLE_CHARCONV 1
#else
#define HOST_DOUBLE_CHARCONV 0
#endif

namespace host {

namespace portable {

namespace {

// The digits of the shortest decimal that reads back as x (no sign, no
// trailing zeros) and the power of ten of the first: x = 0.d1d2... * 10^(exp10 + 1).
void ShortestDigits(double x, std::string& digits, int& exp10) {
    char text[64];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision - 1, std::fabs(x));
        if (std::strtod(text, nullptr) == std::fabs(x)) break;
    }
    // text is d[.ddd]e±XX
    const char* e = std::strchr(text, 'e');
    digits.clear();
    for (const char* c = text; c != e; ++c)
        if (*c != '.') digits += *c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    exp10 = std::atoi(e + 1);
}

// x written plainly with those digits.
std::string Plain(const std::string& digits, int exp10, double x) {
    std::string out;
    const int n = static_cast<int>(digits.size());
    if (exp10 + 1 > n) {
        // Whole digits beyond the shortest ones: of all the texts of that
        // length the exact value is the nearest, as to_chars chooses.
        char text[400];
        std::snprintf(text, sizeof text, "%.0f", std::fabs(x));
        return text;
    }
    if (exp10 < 0) {
        out = "0.";
        out.append(static_cast<std::size_t>(-exp10 - 1), '0');
        out += digits;
    } else if (exp10 + 1 == n) {
        out = digits;
    } else {
        out = digits.substr(0, static_cast<std::size_t>(exp10 + 1)) + "." +
              digits.substr(static_cast<std::size_t>(exp10 + 1));
    }
    return out;
}

std::string Scientific(const std::string& digits, int exp10) {
    // Appended in place: GCC 12 at -O3 takes `"." + digits.substr(1)` (an
    // insert at the front of a temporary) for an overlapping copy and warns.
    std::string out = digits.substr(0, 1);
    if (digits.size() > 1) out.append(1, '.').append(digits, 1);
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exp10 < 0 ? '-' : '+', exp10 < 0 ? -exp10 : exp10);
    return out.append(e);
}

std::string Special(double x) {
    if (std::isnan(x)) return std::signbit(x) ? "-nan" : "nan";
    return x < 0 ? "-inf" : "inf";
}

}  // namespace

std::string ShortestText(double x) {
    if (!std::isfinite(x)) return Special(x);
    const std::string sign = std::signbit(x) ? "-" : "";
    if (x == 0) return sign + "0";
    std::string digits;
    int exp10 = 0;
    ShortestDigits(x, digits, exp10);
    const std::string plain = Plain(digits, exp10, x), scientific = Scientific(digits, exp10);
    return sign + (scientific.size() < plain.size() ? scientific : plain);
}

std::string ShortestFixedText(double x) {
    if (!std::isfinite(x)) return Special(x);
    const std::string sign = std::signbit(x) ? "-" : "";
    if (x == 0) return sign + "0";
    std::string digits;
    int exp10 = 0;
    ShortestDigits(x, digits, exp10);
    return sign + Plain(digits, exp10, x);
}

bool ReadFixed(std::string_view text, double& value) {
    // The form first, since strtod also takes exponents, hex, inf and spaces.
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    std::size_t digits = i - start;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fraction = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        digits += i - fraction;
    }
    if (digits == 0 || i != text.size()) return false;
    const std::string copy(text);
    errno = 0;
    const double v = std::strtod(copy.c_str(), nullptr);
    if (errno == ERANGE && std::isinf(v)) return false;
    value = v;
    return true;
}

}  // namespace portable

namespace {

// printf and strtod follow the C locale, which a Qt program takes from the
// environment: with a decimal comma they would write "0,5". These do not.
std::string Text(double x, const char* format, int precision) {
#if HOST_DOUBLE_CHARCONV
    char text[400];
    const std::chars_format f = format[0] == 'f' ? std::chars_format::fixed : std::chars_format::general;
    return {text, std::to_chars(text, text + sizeof text, x, f, precision).ptr};
#else
    char text[400];
    const int n = std::snprintf(text, sizeof text, format[0] == 'f' ? "%.*f" : "%.*g", precision, x);
    return {text, static_cast<std::size_t>(n < 0 ? 0 : n)};
#endif
}

double Value(const std::string& text) {
#if HOST_DOUBLE_CHARCONV
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
#else
    return std::strtod(text.c_str(), nullptr);
#endif
}

}  // namespace

std::string NumberText(double x) {
    if (x == 0.0) return "0";  // also for -0
    if (x == std::floor(x) && std::fabs(x) < 1e15) return Text(x, "fixed", 0);
    // The value as it shows with 15 significant digits, then the shortest text
    // that reads back as that same value.
    const std::string full = Text(x, "general", 15);
    const double target = Value(full);
    for (int digits = 1; digits < 15; ++digits) {
        std::string shorter = Text(x, "general", digits);
        if (Value(shorter) == target) return shorter;
    }
    return full;
}

std::string PreciseNumberText(double x) { return Text(x, "general", 17); }

std::string FixedText(double x, int decimals) { return Text(x, "fixed", decimals); }

#if HOST_DOUBLE_CHARCONV
std::string ShortestText(double x) {
    char text[400];
    return {text, std::to_chars(text, text + sizeof text, x).ptr};
}

std::string ShortestFixedText(double x) {
    char text[400];
    return {text, std::to_chars(text, text + sizeof text, x, std::chars_format::fixed).ptr};
}

bool ReadFixed(std::string_view text, double& value) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    value = v;
    return true;
}
#else
std::string ShortestText(double x) { return portable::ShortestText(x); }
std::string ShortestFixedText(double x) { return portable::ShortestFixedText(x); }
bool ReadFixed(std::string_view text, double& value) { return portable::ReadFixed(text, value); }
#endif

}  // namespace host
