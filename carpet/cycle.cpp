// The image cycle: attempts until the grid shows more than colour 0, one sweep,
// then the pause before the next image.

#include <algorithm>
#include <atomic>
#include <thread>

#include "carpet/carpet.h"
#include "carpet/origin.h"

namespace carpet {

void Carpet::Cyclus() {
    if (s_.Running == 0) return;
    random_.ReseedFromClock();
    const long long image = ++images_;
    origin_ = Origin{};
    origin_.known = true;
    origin_.seed = random_.LastSeed();
    origin_.width = static_cast<int>(2 * (s_.HalfW - 1) + s_.OddW);
    origin_.height = static_cast<int>(2 * (s_.HalfH - 1) + s_.OddH);
    s_.CycleState = 0;
    window_.Timer1().SetEnabled(false);

    gaveUp_ = false;
    int attempts = 0;
    do {
        if (options_.attemptLimit > 0 && attempts++ >= options_.attemptLimit) {
            // Only a tool's fixed parameters can make every attempt fail; it
            // must hear of it rather than wait forever.
            gaveUp_ = true;
            return;
        }
        Attempt();
    } while (s_.CellMax - s_.CellMin < 1);
    s_.CellMin = 0;
    s_.CellMax = 0;

    RunSweep();
    // A nested cycle has recorded its own image; a stop from outside leaves
    // this one unfinished.
    if (images_ == image) origin_.complete = s_.CycleState != 1;
    window_.PumpEvents();
    if (s_.CycleState == 1) return;  // a resize, the right button or a nested cycle decided
    window_.Timer1().SetEnabled(true);
    s_.CycleState = 1;
    window_.Timer1().SetInterval(static_cast<int>(s_.WaitMs));
}

void Carpet::Attempt() {
    s_.grid.Create(s_.HalfW, s_.HalfH, [this] { BetweenCellColumns(); });
    Parms();
    ApplyFixedParameters();
    origin_.parameters = RolledParameters(s_);
    if (s_.ImageKind == 2) {
        Palet0();
        const double xTo = s_.HalfW;
        const double yTo = s_.HalfH;
        for (s_.X = 0; s_.X <= xTo; s_.X += 1)
            for (s_.Y = 0; s_.Y <= yTo; s_.Y += 1) s_.grid.Cell(static_cast<int>(s_.X), static_cast<int>(s_.Y)) = 0;
        return;
    }
    Palet();
    if (!ComputeCellsOnTwoCores()) ComputeCells(0, s_.HalfH);
}

void Carpet::ComputeCells(double yFrom, double yTo) {
    formulas::AttemptInputs inputs;
    const bool rowsInGrid = yFrom == host::Int(yFrom) && yTo == host::Int(yTo) && yFrom >= 0 && yTo < s_.grid.Rows();
    const formulas::CellLoop loop =
        options_.cellLoops && rowsInGrid ? formulas::ChooseCellLoop(s_, inputs) : nullptr;
    const double xTo = s_.HalfW;
    for (s_.X = 0; s_.X <= xTo; s_.X += 1) {
        // A failed cell runs the timer procedure, which starts a nested cycle
        // unless CycleState is 0; only cell by cell keeps that order.
        if (loop != nullptr && s_.CycleState == 0)
            ComputeColumn(loop, inputs, yFrom, yTo);
        else
            for (s_.Y = yFrom; s_.Y <= yTo; s_.Y += 1) Kleur();
        BetweenCellColumns();
    }
}

void Carpet::ComputeColumn(formulas::CellLoop loop, const formulas::AttemptInputs& inputs, double yFrom,
                           double yTo) {
    const double X = s_.X;
    const double KX = s_.FlipX == 0 ? X : s_.HalfW - X;
    const formulas::Column column{X, static_cast<int>(yFrom), static_cast<int>(yTo),
                                  &s_.grid.Cell(static_cast<int>(X), 0), &s_.grid.Cell(static_cast<int>(KX), 0)};
    formulas::ColumnRun run{s_.ModV, s_.CellMax};
    loop(inputs, column, run);
    // The state as the last Kleur call and the inner loop leave it.
    if (yFrom <= yTo) {
        s_.KX = KX;
        s_.Y = yTo + 1;
    } else {
        s_.Y = yFrom;
    }
    s_.ModV = run.ModV;
    s_.CellMax = run.CellMax;
    modulFailures_ += run.modulFailures;
    // With CycleState 0 a failure's handler only beeps and sets the interval
    // of the disabled timer: sounded here, nothing else sees the difference.
    for (long long i = 0; i < run.failures; ++i) OnFailure();
}

bool Carpet::ComputeCellsOnTwoCores() {
    // Below this many cells a second thread costs more than it saves.
    constexpr double kWorthIt = 100000;
    // Only while nothing can run a nested cycle from a failed cell (CycleState
    // 0, as in every cycle), and only with a loop made for the attempt: the
    // loops touch nothing but the grid and their own counts.
    if (!options_.twoCores || !options_.cellLoops || s_.CycleState != 0 ||
        (s_.HalfW + 1) * (s_.HalfH + 1) < kWorthIt || std::thread::hardware_concurrency() < 2)
        return false;
    formulas::AttemptInputs inputs;
    const formulas::CellLoop loop = formulas::ChooseCellLoop(s_, inputs);
    if (loop == nullptr) return false;

    // A cell reads and writes only cells of its own row, so the rows split
    // into two bands, each computed column by column in the usual order
    // straight into the grid; each band counts its failures, which are
    // sounded afterwards. Each band's counts sit on their own cache line.
    struct alignas(64) Band {
        formulas::ColumnRun run;
    };
    const int columns = s_.grid.Columns(), rows = s_.grid.Rows();
    const int split = static_cast<int>(host::Int((s_.HalfH + 1) / 2));
    const bool flip = s_.FlipX != 0;
    Band lower{{s_.ModV, s_.CellMax}}, upper = lower;
    auto column = [&](int x, int yFrom, int yTo, formulas::ColumnRun& run) {
        const int kx = flip ? columns - 1 - x : x;
        loop(inputs, {static_cast<double>(x), yFrom, yTo, &s_.grid.Cell(x, 0), &s_.grid.Cell(kx, 0)}, run);
    };
    // This thread answers for the window between its columns; the other one
    // only listens for the end, so that a close stops both.
    std::atomic<bool> ended{false};
    std::thread second([&] {
        for (int x = 0; x < columns && !ended.load(std::memory_order_relaxed); ++x) column(x, split, rows - 1, upper.run);
    });
    try {
        for (int x = 0; x < columns; ++x) {
            column(x, 0, split - 1, lower.run);
            BetweenCellColumns();
        }
    } catch (...) {
        // The other band ran on meanwhile: its cells go, leaving those this
        // thread computed up to the column it stopped after.
        ended = true;
        second.join();
        for (int x = 0; x < columns; ++x) std::fill_n(&s_.grid.Cell(x, split), rows - split, std::int16_t{0});
        throw;
    }
    second.join();

    // A failed Modul hands its ModV on to the next cell, which may lie in the
    // other band: then only one cell after another gives the right grid.
    if (lower.run.modulFailures != 0 || upper.run.modulFailures != 0) {
        s_.grid.Create(s_.HalfW, s_.HalfH);
        return false;
    }
    s_.CellMax = Maxi(lower.run.CellMax, upper.run.CellMax);
    // The state as the last cell in order, the upper band's, and the loops
    // leave it.
    s_.ModV = upper.run.ModV;
    s_.X = s_.HalfW + 1;
    s_.Y = s_.HalfH + 1;
    s_.KX = flip ? 0 : s_.HalfW;
    // Each failed cell beeps and runs Timer1_Timer, here as it would have.
    for (long long i = lower.run.failures + upper.run.failures; i > 0; --i) OnFailure();
    return true;
}

void Carpet::RunSweep() {
    int sweep = options_.forcedSweep;
    if (sweep == 0) {
        host::Fault never = host::Fault::None;  // SweepRoll is a whole number 1..71
        switch (static_cast<int>(host::Mod(s_.SweepRoll, 8, never))) {
            case 0: sweep = 1; break;
            case 1: sweep = 2; break;
            case 2: sweep = 3; break;
            case 3: sweep = 4; break;
            case 4: sweep = 5; break;
            case 5: sweep = 6; break;
            case 6: sweep = random_.NextRandom() < 0.5f ? 8 : 7; break;
            default: sweep = 9; break;
        }
    }
    origin_.sweep = sweep;
    origin_.direction = s_.SweepStep > 0 ? 1 : -1;
    switch (sweep) {
        case 1: tk1(); break;
        case 2: tk2(); break;
        case 3: tk3(); break;
        case 4: tk4(); break;
        case 5: tk5(); break;
        case 6: tk6(); break;
        case 7: tk7(); break;
        case 8: tk8(); break;
        default: tk9(); break;
    }
}

void Carpet::OnFailure() {
    window_.Beep();
    Timer1_Timer();
}

bool Carpet::PumpPoint() {
    ++origin_.sweepPumps;
    window_.PumpEvents();
    return s_.CycleState == 1;
}

bool Carpet::DrawDirection() {
    bool outward = random_.NextRandom() < 0.5f;
    if (options_.forcedDirection != 0) outward = options_.forcedDirection > 0;
    origin_.direction = outward ? 1 : -1;
    return outward;
}

}  // namespace carpet
