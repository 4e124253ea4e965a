// The image cycle: attempts until the grid shows more than colour 0, one sweep,
// then the pause before the next image.

#include "carpet/carpet.h"

namespace carpet {

void Carpet::Cyclus() {
    if (s_.Running == 0) return;
    random_.ReseedFromClock();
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
    window_.PumpEvents();
    if (s_.CycleState == 1) return;  // a resize, the right button or a nested cycle decided
    window_.Timer1().SetEnabled(true);
    s_.CycleState = 1;
    window_.Timer1().SetInterval(static_cast<int>(s_.WaitMs));
}

void Carpet::Attempt() {
    s_.grid.Create(s_.HalfW, s_.HalfH);
    Parms();
    ApplyFixedParameters();
    if (s_.ImageKind == 2)
        Palet0();
    else
        Palet();
    const double xTo = s_.HalfW;
    const double yTo = s_.HalfH;
    const bool blank = s_.ImageKind == 2;
    for (s_.X = 0; s_.X <= xTo; s_.X += 1) {
        for (s_.Y = 0; s_.Y <= yTo; s_.Y += 1) {
            if (blank)
                s_.grid.Cell(static_cast<int>(s_.X), static_cast<int>(s_.Y)) = 0;
            else
                Kleur();
        }
    }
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
    window_.PumpEvents();
    return s_.CycleState == 1;
}

bool Carpet::DrawDirection() {
    const bool outward = random_.NextRandom() < 0.5f;
    if (options_.forcedDirection != 0) return options_.forcedDirection > 0;
    return outward;
}

}  // namespace carpet
