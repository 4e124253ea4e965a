// The loops made per attempt must give exactly what Kleur gives cell by cell:
// the same grid, the same failures (each a beep and the timer procedure, in
// that order), CellMin, CellMax, and the loop variables, KX and ModV as the
// last cell leaves them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "carpet/carpet.h"
#include "carpet/formulas/cells.h"
#include "carpet/memory_window.h"
#include "tests/support/grid_fixture.h"

namespace {

// Beeps and timer settings in the order they happen.
class RecordingWindow final : public carpet::MemoryWindow {
   public:
    RecordingWindow(int w, int h) : MemoryWindow(w, h) {}
    void Beep() override {
        MemoryWindow::Beep();
        log.push_back("beep");
    }
    host::Timer& Timer1() override { return timer_; }

    class Timer final : public host::MemoryTimer {
       public:
        explicit Timer(std::vector<std::string>& log) : log_(log) {}
        void SetInterval(int ms) override {
            MemoryTimer::SetInterval(ms);
            log_.push_back("interval " + std::to_string(ms));
        }
        void SetEnabled(bool on) override {
            MemoryTimer::SetEnabled(on);
            log_.push_back(on ? "enabled" : "disabled");
        }

       private:
        std::vector<std::string>& log_;
    };

    std::vector<std::string> log;

   private:
    Timer timer_{log};
};

struct Outcome {
    std::vector<std::int16_t> cells;
    std::vector<std::string> log;
    int beeps;
    double cellMin, cellMax, modV, x, y, kx, cycleState;
};

struct Way {
    bool loops, twoCores;
};
constexpr Way kCellByCell{false, false}, kLoops{true, false}, kLoopsOnTwoCores{true, true};

Outcome RunAttempt(const carpet::FixedParameters& fixed, int width, int height, Way way, double cycleState = 0,
                   double cellMin = 0) {
    RecordingWindow window(width, height);
    host::Random random([] { return 0.0; });
    random.FixSeed(11);
    carpet::Carpet engine(window, random);
    engine.Form_Load();
    engine.Form_Resize();
    engine.Opts().fixed = fixed;
    engine.Opts().fixed.ImageKind = 1;
    engine.Opts().cellLoops = way.loops;
    engine.Opts().twoCores = way.twoCores;
    carpet::CarpetState& s = engine.State();
    s.CycleState = cycleState;
    s.CellMin = cellMin;
    s.ModV = 7;  // left by an earlier attempt
    s.KX = -5;
    window.log.clear();
    engine.Attempt();
    return {s.grid.Cells(), window.log, window.Beeps(), s.CellMin, s.CellMax, s.ModV, s.X, s.Y, s.KX, s.CycleState};
}

std::string Describe(const carpet::FixedParameters& p) {
    std::ostringstream out;
    out.precision(17);
    auto put = [&](const char* name, const std::optional<double>& v) {
        if (v) out << name << '=' << *v << ' ';
    };
    put("Family", p.Family);
    put("FormulaRoll", p.FormulaRoll);
    put("RhoRoll", p.RhoRoll);
    put("ModulRoll", p.ModulRoll);
    put("NCol", p.NCol);
    put("Fa", p.Fa);
    put("Fb", p.Fb);
    put("Angle", p.Angle);
    put("RingStep", p.RingStep);
    put("FlipX", p.FlipX);
    return out.str();
}

// Every field compared; the message names the first difference.
std::string Difference(const Outcome& a, const Outcome& b) {
    if (a.cells != b.cells) {
        std::size_t i = 0;
        while (a.cells[i] == b.cells[i]) ++i;
        return "cell " + std::to_string(i) + ": " + std::to_string(a.cells[i]) + " vs " + std::to_string(b.cells[i]);
    }
    if (a.log != b.log)
        return "events: " + std::to_string(a.log.size()) + " vs " + std::to_string(b.log.size()) + " entries";
    if (a.beeps != b.beeps) return "beeps";
    if (a.cellMin != b.cellMin) return "CellMin";
    if (a.cellMax != b.cellMax) return "CellMax";
    if (a.modV != b.modV) return "ModV " + std::to_string(a.modV) + " vs " + std::to_string(b.modV);
    if (a.x != b.x || a.y != b.y) return "X, Y";
    if (a.kx != b.kx) return "KX";
    if (a.cycleState != b.cycleState) return "CycleState";
    return {};
}

void ExpectSame(const carpet::FixedParameters& p, int width, int height, Way way = kLoops) {
    const Outcome reference = RunAttempt(p, width, height, kCellByCell);
    const Outcome fast = RunAttempt(p, width, height, way);
    EXPECT_EQ(Difference(reference, fast), "") << Describe(p) << "size " << width << 'x' << height;
}

TEST(CellLoops, ReproduceEveryReferenceGrid) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(TEST_DATA_DIR) + "/grids")) {
        if (entry.path().extension() != ".txt") continue;  // rows/ holds one grid for every formula row
        testing_support::GridFixture fixture;
        std::string error;
        ASSERT_TRUE(testing_support::LoadGridFixture(entry.path().string(), fixture, error)) << error;
        const auto& r = fixture.request;
        const Outcome reference = RunAttempt(r.fixed, r.width, r.height, kCellByCell);
        const Outcome fast = RunAttempt(r.fixed, r.width, r.height, kLoops);
        EXPECT_EQ(Difference(reference, fast), "") << entry.path().filename();
        EXPECT_EQ(fast.beeps, fixture.faults) << entry.path().filename();
        EXPECT_EQ(fast.cellMax, fixture.cellMax) << entry.path().filename();
        ++files;
    }
    EXPECT_GE(files, 10);
}

// Parameters as a roll gives them, around the given selectors: each roll
// lies anywhere within the half-unit that rounds to its remainder, plus a
// whole number of periods.
class Rolls {
   public:
    explicit Rolls(unsigned seed) : gen_(seed) {}

    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen_); }
    int Whole(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }
    // A roll below `limit` whose value Mod period is `remainder`.
    double Roll(int remainder, int period, double limit) {
        for (;;) {
            const double v = remainder + period * Whole(0, static_cast<int>(limit) / period) + Uniform(-0.49, 0.49);
            if (v >= 0 && v < limit) return v;
        }
    }

    carpet::FixedParameters Around(int family, int formula, int rho, int modul) {
        carpet::FixedParameters p;
        p.Family = family;
        const int formulaPeriod = family == 1 ? 28 : family == 2 ? 10 : family == 3 ? 5 : 9;
        p.FormulaRoll = Roll(formula, formulaPeriod, 120);
        p.RhoRoll = Roll(rho, family == 2 ? 11 : 2, 99);
        p.ModulRoll = Roll(modul, 7, 99);
        p.NCol = Whole(2, 15);
        p.Fa = Uniform(0.05, 1.05);
        p.Fb = Uniform(0.05, 1.05);
        p.Angle = Uniform(3.141592653589793 / 36, 3.141592653589793 / 36 + 3.141592653589793 / 9);
        p.RingStep = Uniform(5, 95);
        p.FlipX = Whole(0, 1);
        return p;
    }
    // A small window, so that thousands of attempts stay quick.
    std::pair<int, int> Size() { return {Whole(2, 90) * 2 + Whole(0, 1), Whole(2, 70) * 2 + Whole(0, 1)}; }

   private:
    std::mt19937 gen_;
};

TEST(CellLoops, AgreeOnEveryRowAndModulusShapeOfTheDirectFamily) {
    Rolls rolls(1);
    for (int s = 0; s < 28; ++s)
        for (int m = 0; m < 7; ++m) {
            const auto [w, h] = rolls.Size();
            ExpectSame(rolls.Around(1, s, 0, m), w, h);
        }
}

TEST(CellLoops, AgreeOnEveryShapeRowAndModulusShapeOfTheRadialFamily) {
    Rolls rolls(2);
    for (int r = 0; r < 11; ++r)
        for (int f = 0; f < 10; ++f)
            for (int m = 0; m < 7; ++m) {
                const auto [w, h] = rolls.Size();
                ExpectSame(rolls.Around(2, f, r, m), w, h);
            }
}

TEST(CellLoops, AgreeOnEveryRowAndModulusShapeOfThePolarFamilyFourTimes) {
    Rolls rolls(3);
    for (int round = 0; round < 4; ++round)
        for (int p = 0; p < 2; ++p)
            for (int t = 0; t < 5; ++t)
                for (int m = 0; m < 7; ++m) {
                    const auto [w, h] = rolls.Size();
                    ExpectSame(rolls.Around(3, t, p, m), w, h);
                }
}

TEST(CellLoops, AgreeOnEveryRowAndModulusShapeOfTheDistanceFamilyFiveTimes) {
    Rolls rolls(4);
    for (int round = 0; round < 5; ++round)
        for (int g = 0; g < 9; ++g)
            for (int m = 0; m < 7; ++m) {
                const auto [w, h] = rolls.Size();
                ExpectSame(rolls.Around(4, g, 0, m), w, h);
            }
}

carpet::FixedParameters Fixed(double family, double formula, double rho, double modul, double nCol, double fa,
                              double fb, double flipX = 0) {
    carpet::FixedParameters p;
    p.Family = family;
    p.FormulaRoll = formula;
    p.RhoRoll = rho;
    p.ModulRoll = modul;
    p.NCol = nCol;
    p.Fa = fa;
    p.Fb = fb;
    p.Angle = 0.2;
    p.RingStep = 12;
    p.FlipX = flipX;
    return p;
}

struct Case {
    const char* what;
    carpet::FixedParameters p;
    int width, height;
    bool fails;  // the case is meant to fail somewhere
};

// The loops against cell by cell, on two cores too where the case is large
// enough to be split; each case fails as it is meant to or not at all.
template <std::size_t N>
void ExpectAgreement(const Case (&cases)[N]) {
    for (const auto& c : cases) {
        const Outcome reference = RunAttempt(c.p, c.width, c.height, kCellByCell);
        const Outcome fast = RunAttempt(c.p, c.width, c.height, kLoops);
        EXPECT_EQ(Difference(reference, fast), "") << c.what;
        EXPECT_EQ(reference.beeps > 0, c.fails) << c.what << ": " << reference.beeps << " failures";
        if (c.width * c.height >= 400000) {
            EXPECT_EQ(Difference(reference, RunAttempt(c.p, c.width, c.height, kLoopsOnTwoCores)), "") << c.what;
        }
    }
}

TEST(CellLoops, FailAsCellByCellDoes) {
    const Case cases[] = {
        {"direct row 3 overflowing its store (ModV 200,000 of shape 0)", Fixed(1, 3, 0, 0, 200000, 0.6, 0.35), 300, 200,
         true},
        {"direct row 3 overflowing with shape 5", Fixed(1, 3, 0, 5, 15, 1.0, 1.0), 400, 300, true},
        {"direct row 12 overflowing its remainder", Fixed(1, 12, 0, 0, 11, 1e9, 0.35), 120, 90, true},
        {"Modul failing down a column and handing its ModV on", Fixed(1, 0, 0, 6, 11, 0.6, 1e9), 120, 90, true},
        {"Modul failing in the polar family", Fixed(3, 1, 0, 5, 9, 1e200, 1e200), 80, 60, true},
        {"radial shape 4 with a divisor rounding to 0: every cell", Fixed(2, 7, 4, 0, 15, 0.0005, 0.35), 120, 20, true},
        {"radial shape 5 with a divisor rounding to 0", Fixed(2, 3, 5, 2, 15, 0.6, 0.0005), 120, 20, true},
        {"polar row 4 with a huge Fa: dividends beyond 32 bits", Fixed(3, 4, 0, 0, 11, 1e6, 0.35), 700, 600, true},
        {"NCol rounding to 0: every reduction divides by 0", Fixed(2, 7, 1, 1, 0.3, 0.6, 0.35), 60, 40, true},
        {"NCol beyond 32 bits: shape 0 ModV and every reduction fail", Fixed(1, 12, 0, 0, 3e9, 0.6, 0.35), 60, 40,
         true},
        {"row 9 with ModV 70,000 stores down to -35,000", Fixed(1, 9, 0, 0, 70000, 0.6, 0.35), 300, 200, true},
        {"distance row 2 storing three times, huge weights", Fixed(4, 2, 0, 1, 9, 1e6, 1e6), 100, 80, true},
        {"distance row 5 with NCol 0.4", Fixed(4, 5, 0, 0, 0.4, 0.5, 0.5), 100, 80, true},
        {"FlipX with rows 19 to 21 writing column X", Fixed(1, 20, 0, 2, 7, 0.3, 0.8, 1), 150, 100, false},
        {"negative rolls take the default rows", Fixed(2, -3, -4, -2, 9, 0.4, 0.7), 90, 70, false},
        {"a selector beyond 32 bits fails every cell", Fixed(1, 5e9, 0, 0, 9, 0.4, 0.7), 40, 30, true},
        {"a modulus roll beyond 32 bits fails every Modul", Fixed(4, 1, 0, 5e9, 9, 0.4, 0.7), 40, 30, true},
        {"NCol not finite with shape 0", Fixed(2, 7, 1, 0, 1e300, 0.4, 0.7), 40, 30, true},
    };
    ExpectAgreement(cases);
}

// Direct row 18 at the cell (0, 0) is (1 + 10 Fa Fb) (sin(3200 Fa) - cos(2400 Fb)) NCol: an NCol
// above 32768 that makes it -32768 stores that value, whose reduction abs(-32768 Mod NCol) = 32768
// no longer fits the cell.
TEST(CellLoops, FailWhereTheReductionOfTheLowestCellOverflows) {
    const double fa = 0.05, fb = 2 * 3.141592653589793 * 10 / 2400;
    const double atOrigin = (1 + fa * fb * 10) * (std::sin(fa * 3200) - std::cos(fb * 2400));
    const float nCol = static_cast<float>(-32768 / atOrigin);
    ASSERT_GT(nCol, 32768);
    ASSERT_EQ(std::nearbyint(atOrigin * nCol), -32768);
    const carpet::FixedParameters p = Fixed(1, 18, 0, 0, nCol, fa, fb);
    const Outcome reference = RunAttempt(p, 40, 30, kCellByCell);
    EXPECT_EQ(reference.cells[0], -32768);
    EXPECT_GT(reference.beeps, 0);
    EXPECT_EQ(Difference(reference, RunAttempt(p, 40, 30, kLoops)), "");
}

// The loops look up exp of small remainders and one line of calls per attempt;
// beyond the tables they call the library as Kleur does, failures included.
TEST(CellLoops, LookUpOnlyWithinTheirTablesAndCallTheLibraryBeyond) {
    const Case cases[] = {
        {"direct row 14, remainders up to 14", Fixed(1, 14, 0, 3, 15, 0.6, 0.35), 300, 200, false},
        {"direct row 14, remainders beyond the table and beyond exp's range", Fixed(1, 14, 0, 0, 1000, 0.6, 0.35),
         300, 200, true},
        {"radial row 3, remainders beyond the table and beyond 32 bits", Fixed(2, 3, 1, 2, 120, 0.6, 0.35), 300, 200,
         true},
        {"radial row 4, exp overflowing", Fixed(2, 4, 10, 0, 900, 0.9, 0.8), 2000, 20, true},
        {"direct row 9 by X + Y", Fixed(1, 9, 0, 4, 11, 0.7, 0.2), 300, 200, false},
        {"direct row 9, X + Y beyond the line", Fixed(1, 9, 0, 0, 11, 0.7, 0.2), 8200, 6, false},
        {"radial shape 9 by X - Y", Fixed(2, 9, 9, 1, 11, 0.7, 0.2), 300, 200, false},
        {"radial shape 9, X - Y beyond the line", Fixed(2, 7, 9, 0, 11, 0.7, 0.2), 6, 8200, false},
    };
    ExpectAgreement(cases);
}

TEST(CellLoops, OnTwoCoresAgreeWithCellByCell) {
    Rolls rolls(5);
    for (int family = 1; family <= 4; ++family)
        for (int i = 0; i < 3; ++i)
            ExpectSame(rolls.Around(family, rolls.Whole(0, 27), rolls.Whole(0, 10), rolls.Whole(0, 6)), 700, 600,
                       kLoopsOnTwoCores);
}

// Outside a cycle's cell loop a failure's timer procedure starts a nested
// cycle at that very cell; the loops leave such an attempt to Kleur.
TEST(CellLoops, LeaveNestedCyclesToCellByCell) {
    const carpet::FixedParameters p = Fixed(1, 12, 0, 0, 11, 1e9, 0.35);
    const Outcome reference = RunAttempt(p, 60, 40, kCellByCell, 2);
    const Outcome fast = RunAttempt(p, 60, 40, kLoops, 2);
    EXPECT_EQ(Difference(reference, fast), "");
    EXPECT_NE(std::count(reference.log.begin(), reference.log.end(), "disabled"), 0) << "no nested cycle ran";
}

// The loops keep no smallest value: with CellMin above 0, which no cycle
// leaves, only Kleur lowers it.
TEST(CellLoops, LeaveACellMinAbove0ToCellByCell) {
    const carpet::FixedParameters p = Fixed(1, 12, 0, 0, 11, 0.6, 0.35);
    for (const Way way : {kLoops, kLoopsOnTwoCores}) {
        const Outcome reference = RunAttempt(p, 700, 600, kCellByCell, 0, 3);
        EXPECT_EQ(reference.cellMin, 0);
        EXPECT_EQ(Difference(reference, RunAttempt(p, 700, 600, way, 0, 3)), "");
    }
}

}  // namespace

// The loops take remainders by multiplication; every build must get what the
// division gives, at the ends of the 32-bit range and around each multiple.
TEST(CellLoops, RemaindersByMultiplicationAreTheDivisionsOnes) {
    const std::int32_t kMin = std::numeric_limits<std::int32_t>::min(), kMax = std::numeric_limits<std::int32_t>::max();
    std::mt19937 random(7);
    for (const double b : {1.0, -1.0, 2.0, 3.0, 7.0, 10.0, 15.0, -15.0, 255.0, 641.0, 32767.0, 32768.0, 65535.0,
                           65536.0, 65537.0, 1e6 + 3, 2147483647.0, -2147483647.0, -2147483648.0}) {
        const carpet::formulas::Divisor d(b);
        ASSERT_EQ(d.Failure(), host::Fault::None) << b;
        const std::int64_t ib = static_cast<std::int64_t>(b), m = ib < 0 ? -ib : ib;
        std::vector<std::int64_t> as = {0, 1, -1, kMax, kMin, kMin + 1, m - 1, m, m + 1, -m, 3 * m + 1, kMax - m,
                                        kMax / m * m, kMax / m * m - 1, -(kMax / m * m) - 1};
        for (int i = 0; i < 2000; ++i) as.push_back(static_cast<std::int32_t>(random()));
        for (const std::int64_t a64 : as) {
            if (a64 < kMin || a64 > kMax) continue;
            const auto a = static_cast<std::int32_t>(a64);
            EXPECT_EQ(d.Rem(a), static_cast<std::int32_t>(a64 % m)) << a << " Mod " << b;
        }
        for (std::uint32_t a = 0; a <= 0xffff; ++a)
            if (d.ShortRem(a) != a % m) ADD_FAILURE() << a << " Mod " << b << " of 16 bits";
    }
}

// A remainder goes on as a Whole into a store or another remainder; both must
// write and fail exactly where the same value as a real does, at the ends of
// the 16- and 32-bit ranges, with and without an earlier failure.
TEST(CellLoops, WholesStoreAndTakeRemaindersAsTheirRealsDo) {
    using carpet::formulas::Whole;
    const std::int32_t kMin = std::numeric_limits<std::int32_t>::min(), kMax = std::numeric_limits<std::int32_t>::max();
    const std::int32_t values[] = {kMin, kMin + 1, -32769, -32768, -32767, -1, 0, 1, 32766, 32767, 32768, kMax};
    const double divisors[] = {7.0, -1.0, -32768.0, 0.0, 2147483647.5, -2147483648.0};
    for (const host::Fault before : {host::Fault::None, host::Fault::Subscript}) {
        for (const std::int32_t v : values) {
            host::Fault fr = before, fw = before;
            std::int16_t cr = 77, cw = 77;
            carpet::formulas::Store(static_cast<double>(v), &cr, fr);
            carpet::formulas::Store(Whole(v), &cw, fw);
            EXPECT_EQ(cw, cr) << v;
            EXPECT_EQ(fw, fr) << v;
            for (const double b : divisors) {
                host::Fault mr = before, mw = before;
                const double r = host::Mod(static_cast<double>(v), b, mr);
                const Whole w = carpet::formulas::Mod(Whole(v), carpet::formulas::Divisor(b), mw);
                EXPECT_EQ(w.Value(), r) << v << " Mod " << b;
                EXPECT_EQ(mw, mr) << v << " Mod " << b;
            }
        }
    }
}
