// The cell computation of one full-HD pattern attempt (HalfW 961, HalfH 541:
// 521,404 cells), formula row by formula row. Beside each "rules" figure runs
// a "plain" baseline: the same formula, the same loop and the same final
// reduction in plain double arithmetic, without the numeric rules (no half-even
// rounding, no range checks, no fault status: a remainder is a - b trunc(a/b)
// and a store is a plain conversion). The ratio of the two is the price of
// the rules.
//
//   ./run bench cells        or   build-release/bench/cells_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/grid_fixture.h"

namespace {

// Registers a list of named timings and hands them to Google Benchmark. Pair turns one Setup into
// three of them: the engine on one core, the engine on two, and RunPlain with a formula from the
// templates here. The choice of formula travels twice, as numbers in the Setup for the engine and
// as template arguments for the plain loop, so both must name the same row and shape. In the plain
// loop PlainModul gives each cell its modulus, the formula uses it, and the result is stored and
// reduced. RegisterAll has to run before the benchmarks are started in main.
constexpr int kWidth = 1920, kHeight = 1080;  // HalfW 961, HalfH 541

// Filled by position throughout, so the order of the fields matters: Setup{2, 7, 4} means Family
// 2, FormulaRoll 7, RhoRoll 4, and the rest keep their defaults. The whole numbers given in braces
// must be constants, since a run-time int would not convert to double there.
struct Setup {
    double Family = 1, FormulaRoll = 0, RhoRoll = 0, ModulRoll = 0, NCol = 15, Fa = 0.6, Fb = 0.35;
    double Angle = 0.17453292519943295, RingStep = 12, FlipX = 0;
};

// ---------------------------------------------------------------- rules

testing_support::RenderRequest Request(const Setup& p) {
    testing_support::RenderRequest request;
    request.width = kWidth;
    request.height = kHeight;
    // A reference, so that the assignments below land in the request that is returned; a copy
    // would lose them.
    auto& f = request.fixed;
    f.Family = p.Family;
    f.FormulaRoll = p.FormulaRoll;
    f.RhoRoll = p.RhoRoll;
    f.ModulRoll = p.ModulRoll;
    f.NCol = p.NCol;
    f.Fa = p.Fa;
    f.Fb = p.Fb;
    f.Angle = p.Angle;
    f.RingStep = p.RingStep;
    f.FlipX = p.FlipX;
    return request;
}

// Times attempt.Run() alone: the request, the attempt and the core setting are made once, before
// the loop. The counters are read after the loop.
void RunAttempts(benchmark::State& state, Setup p, bool twoCores) {
    const testing_support::RenderRequest request = Request(p);
    testing_support::PatternAttempt attempt(request);
    attempt.Engine().Opts().twoCores = twoCores;
    for (auto _ : state) {
        attempt.Run();
        benchmark::DoNotOptimize(attempt.State().grid.Cells().data());
    }
    // Both edges of the quadrant count, hence the + 1: 962 columns by 542 rows.
    const double cells = (attempt.State().HalfW + 1) * (attempt.State().HalfH + 1);
    state.counters["faults"] = attempt.Faults();
    state.counters["cellmax"] = attempt.State().CellMax;
    // The rate counter is cells times iterations over the measured time, and kInvert turns it into
    // seconds per cell. The console adds the unit prefix: 521,404 cells in 5.2 ms show as about
    // 10n.
    state.counters["ns/cell"] =
        benchmark::Counter(cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The price of the rules is measured on one core, like its baseline.
void RunRules(benchmark::State& state, Setup p) { RunAttempts(state, p, false); }

// The engine shares an attempt's rows out over two cores; the tests check
// that the grid, the beeps and CellMax are those of one core.
void RunSplit(benchmark::State& state, Setup p) { RunAttempts(state, p, true); }

// ---------------------------------------------------------------- plain baseline

struct P {
    double NCol, Fa, Fb, HalfW, HalfH, Angle, RingStep;
};

// The result takes the sign of a, whatever the sign of b: PMod(-7.5, 2) is -7.5 + 6 = -1.5, and
// PMod(20, -12) is 20 - 12 = 8. With b = 0 it is NaN.
inline double PMod(double a, double b) { return a - b * std::trunc(a / b); }
// When the values are equal or one is NaN the comparison is false and a is returned, so the order
// of the arguments matters: PMin(32767, NaN) gives 32767. PMax behaves the same way.
inline double PMin(double a, double b) { return b < a ? b : a; }
inline double PMax(double a, double b) { return b > a ? b : a; }

// The modulus of one cell, always a whole number other than 0. M is 0 to 6 and is settled at
// compile time, so the inner loop carries no branch for it. The result may be negative: shape 1 at
// X = 961, Y = 0 gives about -11.6, floored to -12.
template <int M>
inline double PlainModul(const P& p, double X, double Y) {
    const double Fa = p.Fa, Fb = p.Fb, NCol = p.NCol;
    double V;
    if constexpr (M == 0) V = NCol;
    if constexpr (M == 1) V = (1 - Fa * X / 325) * (1 - Fb * Y / 485) * NCol;
    if constexpr (M == 2) V = NCol * (X + 1) / (Y + 1);
    if constexpr (M == 3) V = NCol * (Y + 1) / (X + 1);
    if constexpr (M == 4) V = NCol * (1 + X * Y) / (Fa * X * X + Fb * Y * Y + 1);
    // Both factors of the divisor stay at 1 or more while X is at most HalfW and Fa and Fb are not
    // negative. At X = Y = 0 with the default Setup this is 15 * 190.35 / 577.6 = 4.94, so the
    // modulus is 4.
    if constexpr (M == 5)
        V = NCol * ((Fa * X + 1) * (1 + Fb * (p.HalfH - Y))) / ((Fb * Y + 1) * (1 + Fa * (p.HalfW - X)));
    if constexpr (M == 6) {
        // The remainder follows the sign of the difference: X = 0, Y = 10 gives -35, and -35 by 15
        // leaves -5.
        V = PMod((Fa * X * X - Fb * Y * Y) / (Fa * X * Y + 1), NCol);
        if (V == 0) V = 1;
    }
    const double m = std::floor(V);
    // Keeps the formulas from dividing by zero. Shape 2 at X = 0, Y = 541 gives 15 / 542, which
    // floors to 0 and becomes 1.
    return m == 0 ? 1 : m;
}

// One direct row for one cell. The result may be fractional or negative; RunPlain cuts off the
// fraction when it stores it and removes the sign afterwards.
template <int S>
inline double PlainDirect(const P& p, double X, double Y, double ModV) {
    using std::cos, std::fabs, std::sin, std::tan;
    const double Fa = p.Fa, Fb = p.Fb, NCol = p.NCol;
    // The two limits keep the value within what a 16-bit cell holds. At X = Y = 0 with ModV 15 it
    // is 0.5 * 1 * 15 = 7.5, which is stored as 7.
    if constexpr (S == 0) return PMin(32767, PMax(0.1, 0.5 * (1 + sin(Fa * X + Fb * Y)) * ModV));
    if constexpr (S == 1) return PMod(fabs(tan(Fa * X + Fb * Y)), ModV);
    if constexpr (S == 2) return PMod(fabs(tan(0.1 * Fa * X * X + 0.1 * Fb * Y * Y)), ModV);
    if constexpr (S == 3) return 0.5 * (1 + sin(0.1 * Fa * X * X + 0.1 * Fb * Y * Y)) * ModV;
    if constexpr (S == 4)
        return PMin(32767, 0.5 * (1 + sin(0.01 * Fa * X * Y + 10000 / (Fb * (X + 1) * (Y + 1)))) * ModV);
    if constexpr (S == 5) return PMin(32767, 0.5 * (1 + sin(2500 * (Fa * Y / (X + 1) + Fb * X / (Y + 1)))) * ModV);
    if constexpr (S == 6) return PMod(fabs(750 * std::atan(Fa * X / (Y + 1) + Fb * Y / (X + 1))), ModV);
    if constexpr (S == 7) return PMin(32767, 0.5 * (1 + sin(Fa * X) * sin(Fb * Y)) * ModV);
    // The bases are never negative, since X and Y start at 0; a negative base with a fractional
    // exponent would give NaN.
    if constexpr (S == 8) return PMod(1000 * tan(std::pow(X / (Y + 1), Fa) + std::pow(Y / (X + 1), Fb)), ModV);
    if constexpr (S == 9) return PMin(32767, 0.5 * (sin(Fa * (X + Y)) + std::pow(cos(Fb * Y * X), 2)) * ModV);
    if constexpr (S == 10)
        return PMod(fabs(sin(tan((Fa * X + 1) * (1 + Fb * Y + Fa * Fb * X)))) * NCol * (X + Y) / 560, ModV);
    if constexpr (S == 11) return PMod(0.005 * (Fb * Y * Y + Fa * Fb * X * X * Y), ModV);
    if constexpr (S == 12) return PMod((Fb * X + Fa * Y) * (Fa * X - Fb * Y), ModV);
    if constexpr (S == 13) return PMod(0.001 * X * (Fb * X + Fa * Y) * (Fa * X - Fb * Y), ModV);
    // The inner remainder keeps the exponent below NCol. Without it X = 0, Y = 541 would ask for
    // exp(102438), far beyond the range of a double.
    if constexpr (S == 14)
        return PMod(1000 * std::atan(Fa * (X + 1) * std::exp(PMod(Fb * Y * Y / (Fa * X + 1), NCol))), ModV);
    if constexpr (S == 15) return PMod(0.1 * (Fa * X * sin(Fb * Y) + Fb * Y * cos(Fa * X)), ModV);
    if constexpr (S == 16) return PMod(0.02 * (sin(Fa * X + Fb * Y) * X - cos(Fb * X - Fa * Y) * Y), ModV);
    if constexpr (S == 17)
        return PMod(0.1 * ((Fa * X + Fb * Y) * sin(Fb * Y) - (Fb * X - Fa * Y) * cos(Fa * X)), ModV);
    if constexpr (S == 18) return (1 + Fa * Fb * 10) * (sin(Fa * 3200 / (X + 1)) - cos(Fb * 2400 / (Y + 1))) * NCol;
    // The + 1 keeps both inner divisors above zero on the axes. X = 20, Y = 10 gives 20 mod 4.5 =
    // 2 and 10 mod 13 = 10, together 12.
    if constexpr (S == 19) return PMod(PMod(X, Fb * Y + 1) + PMod(Y, Fa * X + 1), ModV);
    if constexpr (S == 20) return PMod(PMod(Fa * X - Fa * Fb * Y, std::sqrt(fabs(Fb * X - Fa * Y) + 1)), ModV);
    if constexpr (S == 21) return PMod((Fa * X - Fb * Y) + PMod(Fb * X + Fa * Y, fabs(X - Y) + 1), ModV);
    if constexpr (S == 22) return PMod(PMod(Fa * X + Fb * Y, 1 + fabs(Fb * X - Fa * Y)), ModV);
    return 0;
}

// The radius that PlainRadial feeds into its row. The shapes that subtract under the root take
// fabs first, because the difference is negative over part of the quadrant and its root would be
// NaN.
template <int R>
inline double PlainRho(const P& p, double X, double Y) {
    using std::fabs, std::sqrt;
    const double Fa = p.Fa, Fb = p.Fb, N10 = 10 * p.NCol;
    if constexpr (R == 0) return sqrt(Fa * X * X + Fb * Y * Y);
    if constexpr (R == 1) return sqrt(X * X + Y * Y);
    // Folding the coordinates first repeats the shape in tiles of 10 NCol cells: with NCol 15, X =
    // 200 counts as 50.
    if constexpr (R == 2) return sqrt(Fb * std::pow(PMod(X, N10), 2) + Fa * std::pow(PMod(Y, N10), 2));
    if constexpr (R == 3) return sqrt(std::pow(PMod(X, N10), 2) + std::pow(PMod(Y, N10), 2));
    if constexpr (R == 4)
        return p.NCol * fabs((PMod(X, Fa * p.HalfW) - PMod(Y, Fb * p.HalfH)) /
                             (PMod(X, Fb * p.HalfW) + PMod(Y, Fa * p.HalfH) + 1));
    if constexpr (R == 5) return 5 * (PMod(X, Fa * p.HalfW) + PMod(Y, Fb * p.HalfH));
    if constexpr (R == 6) return sqrt(fabs(Fa * X * X - Fb * Y * Y));
    if constexpr (R == 7) return sqrt(fabs(Fa * std::pow(X + Y, 2) - Fb * std::pow(X - Y, 2)));
    if constexpr (R == 8) return sqrt(fabs(Fa * (X + Y) - Fb * std::pow(X - Y, 2)));
    if constexpr (R == 9) return 0.5 * (Fa + Fb) * sqrt(fabs(Fa * std::pow(X + Y, 2) - Fb * std::pow(X - Y, 3)));
    if constexpr (R == 10) return sqrt(Fa * X + Fb * Y) + fabs(Fb * X - Fa * Y);
    return 0;
}

// R picks the radius and F the row that uses it, so any shape can be combined with any row.
template <int R, int F>
inline double PlainRadial(const P& p, double X, double Y, double ModV) {
    const double Fa = p.Fa, Fb = p.Fb, NCol = p.NCol, HalfW = p.HalfW, HalfH = p.HalfH;
    const double Rho = PlainRho<R>(p, X, Y);
    if constexpr (F == 0) return PMod(std::cos(Rho) * ((Fa * X + HalfH) / (Fb * Y + HalfW)) * NCol, ModV);
    // The argument of the logarithm is at least 2 for X, Y and Rho from 0 up, so the result is
    // positive.
    if constexpr (F == 1) return PMod(1000 * std::log((X + 1) * (Rho + 1) + Y * X + 1), ModV);
    if constexpr (F == 2) return PMod(Fa * Fb * 1000 * std::log((X + 1) * (Rho + 1) + Y * X + 1), ModV);
    if constexpr (F == 3) return PMin(32767, PMod(std::exp(PMod(Rho + Fa * Fb * X, NCol)), ModV));
    if constexpr (F == 4) return PMod(1000 * std::atan(X * std::exp(PMod(Rho, NCol))), ModV);
    if constexpr (F == 5) return PMod(PMod(HalfW, Rho + 1) * 0.1, ModV);
    if constexpr (F == 6) return PMod(PMod(Fa * HalfW + Fb * HalfH, (Rho + 10) / 10), ModV);
    if constexpr (F == 7) return PMod(Rho, ModV);
    if constexpr (F == 8) return PMod(std::cos(Rho / Fa) * (Fb + (X + HalfH) / (Y + HalfW)), ModV);
    if constexpr (F == 9) return PMod(std::cos(Rho / Fa) * (Fb + (X + HalfH) / (Y + HalfW) * NCol), ModV);
    return 0;
}

// Q picks the plain or the weighted angle and radius, T how ring and sector are combined.
template <int Q, int T>
inline double PlainPolar(const P& p, double X, double Y, double ModV) {
    const double Fa = p.Fa, Fb = p.Fb;
    double Phi, Rho;
    if constexpr (Q == 0) {
        // The + 1 avoids a division by zero in the first column, where X is 0.
        Phi = std::atan(Y / (X + 1));
        Rho = std::sqrt(X * X + Y * Y);
    } else {
        Phi = std::atan(Fb * Y / (Fa * X + 1));
        Rho = std::sqrt(Fa * X * X + Fb * Y * Y);
    }
    // Not cut to a whole number, unlike the ring: X = 9, Y = 10 gives atan(1) / Angle = 4.5.
    const double SectorIndex = Phi / p.Angle;
    const double RingRest = PMod(Rho, p.RingStep);
    // Taking the remainder off first makes this the whole number of rings: Rho 30 with RingStep 12
    // leaves 6, and 24 / 12 = 2.
    const double RingIndex = (Rho - RingRest) / p.RingStep;
    if constexpr (T == 0 || T == 3) return PMod(RingIndex * SectorIndex, ModV);
    if constexpr (T == 1) return PMod(RingIndex + SectorIndex, ModV);
    if constexpr (T == 2) return PMod(std::sqrt(RingIndex * RingIndex + SectorIndex * SectorIndex), ModV);
    if constexpr (T == 4) return PMod((Fa * X - Fb * Y) * RingIndex * std::tan(SectorIndex), ModV);
    return 0;
}

template <int G>
inline double PlainDistance(const P& p, double X, double Y, double ModV) {
    using std::sqrt;
    const double Fa = p.Fa, Fb = p.Fb, NCol = p.NCol, HalfW = p.HalfW, HalfH = p.HalfH;
    const double DistCentre = sqrt(Fa * X * X + Fb * Y * Y);
    const double DistSide = sqrt(Fb * std::pow(HalfW - X, 2) + Fa * Y * Y);
    const double DistTop = sqrt(Fa * X * X + Fa * std::pow(HalfH - Y, 2));
    // A squared distance with no root taken, so it is far larger than the other three; the rows
    // scale it down before they compare or add it.
    const double CornerSq = sqrt(Fb) * ((HalfW - X) * (HalfW - X) + (HalfH - Y) * (HalfH - Y));
    // A pass through a 16-bit cell, which drops the fraction of each intermediate pick.
    auto cell = [](double v) { return static_cast<double>(static_cast<std::int16_t>(v)); };
    if constexpr (G == 0) return PMod(CornerSq / 3200 + DistSide + DistTop + DistCentre, PMin(NCol, ModV));
    if constexpr (G == 1) return PMod(CornerSq / (1 + DistSide + DistTop + DistCentre), ModV);
    if constexpr (G == 2) {
        // At X = Y = 0 the corner gives 748.7 and the side 568.5, so 748 is kept; the top (419.1)
        // and the centre (0) do not exceed it, and 748 by 15 leaves 13.
        const double c = cell(PMax(cell(PMax(CornerSq / HalfW, DistSide)), DistTop));
        return PMod(PMax(c, DistCentre), ModV);
    }
    if constexpr (G == 3) {
        const double c = cell(PMin(cell(PMin(CornerSq / HalfW, DistSide)), DistTop));
        return PMod(PMin(c, DistCentre), ModV);
    }
    if constexpr (G == 4) {
        const double c = cell(PMin(cell(PMin(PMod(CornerSq / 3200, NCol), PMod(DistSide, NCol))), PMod(DistTop, NCol)));
        return PMod(PMin(c, PMod(DistCentre, NCol)), ModV);
    }
    if constexpr (G == 5) {
        const double c = cell(PMax(cell(PMax(PMod(CornerSq / 3200, NCol), PMod(DistSide, NCol))), PMod(DistTop, NCol)));
        return PMod(PMax(c, PMod(DistCentre, NCol)), ModV);
    }
    if constexpr (G == 6) return std::sin(PMax(PMax(PMax(CornerSq / 3200, DistSide), DistTop), DistCentre) * NCol) * NCol;
    if constexpr (G == 7) {
        // The + 1 is needed because pick is a divisor and DistCentre is 0 at the origin.
        const double pick = PMin(PMin(DistSide + 1, DistTop + 1), DistCentre + 1);
        return PMod(PMod(CornerSq / HalfW, pick), PMax(NCol, ModV));
    }
    if constexpr (G == 8) {
        const double pick = PMax(PMax(DistSide + 1, DistTop + 1), DistCentre + 1);
        return PMod(PMod(CornerSq / 64, pick), PMax(NCol, ModV));
    }
    return 0;
}

// The same attempt as the engine's: a new zeroed grid, X outside, Y inside,
// the modulus, the formula, the store, the reduction and CellMax.
template <int M, class Formula>
void RunPlain(benchmark::State& state, Setup s, Formula formula) {
    // Filled by position in the order of P. NCol and RingStep pass through single precision, which
    // leaves 15 and 12 unchanged.
    const P p{static_cast<float>(s.NCol), s.Fa, s.Fb, kWidth / 2 + 1, kHeight / 2 + 1, s.Angle,
              static_cast<float>(s.RingStep)};
    const int columns = static_cast<int>(p.HalfW) + 1, rows = static_cast<int>(p.HalfH) + 1;
    std::vector<std::int16_t> grid;
    double cellMax = 0;
    for (auto _ : state) {
        // The vector lives outside the loop, so after the first pass this only clears memory it
        // already holds.
        grid.assign(static_cast<std::size_t>(columns) * rows, 0);
        cellMax = 0;
        for (double X = 0; X <= p.HalfW; X += 1) {
            // The cells of one column lie together: (2, 5) is at 2 * 542 + 5 = 1089. With Y as the
            // inner loop the grid is walked in memory order.
            std::int16_t* column = grid.data() + static_cast<std::size_t>(X) * rows;
            for (double Y = 0; Y <= p.HalfH; Y += 1) {
                const double ModV = PlainModul<M>(p, X, Y);
                std::int16_t& cell = column[static_cast<int>(Y)];
                // The conversion cuts towards zero, and the value must then fit into 16 bits.
                cell = static_cast<std::int16_t>(formula(p, X, Y, ModV));
                // The remainder keeps the sign of the cell and abs removes it, so -17 with NCol 15
                // becomes 2 and each cell ends between 0 and NCol - 1.
                cell = static_cast<std::int16_t>(std::abs(cell % static_cast<int>(p.NCol)));
                if (cellMax < cell) cellMax = cell;
            }
        }
        benchmark::DoNotOptimize(grid.data());
    }
    state.counters["cellmax"] = cellMax;
    state.counters["ns/cell"] = benchmark::Counter(static_cast<double>(columns) * rows,
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void Configure(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); }

// M must equal s.ModulRoll, and formula must match the family and rolls in s; nothing checks this.
// The lambda holds s and formula by value because it runs long after this function has returned.
template <int M, class Formula>
void Pair(const std::string& name, Setup s, Formula formula) {
    Configure(benchmark::RegisterBenchmark((name + "/rules").c_str(), RunRules, s));
    Configure(benchmark::RegisterBenchmark((name + "/plain").c_str(),
                                           [s, formula](benchmark::State& st) { RunPlain<M>(st, s, formula); }));
    // The whole attempt as the engine computes it on two cores: wall clock,
    // and the processor time of both threads beside it.
    Configure(
        benchmark::RegisterBenchmark((name + "/two-cores").c_str(), RunSplit, s)->UseRealTime()->MeasureProcessCPUTime());
}

template <int... S>
void DirectRows(std::integer_sequence<int, S...>) {
    (Pair<0>("direct/row" + std::to_string(S), Setup{1, S}, PlainDirect<S>), ...);
}

// Row 12 uses ModV only in its final remainder, so these figures differ by the cost of the modulus
// shape.
template <int... M>
void ModulShapes(std::integer_sequence<int, M...>) {
    (Pair<M>("modul/shape" + std::to_string(M) + "/direct12", Setup{1, 12, 0, M}, PlainDirect<12>), ...);
}

template <int... R>
void RadialShapes(std::integer_sequence<int, R...>) {
    (Pair<0>("radial/shape" + std::to_string(R) + "/row7", Setup{2, 7, R}, PlainRadial<R, 7>), ...);
}

template <int F>
void RadialRow() {
    // Without this test radial/shape1/row7 would be registered twice under the same name.
    if constexpr (F != 7)  // shape 1 with row 7 runs among the shapes
        Pair<0>("radial/shape1/row" + std::to_string(F), Setup{2, F, 1}, PlainRadial<1, F>);
}

template <int... F>
void RadialRows(std::integer_sequence<int, F...>) {
    (RadialRow<F>(), ...);
}

template <int... T>
void PolarRows(std::integer_sequence<int, T...>) {
    (Pair<0>("polar/p0/row" + std::to_string(T), Setup{3, T, 0}, PlainPolar<0, T>), ...);
}

template <int... G>
void DistanceRows(std::integer_sequence<int, G...>) {
    (Pair<0>("distance/row" + std::to_string(G), Setup{4, G}, PlainDistance<G>), ...);
}

// Each count is the highest row or shape number plus one: 23 stands for rows 0 to 22. A new row
// needs its branch in the template as well as a higher count here.
void RegisterAll() {
    DirectRows(std::make_integer_sequence<int, 23>());
    ModulShapes(std::make_integer_sequence<int, 7>());
    RadialShapes(std::make_integer_sequence<int, 11>());
    RadialRows(std::make_integer_sequence<int, 10>());
    PolarRows(std::make_integer_sequence<int, 5>());
    Pair<0>("polar/p1/row0", Setup{3, 0, 1}, PlainPolar<1, 0>);
    DistanceRows(std::make_integer_sequence<int, 9>());

    // Failing cells: with Fa HalfW = 0.48 rounding to 0 every radial shape-4
    // cell fails (a beep and the timer procedure each); beside it the same
    // shape where no cell fails.
    Setup failing{2, 7, 4};
    failing.Fa = 0.0005;
    Configure(benchmark::RegisterBenchmark("failing/radial-shape4-every-cell", RunRules, failing));
    Configure(benchmark::RegisterBenchmark("failing/radial-shape4-no-cell", RunRules, Setup{2, 7, 4}));
    // Direct row 3 with ModV = 200000: about three cells in four overflow.
    Setup overflow{1, 3};
    // Row 3 runs from 0 to ModV, so a cell fits only while 0.5 * (1 + sin) * 200000 stays within
    // 32767, that is while the sine is below about -0.67, roughly a quarter of its period.
    overflow.NCol = 200000;
    Configure(benchmark::RegisterBenchmark("failing/direct-row3-most-cells", RunRules, overflow));
    Configure(benchmark::RegisterBenchmark("failing/direct-row3-no-cell", RunRules, Setup{1, 3}));

    // The same attempts on one core and shared out over two (row 19 with
    // FlipX is the case where the order within a row matters).
    Setup flipped{1, 19, 0, 2};
    flipped.FlipX = 1;
    // The first entry is spelt out as std::pair because it fixes the type of the list; the bare
    // braces after it rely on that.
    for (auto [name, setup] : {std::pair{"direct/row0", Setup{1, 0}}, {"direct/row5", Setup{1, 5}},
                               {"direct/row10", Setup{1, 10}}, {"radial/shape9/row7", Setup{2, 7, 9}},
                               {"distance/row6", Setup{4, 6}}, {"direct/row19-flipx", flipped}}) {
        const std::string base = std::string("two-cores/") + name;
        // Both sides go by the wall clock, since the processor time of the calling thread alone
        // would leave out work done on the other.
        Configure(benchmark::RegisterBenchmark((base + "/one-core").c_str(), RunRules, setup)->UseRealTime());
        Configure(benchmark::RegisterBenchmark((base + "/split").c_str(), RunSplit, setup)->UseRealTime());
    }
}

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    // Medians of five runs unless the command line says otherwise (later
    // flags win).
    std::vector<char*> args{argv[0]};
    // Initialize takes char pointers that may be written to, so these are real strings, and they
    // must outlive args, which points into them. The loop below takes them by reference for the
    // same reason.
    std::string defaults[] = {"--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true",
                              "--benchmark_min_time=0.1"};
    for (std::string& d : defaults) args.push_back(d.data());
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    // Initialize removes the flags it knows and lowers count to match, so what is left for the
    // next check is unknown and ends the program with 1.
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
