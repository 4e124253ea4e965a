#include "host/numeric.h"

#include <cstdio>
#include <cstdlib>

namespace host {

std::string NumberText(double x) {
    if (x == 0.0) return "0";  // also for -0
    char buf[64];
    if (x == std::floor(x) && std::fabs(x) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", x);
        return buf;
    }
    // The value as it shows with 15 significant digits, then the shortest text
    // that reads back as that same value.
    std::snprintf(buf, sizeof buf, "%.15g", x);
    const double target = std::strtod(buf, nullptr);
    for (int digits = 1; digits < 15; ++digits) {
        char shorter[64];
        std::snprintf(shorter, sizeof shorter, "%.*g", digits, x);
        if (std::strtod(shorter, nullptr) == target) return shorter;
    }
    return buf;
}

}  // namespace host
