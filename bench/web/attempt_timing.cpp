// One full-HD pattern attempt's cells (HalfW 961, HalfH 541: 521,404 cells),
// one formula row per family, timed on one core. The same source is built
// natively and to WebAssembly, so that bench/web/page_figures.js compares the
// three (native, node, a chromium page) in one run. Prints one line a case:
//   NAME MEDIAN_MS CELLMAX FASTEST_MS FIRST_MS GRID_CHECKSUM
// and the grids' checksum, which must be the same in every build. On a loaded
// machine the fastest repetition is the one the other processes disturbed least.
// Every case runs twice before any is timed, in every build alike: a browser
// compiles a function's optimised code in the background only once it has
// run a while, and a page's first seconds share the cores with its start-up.
// That first attempt's time is printed apart (FIRST_MS).
//   attempt_timing [REPS]          every case
//   attempt_timing REPS NAME       one case (native and page then take turns
//                                  case by case, seconds apart at most)
//   attempt_timing REPS serve      WebAssembly: every case run twice, then
//                                  the runtime stays for time_case(k) calls

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "tests/support/grid_fixture.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#define EXPORTED EMSCRIPTEN_KEEPALIVE
#else
#define EXPORTED
#endif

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

// One attempt of a case, ready to run.
std::unique_ptr<testing_support::PatternAttempt> AttemptOf(const Case& c) {
    testing_support::RenderRequest request;
    request.width = 1920;
    request.height = 1080;
    request.fixed = {.Family = c.Family, .FormulaRoll = c.FormulaRoll, .RhoRoll = c.RhoRoll, .ModulRoll = c.ModulRoll,
                     .NCol = 15, .Fa = 0.6, .Fb = 0.35, .Angle = 0.17453292519943295, .RingStep = 12, .FlipX = 0,
                     .Mirror = {}, .SweepRoll = {}, .ImageKind = {}, .SweepStep = {}};
    auto attempt = std::make_unique<testing_support::PatternAttempt>(request);
    attempt->Engine().Opts().twoCores = false;
    return attempt;
}

double TimedRun(testing_support::PatternAttempt& attempt) {
    const double start = NowMs();
    attempt.Run();
    return NowMs() - start;
}

int repetitions = 5;
std::vector<double> first(std::size(kCases));

// Times case k and prints its line; its grid's cells go on into all.
void Report(std::size_t k, std::uint64_t& all) {
    const auto attempt = AttemptOf(kCases[k]);
    std::vector<double> ms;
    for (int i = 0; i < repetitions; ++i) ms.push_back(TimedRun(*attempt));
    std::sort(ms.begin(), ms.end());
    const auto fold = [](std::uint64_t h, std::int16_t cell) { return (h ^ static_cast<std::uint16_t>(cell)) * 1099511628211ull; };
    std::uint64_t grid = 1469598103934665603ull;
    for (const std::int16_t cell : attempt->State().grid.Cells()) {
        grid = fold(grid, cell);
        all = fold(all, cell);
    }
    std::printf("%s %.2f %.0f %.2f %.2f %016llx\n", kCases[k].name, ms[ms.size() / 2],
                static_cast<double>(attempt->State().CellMax), ms[0], first[k], static_cast<unsigned long long>(grid));
    std::fflush(stdout);
}

}  // namespace

extern "C" EXPORTED void time_case(int k) {
    std::uint64_t all = 0;
    if (k >= 0 && static_cast<std::size_t>(k) < std::size(kCases)) Report(static_cast<std::size_t>(k), all);
}

int main(int argc, char** argv) {
    repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const char* only = argc > 2 ? argv[2] : nullptr;
    const bool serve = only != nullptr && std::strcmp(only, "serve") == 0;
    std::vector<std::size_t> cases;
    for (std::size_t k = 0; k < std::size(kCases); ++k)
        if (only == nullptr || serve || std::strcmp(only, kCases[k].name) == 0) cases.push_back(k);
    if (cases.empty()) {
        std::fprintf(stderr, "no case named %s\n", only);
        return 2;
    }
    // Both untimed passes over every case first: the optimised code the first
    // asked for is compiled in the background, on the core a page's timed
    // attempts would share.
    for (const std::size_t k : cases) first[k] = TimedRun(*AttemptOf(kCases[k]));
    for (const std::size_t k : cases) TimedRun(*AttemptOf(kCases[k]));
    if (serve) {
        std::printf("ready\n");
        std::fflush(stdout);
#if defined(__EMSCRIPTEN__)
        emscripten_exit_with_live_runtime();
#endif
        return 0;
    }

    std::uint64_t checksum = 1469598103934665603ull;
    for (const std::size_t k : cases) Report(k, checksum);
    std::printf("checksum %016llx\n", static_cast<unsigned long long>(checksum));
    return 0;
}
