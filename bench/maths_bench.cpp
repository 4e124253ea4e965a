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

template <double (*F)(double)>
void Call(benchmark::State& state, double from, double to) {
    const std::vector<double> xs = Arguments(from, to);
    double sum = 0;
    for (auto _ : state)
        for (const double x : xs) sum += F(x);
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
double SharedPow(double x) { return host::maths::pow(x, 1.7); }

}  // namespace

BENCHMARK_CAPTURE(Call<LibSin>, sin/library, -2e4, 2e4);
BENCHMARK_CAPTURE(Call<host::maths::sin>, sin/shared, -2e4, 2e4);
BENCHMARK_CAPTURE(Call<LibCos>, cos/library, -2e4, 2e4);
BENCHMARK_CAPTURE(Call<host::maths::cos>, cos/shared, -2e4, 2e4);
BENCHMARK_CAPTURE(Call<LibTan>, tan/library, -2e3, 2e3);
BENCHMARK_CAPTURE(Call<host::maths::tan>, tan/shared, -2e3, 2e3);
BENCHMARK_CAPTURE(Call<LibAtan>, atan/library, -50, 50);
BENCHMARK_CAPTURE(Call<host::maths::atan>, atan/shared, -50, 50);
BENCHMARK_CAPTURE(Call<LibExp>, exp/library, -30, 30);
BENCHMARK_CAPTURE(Call<host::maths::exp>, exp/shared, -30, 30);
BENCHMARK_CAPTURE(Call<LibLog>, log/library, 1e-3, 1e6);
BENCHMARK_CAPTURE(Call<host::maths::log>, log/shared, 1e-3, 1e6);
BENCHMARK_CAPTURE(Call<LibPow>, pow/library, 0, 40);
BENCHMARK_CAPTURE(Call<SharedPow>, pow/shared, 0, 40);

BENCHMARK_MAIN();
