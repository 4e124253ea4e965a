// The maths functions the engines call, the C library's against the one
// implementation every build now shares (host/maths.h), on arguments of the
// ranges the formulas give them: what the change of library costs per call.
//
//   ./run bench maths        or   build-release/bench/maths_bench

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "host/maths.h"

namespace {

std::vector<double> Arguments(double from, double to) {
    std::mt19937_64 random(7);
    std::vector<double> xs(4096);
    for (double& x : xs) x = from + (to - from) * (static_cast<double>(random() >> 11) * 0x1p-53);
    return xs;
}

// Both sides through a pointer, so that each pays the same for the call.
void Call(benchmark::State& state, double (*f)(double), double from, double to) {
    const std::vector<double> xs = Arguments(from, to);
    double sum = 0;
    for (auto _ : state)
        for (const double x : xs) sum += f(x);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * xs.size()));
}

double LibSin(double x) { return std::sin(x); }
double LibCos(double x) { return std::cos(x); }
double LibTan(double x) { return std::tan(x); }
double LibAtan(double x) { return std::atan(x); }
double LibExp(double x) { return std::exp(x); }
double LibLog(double x) { return std::log(x); }
double LibPow(double x) { return std::pow(x, 1.7); }
double SharedSin(double x) { return host::maths::sin(x); }
double SharedCos(double x) { return host::maths::cos(x); }
double SharedTan(double x) { return host::maths::tan(x); }
double SharedAtan(double x) { return host::maths::atan(x); }
double SharedExp(double x) { return host::maths::exp(x); }
double SharedLog(double x) { return host::maths::log(x); }
double SharedPow(double x) { return host::maths::pow(x, 1.7); }

}  // namespace

BENCHMARK_CAPTURE(Call, sin/library, LibSin, -2e4, 2e4);
BENCHMARK_CAPTURE(Call, sin/shared, SharedSin, -2e4, 2e4);
BENCHMARK_CAPTURE(Call, cos/library, LibCos, -2e4, 2e4);
BENCHMARK_CAPTURE(Call, cos/shared, SharedCos, -2e4, 2e4);
BENCHMARK_CAPTURE(Call, tan/library, LibTan, -2e3, 2e3);
BENCHMARK_CAPTURE(Call, tan/shared, SharedTan, -2e3, 2e3);
BENCHMARK_CAPTURE(Call, atan/library, LibAtan, -50, 50);
BENCHMARK_CAPTURE(Call, atan/shared, SharedAtan, -50, 50);
BENCHMARK_CAPTURE(Call, exp/library, LibExp, -30, 30);
BENCHMARK_CAPTURE(Call, exp/shared, SharedExp, -30, 30);
BENCHMARK_CAPTURE(Call, log/library, LibLog, 1e-3, 1e6);
BENCHMARK_CAPTURE(Call, log/shared, SharedLog, 1e-3, 1e6);
BENCHMARK_CAPTURE(Call, pow/library, LibPow, 0, 40);
BENCHMARK_CAPTURE(Call, pow/shared, SharedPow, 0, 40);

BENCHMARK_MAIN();
