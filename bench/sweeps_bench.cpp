// Painting cost of the nine sweeps at full HD (client 1920 x 1080: HalfW 961,
// HalfH 541), outward or forward with Mirror 0, into the in-memory raster.
// Beside each "sweep" figure runs a "plain" baseline that writes the same
// pixels in the same order straight into an array of 32-bit pixels: integer
// positions, the same mapping and clipping, the colour as Pal(|cell Mod NCol|)
// in plain integer arithmetic, and for the arcs the same trigonometry. The
// "PlotPoint" pair isolates one plot: the 2,085,616 plots of tk1 with a fixed
// colour, through the raster and as plain stores. The pump points run the
// scripted host's empty pump; presenting the painted region is not included.
//
//   ./run bench Sweep        or   build-release/bench/sweeps_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bench/patterned_carpet.h"
#include "carpet/carpet.h"
#include "tests/support/fake_carpet_window.h"
#include "tests/support/scripted_random.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kNCol = bench_support::kPatternColours;

// An engine with a full-HD window, a patterned grid and a palette, in the state
// the cycle leaves before its sweep.
struct Scene {
    testing_support::FakeCarpetWindow window{kWidth, kHeight};
    testing_support::ScriptedRandom random;
    carpet::Carpet engine{window, random};
    carpet::CarpetState& s = engine.State();

    Scene() {
        window.Attach(engine);
        engine.Form_Resize();
        bench_support::PreparePatternedCarpet(engine);
    }

    void Run(int sweep) {
        engine.Opts().forcedSweep = sweep;
        engine.RunSweep();
    }
};

// ---------------------------------------------------------------- baseline

// The same pixels straight into an array: a position (x, y) lands in pixel
// (x + HalfW - 1, HalfH - 1 - y), a fractional y in the nearest row, ties to even.
class Plain {
public:
    explicit Plain(const carpet::CarpetState& s)
        : s_(s),
          hw_(static_cast<int>(s.HalfW)),
          hh_(static_cast<int>(s.HalfH)),
          cx_(hw_ - 1),
          cy_(hh_ - 1),
          pixels_(static_cast<std::size_t>(kWidth) * kHeight, host::ToArgb(0)) {
        for (int k = 0; k < 16; ++k) argb_[k] = host::ToArgb(s.Pal[k]);
    }

    int HalfW() const { return hw_; }
    int HalfH() const { return hh_; }
    long long Plots() const { return plots_; }
    const std::uint32_t* Pixels() const { return pixels_.data(); }

    std::uint32_t Colour(int u, int v) const { return argb_[std::abs(s_.grid.Cell(u, v) % kNCol)]; }

    void Put(int x, int y, std::uint32_t c) { PutRow(x, cy_ - y, c); }
    void PutFractional(int x, double y, std::uint32_t c) {
        PutRow(x, static_cast<int>(std::lrint(cy_ - static_cast<double>(static_cast<float>(y)))), c);
    }
    void Around(int p, int q, std::uint32_t c) {
        Put(p, q, c);
        Put(p, -q, c);
        Put(-p, -q, c);
        Put(-p, q, c);
    }

private:
    void PutRow(int x, int row, std::uint32_t c) {
        ++plots_;
        const unsigned px = static_cast<unsigned>(x + cx_), py = static_cast<unsigned>(row);
        if (px < static_cast<unsigned>(kWidth) && py < static_cast<unsigned>(kHeight)) pixels_[py * kWidth + px] = c;
    }

    const carpet::CarpetState& s_;
    int hw_, hh_, cx_, cy_;
    std::vector<std::uint32_t> pixels_;
    std::uint32_t argb_[16];
    long long plots_ = 0;
};

void PlainLines(Plain& o, bool columns) {
    const int outerTo = columns ? o.HalfW() : o.HalfH(), innerTo = columns ? o.HalfH() : o.HalfW();
    for (int a = 0; a <= outerTo; ++a)
        for (int b = 0; b <= innerTo; ++b) {
            const int x = columns ? a : b, y = columns ? b : a;
            o.Around(x, y, o.Colour(x, y));
        }
}

void PlainPairs(Plain& o, bool columns) {
    const int outerTo = columns ? o.HalfW() : o.HalfH(), innerTo = columns ? o.HalfH() : o.HalfW();
    for (int a = 0; a <= outerTo; ++a)
        for (int b = 0; b <= innerTo; ++b) {
            if (columns) {
                const std::uint32_t c = o.Colour(a, b), partner = o.Colour(o.HalfW() - a, b);
                o.Put(a, b, c), o.Put(a, -b, c), o.Put(a - o.HalfW(), b, partner), o.Put(a - o.HalfW(), -b, partner);
            } else {
                const std::uint32_t c = o.Colour(b, a), partner = o.Colour(b, o.HalfH() - a);
                o.Put(b, a, c), o.Put(-b, a, c), o.Put(b, a - o.HalfH(), partner), o.Put(-b, a - o.HalfH(), partner);
            }
        }
}

// tk5 (inner) and tk6 (outer): the band at fractional rows, then the column.
void PlainOutlines(Plain& o, bool inner) {
    const double hw = o.HalfW(), hh = o.HalfH();
    for (int x = 0; x <= o.HalfW(); ++x) {
        const double y = x * hh / hw, bandH = (x + 1) * hh / hw - y;
        for (int ix = inner ? 0 : x; ix <= (inner ? x : o.HalfW()); ++ix) {
            const double top = std::min(y + bandH, hh);
            for (double by = y; by <= top; by += 1) {
                const std::uint32_t c = o.Colour(ix, static_cast<int>(std::nearbyint(by)));
                o.PutFractional(ix, by, c), o.PutFractional(-ix, by, c);
                o.PutFractional(ix, -by, c), o.PutFractional(-ix, -by, c);
            }
        }
        const int row = static_cast<int>(std::nearbyint(y));
        for (int iy = inner ? 0 : row; iy <= (inner ? row : o.HalfH()); ++iy) o.Around(x, iy, o.Colour(x, iy));
    }
}

// tk7 (ellipses, with the axis point) and tk8 (circles, with the centre and
// the quarter point), outward from the centre.
void PlainArcs(Plain& o, bool circles, double pi) {
    const double hw = o.HalfW(), hh = o.HalfH(), halfMax = std::max(hw, hh);
    const double halfDiag = std::sqrt(hw * hw + hh * hh);
    const double sx = circles ? 1 : hw / halfMax, sy = circles ? 1 : hh / halfMax;
    int arcY = 0;
    const auto point = [&](double ix, double iy) {
        const int x = static_cast<int>(std::nearbyint(ix)), y = static_cast<int>(std::nearbyint(iy));
        if (x > o.HalfW() || y > o.HalfH()) return;
        arcY = y;
        o.Around(x, y, o.Colour(x, y));
    };
    if (circles) o.Put(0, 0, o.Colour(0, 0));
    for (double r = circles ? 1 : 0; r <= 2 * halfDiag; r += 0.5) {
        const double step = 1 / (circles ? r : r + 1);
        for (double a = 0; a <= pi / 2; a += step) point((r * sx) * std::cos(a), (r * sy) * std::sin(a));
        if (circles) {
            point(r * std::cos(pi / 2), r * std::sin(pi / 2));
        } else {
            const std::uint32_t c = o.Colour(0, arcY);
            o.Put(0, arcY, c), o.Put(0, -arcY, c);
        }
    }
}

void PlainDiamond(Plain& o) {
    const int halfMax = std::max(o.HalfW(), o.HalfH());
    for (int x = 0; x <= 2 * halfMax; ++x)
        for (int y = 0; y <= x; ++y)
            if (y < o.HalfW() && x - y < o.HalfH()) {
                const std::uint32_t c = o.Colour(y, x - y);
                o.Put(y, x - y, c), o.Put(y, y - x, c), o.Put(-y, x - y, c), o.Put(-y, y - x, c);
            }
}

void RunPlain(Plain& o, int sweep, double pi) {
    switch (sweep) {
        case 1: PlainLines(o, true); break;
        case 2: PlainLines(o, false); break;
        case 3: PlainPairs(o, true); break;
        case 4: PlainPairs(o, false); break;
        case 5: PlainOutlines(o, true); break;
        case 6: PlainOutlines(o, false); break;
        case 7: PlainArcs(o, false, pi); break;
        case 8: PlainArcs(o, true, pi); break;
        default: PlainDiamond(o); break;
    }
}

// ---------------------------------------------------------------- figures

void SetPlotCounters(benchmark::State& state, long long plots) {
    state.counters["plots"] = static_cast<double>(plots);
    state.counters["per_plot"] = benchmark::Counter(static_cast<double>(plots),
                                                    benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

long long PlotsOf(int sweep) {
    Scene scene;
    Plain plain(scene.s);
    RunPlain(plain, sweep, scene.s.Pi);
    return plain.Plots();
}

void Sweep(benchmark::State& state) {
    const int sweep = static_cast<int>(state.range(0));
    Scene scene;
    for (auto _ : state) {
        scene.Run(sweep);
        benchmark::DoNotOptimize(scene.window.Surface().Pixels());
    }
    SetPlotCounters(state, PlotsOf(sweep));
}

// tk7 and tk8 computing every arc point, as before radii that paint nothing
// were passed over: the figure the skip is measured against, in the same run.
void SweepEveryArcPoint(benchmark::State& state) {
    const int sweep = static_cast<int>(state.range(0));
    Scene scene;
    scene.engine.Opts().arcSkip = false;
    for (auto _ : state) {
        scene.Run(sweep);
        benchmark::DoNotOptimize(scene.window.Surface().Pixels());
    }
    SetPlotCounters(state, PlotsOf(sweep));
}

void SweepPlain(benchmark::State& state) {
    const int sweep = static_cast<int>(state.range(0));
    Scene scene;
    Plain plain(scene.s);
    // The baseline must paint exactly the sweep's picture.
    RunPlain(plain, sweep, scene.s.Pi);
    scene.Run(sweep);
    if (!std::equal(plain.Pixels(), plain.Pixels() + kWidth * kHeight, scene.window.Surface().Pixels())) {
        state.SkipWithError("the baseline paints other pixels than the sweep");
        return;
    }
    for (auto _ : state) {
        RunPlain(plain, sweep, scene.s.Pi);
        benchmark::DoNotOptimize(plain.Pixels());
    }
    SetPlotCounters(state, PlotsOf(sweep));
}

// One PlotPoint: tk1's plots in a fixed colour.
void SweepPlotPoint(benchmark::State& state) {
    Scene scene;
    host::Raster& r = scene.window.Surface();
    const int hw = static_cast<int>(scene.s.HalfW), hh = static_cast<int>(scene.s.HalfH);
    const host::Colour c = host::ColourRgb(200, 100, 50);
    for (auto _ : state) {
        for (int x = 0; x <= hw; ++x)
            for (int y = 0; y <= hh; ++y) {
                const float fx = static_cast<float>(x), fy = static_cast<float>(y);
                r.PlotPoint(fx, fy, c), r.PlotPoint(fx, -fy, c), r.PlotPoint(-fx, -fy, c), r.PlotPoint(-fx, fy, c);
            }
        benchmark::DoNotOptimize(r.Pixels());
    }
    SetPlotCounters(state, 4LL * (hw + 1) * (hh + 1));
}

void SweepPlainStore(benchmark::State& state) {
    Scene scene;
    Plain plain(scene.s);
    const std::uint32_t c = host::ToArgb(host::ColourRgb(200, 100, 50));
    for (auto _ : state) {
        for (int x = 0; x <= plain.HalfW(); ++x)
            for (int y = 0; y <= plain.HalfH(); ++y) plain.Around(x, y, c);
        benchmark::DoNotOptimize(plain.Pixels());
    }
    SetPlotCounters(state, 4LL * (plain.HalfW() + 1) * (plain.HalfH() + 1));
}

void NineSweeps(benchmark::internal::Benchmark* b) {
    b->ArgName("tk")->DenseRange(1, 9)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(Sweep)->Apply(NineSweeps);
BENCHMARK(SweepPlain)->Apply(NineSweeps);
BENCHMARK(SweepEveryArcPoint)
    ->ArgName("tk")
    ->DenseRange(7, 8)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(SweepPlotPoint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(SweepPlainStore)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
