#pragma once
// A carpet engine on the scripted fake window with scripted draws, sized by
// Form_Resize and in the state of a cycle that is computing cells.

#include "tests/support/fake_carpet_window.h"
#include "tests/support/scripted_random.h"

namespace testing_support {

// The per-image values the cell formulas read, with harmless defaults, so a
// test names only the ones it is about.
struct CellParameters {
    double Family = 1;
    float FormulaRoll = 0, RhoRoll = 0, ModulRoll = 0, NCol = 5;
    double Fa = 0.5, Fb = 0.5, FlipX = 0;
    double Angle = 0.17453292519943295;  // pi / 18
    float RingStep = 12;
};

struct ScriptedCarpet {
    explicit ScriptedCarpet(int clientWidth = 1000, int clientHeight = 500)
        : window(clientWidth, clientHeight), engine(window, random), s(engine.State()) {
        window.Attach(engine);
        engine.Form_Resize();
        s.CycleState = 0;
        s.grid.Create(s.HalfW, s.HalfH);
    }

    void Use(const CellParameters& p) {
        s.Family = p.Family;
        s.FormulaRoll = p.FormulaRoll;
        s.RhoRoll = p.RhoRoll;
        s.ModulRoll = p.ModulRoll;
        s.NCol = p.NCol;
        s.Fa = p.Fa;
        s.Fb = p.Fb;
        s.FlipX = p.FlipX;
        s.Angle = p.Angle;
        s.RingStep = p.RingStep;
    }

    // Places the cell loop at (x, y) and computes that one cell.
    void KleurAt(double x, double y) {
        s.X = x;
        s.Y = y;
        engine.Kleur();
    }

    FakeCarpetWindow window;
    ScriptedRandom random;
    carpet::Carpet engine;
    carpet::CarpetState& s;
};

}  // namespace testing_support
