#pragma once
// The carpet generator: Form1's handlers, the image cycle, the parameters,
// palettes, cell formulas and sweeps, all working on one CarpetState. It talks
// to the platform only through carpet::Window and a random source, so the same
// engine runs in the window, in weaver-render and under the scripted test host.

#include <cstdint>
#include <optional>
#include <string>

#include "carpet/formulas/cell_loops.h"
#include "carpet/state.h"
#include "carpet/window.h"
#include "host/random.h"

namespace carpet {

// Parameters that a tool or a test fixes after every roll of Parms. Values are
// stored with the precision the state gives them.
struct FixedParameters {
    std::optional<double> Family, FormulaRoll, RhoRoll, ModulRoll, NCol, Fa, Fb, Angle, RingStep,
        FlipX, Mirror, SweepRoll, ImageKind, SweepStep;
};

struct Options {
    FixedParameters fixed;
    int forcedSweep = 0;      // 1..9 runs tkN whatever SweepRoll says; 0 = by SweepRoll
    int forcedDirection = 0;  // +1 outward (forward), -1 inward, 0 = as drawn
    int attemptLimit = 0;     // > 0: a cycle gives up after this many attempts
    // Compute the cells of a large attempt on two cores. The result (grid,
    // beeps, CellMin, CellMax) is the same as computed one cell after another.
    bool twoCores = true;
    // Compute the cells with a loop made for the attempt's family, rows and
    // modulus shape; false computes them one Kleur call after another (the
    // same result, kept as the reference).
    bool cellLoops = true;
    // tk7 and tk8 pass over the arc points that cannot fall inside the
    // quadrant without computing them, leaving the same state; false computes
    // every point (the reference).
    bool arcSkip = true;
};

// How the image on the surface was made: enough to make it again.
struct Origin {
    bool known = false;                 // an image was started since the surface was last cleared
    std::optional<std::uint32_t> seed;  // the seed the cycle restarted the random sequence from
    int width = 0, height = 0;          // the client area in pixels
    FixedParameters parameters;         // the revealed attempt's, after the roll; every one set
    int sweep = 0;                      // tk1..tk9 as it ran
    int direction = 0;                  // +1 outward, -1 inward
    long long sweepPumps = 0;           // pump points the sweep has passed
    bool complete = false;              // the sweep ran to its own end
};

class Carpet {
public:
    Carpet(Window& window, host::RandomSource& random);

    CarpetState& State() noexcept { return s_; }
    const CarpetState& State() const noexcept { return s_; }
    Options& Opts() noexcept { return options_; }
    // True when the last cycle gave up because no attempt passed the repeat test
    // within Options::attemptLimit.
    bool GaveUp() const noexcept { return gaveUp_; }
    const Origin& ImageOrigin() const noexcept { return origin_; }

    static const std::string& InfoText();

    // Form1's handlers.
    void Form_Load();
    void Form_Resize();
    void Form_MouseDown(int button);
    void Form_Unload();
    void Timer1_Timer();

    // The image cycle.
    void Cyclus();
    // One pattern or blank attempt: new grid, Parms, palette, every cell.
    void Attempt();
    // Runs the sweep chosen by SweepRoll Mod 8 (or Options::forcedSweep).
    void RunSweep();

    // Parameters and palettes.
    void Parms();
    void ApplyFixedParameters();
    void Palet();
    void Palet0();

    // Cell computation.
    void Modul();
    void Kleur();

    // Sweeps.
    void tk1();
    void tk2();
    void tk3();
    void tk4();
    void tk5();
    void tk6();
    void tk7();
    void tk8();
    void tk9();

private:
    // Families of Kleur: each computes its working values, calls Modul and
    // stores the formula's value; a failure sets f and stops before any
    // further store.
    void KleurDirect(const formulas::CellInputs<double>& in, host::Fault& f);
    void KleurRadial(const formulas::CellInputs<double>& in, host::Fault& f);
    void KleurPolar(const formulas::CellInputs<double>& in, host::Fault& f);
    void KleurDistance(const formulas::CellInputs<double>& in, host::Fault& f);

    // The error handler that Modul, Kleur and tk1 to tk6 share.
    void OnFailure();

    // Kleur for every cell of the rows yFrom..yTo, columns outside, rows inside.
    void ComputeCells(double yFrom, double yTo);
    // The cells of column X, rows yFrom..yTo, by the attempt's loop; their
    // failures sound afterwards, in the same number.
    void ComputeColumn(formulas::CellLoop loop, const formulas::AttemptInputs& inputs, double yFrom, double yTo);
    // Called after every column of an attempt's cells (every step of its outer
    // loop, X): the one place where a long attempt may let the window keep
    // answering. Nothing may change the carpet state here.
    void BetweenCellColumns() { window_.KeepAnswering(); }
    // The same for all rows, the upper half of them on a second core; false
    // (and nothing changed) when the bands cannot be computed apart.
    bool ComputeCellsOnTwoCores();

    // Shared sweep helpers: the colour of a cell and the four-fold plot.
    host::Colour CellColour(double u, double v, host::Fault& f) const noexcept;
    // The colour of the cell a sweep position (p, q) shows: Grid(p, q), or
    // under Mirror Grid(HalfW - p, HalfH - q).
    host::Colour PositionColour(double p, double q, host::Fault& f) const noexcept;
    // Pump point: presents, runs events; true when the sweep must stop.
    bool PumpPoint();
    // The direction of tk7, tk8 and tk9: forward (outward) when true.
    bool DrawDirection();

    Window& window_;
    host::RandomSource& random_;
    CarpetState s_;
    Options options_;
    bool gaveUp_ = false;
    Origin origin_;
    long long images_ = 0;  // cycles started, nested ones included
    // Failed Modul calls: a failed call leaves the previous cell's ModV to the
    // next cell, which ties the cells of different rows together.
    long long modulFailures_ = 0;
};

inline host::Colour Carpet::CellColour(double u, double v, host::Fault& f) const noexcept {
    // Sweeps read about half a million cells per image, nearly all at whole
    // indices inside the grid and with NCol whole: those take a short path
    // with the same result as rounding the indices and taking the remainder
    // by the numeric rules.
    const Grid& g = s_.grid;
    const bool whole = u >= 0 && v >= 0 && u < g.Columns() && v < g.Rows() && u == static_cast<int>(u) &&
                       v == static_cast<int>(v);
    const std::int16_t cell = whole ? g.Cell(static_cast<int>(u), static_cast<int>(v)) : g.Read(u, v, f);
    const float nCol = s_.NCol;
    if (nCol >= 1 && nCol <= 15 && nCol == static_cast<int>(nCol)) {
        const int n = static_cast<int>(nCol);
        if (cell >= 0 && cell < n) return s_.Pal[static_cast<std::size_t>(cell)];
        const int k = cell % n;  // takes the cell's sign, as Mod does
        return s_.Pal[static_cast<std::size_t>(k < 0 ? -k : k)];
    }
    const double k = host::Mod(cell, s_.NCol, f);
    return s_.Pal[static_cast<std::size_t>(k < 0 ? -k : k) & 15u];
}

inline host::Colour Carpet::PositionColour(double p, double q, host::Fault& f) const noexcept {
    if (s_.Mirror != 0) return CellColour(s_.HalfW - p, s_.HalfH - q, f);
    return CellColour(p, q, f);
}

}  // namespace carpet
