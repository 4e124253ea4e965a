#pragma once
// A carpet engine on the scripted fake window with scripted draws, sized by
// Form_Resize and in the state of a cycle that is computing cells.

#include "tests/support/fake_carpet_window.h"
#include "tests/support/scripted_random.h"

namespace testing_support {

struct ScriptedCarpet {
    explicit ScriptedCarpet(int clientWidth = 1000, int clientHeight = 500)
        : window(clientWidth, clientHeight), engine(window, random), s(engine.State()) {
        window.Attach(engine);
        engine.Form_Resize();
        s.CycleState = 0;
        s.grid.Create(s.HalfW, s.HalfH);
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
