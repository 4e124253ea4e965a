// One full-HD pattern attempt's cells (HalfW 961, HalfH 541: 521,404 cells),
// one formula row per family, timed on one core. The same source is built
// natively and to WebAssembly, so that bench/web/page_figures.js compares the
// three (native, node, a chromium page) in one run. Prints one line a case:
//   NAME MEDIAN_MS CELLMAX FASTEST_MS
// and the grids' checksum, which must be the same in every build. On a loaded
// machine the fastest repetition is the one the other processes disturbed least.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tests/support/grid_fixture.h"

namespace {

struct Case {
    const char* name;
    double Family, FormulaRoll, RhoRoll, ModulRoll;
};

// Rows chosen to span the families and the cheap and dear ends of each.
constexpr Case kCases[] = {
    {"direct/row0", 1, 0, 0, 0},   {"direct/row12", 1, 12, 0, 0},  {"radial/row0", 2, 0, 0, 0},
    {"radial/row9", 2, 9, 9, 0},   {"polar/row2", 3, 2, 0, 0},     {"polar/row4", 3, 4, 1, 0},
    {"distance/row2", 4, 2, 0, 0}, {"distance/row7", 4, 7, 0, 0},
};

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::uint64_t checksum = 1469598103934665603ull;
    for (const Case& c : kCases) {
        testing_support::RenderRequest request;
        request.width = 1920;
        request.height = 1080;
        auto& f = request.fixed;
        f.Family = c.Family;
        f.FormulaRoll = c.FormulaRoll;
        f.RhoRoll = c.RhoRoll;
        f.ModulRoll = c.ModulRoll;
        f.NCol = 15;
        f.Fa = 0.6;
        f.Fb = 0.35;
        f.Angle = 0.17453292519943295;
        f.RingStep = 12;
        f.FlipX = 0;
        testing_support::PatternAttempt attempt(request);
        attempt.Engine().Opts().twoCores = false;
        std::vector<double> ms;
        for (int i = 0; i < repetitions; ++i) {
            const double start = NowMs();
            attempt.Run();
            ms.push_back(NowMs() - start);
        }
        std::sort(ms.begin(), ms.end());
        for (const std::int16_t cell : attempt.State().grid.Cells())
            checksum = (checksum ^ static_cast<std::uint16_t>(cell)) * 1099511628211ull;
        std::printf("%s %.2f %.0f %.2f\n", c.name, ms[ms.size() / 2], static_cast<double>(attempt.State().CellMax), ms[0]);
    }
    std::printf("checksum %016llx\n", static_cast<unsigned long long>(checksum));
    return 0;
}
