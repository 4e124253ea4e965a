// The random parameters of one attempt. The draws follow one another in a
// fixed order, so a given random sequence always gives the same image.

#include <cmath>

#include "carpet/carpet.h"
#include "host/maths.h"

namespace carpet {

namespace {

// Stores a value the state holds in single precision; the arithmetic that
// produced it stays double.
float AsSingle(double x) noexcept { return static_cast<float>(x); }

void SetDirection(CarpetState& s, double step) noexcept {
    if (step > 0) {
        s.XFrom = 0;
        s.XTo = s.HalfW;
        s.YFrom = 0;
        s.YTo = s.HalfH;
        s.SweepStep = 1;
    } else {
        s.XFrom = s.HalfW;
        s.XTo = 0;
        s.YFrom = s.HalfH;
        s.YTo = 0;
        s.SweepStep = -1;
    }
}

}  // namespace

void Carpet::Parms() {
    s_.Pi = 4 * host::maths::atan(1.0);

    SetDirection(s_, random_.NextRandom() < 0.5 ? 1 : -1);

    do {
        s_.NCol = AsSingle(host::Int(16.0 * random_.NextRandom()));
    } while (s_.NCol < 2 || s_.NCol > 15);

    s_.FamilyRoll = AsSingle(100.0 * random_.NextRandom());
    if (s_.FamilyRoll < 30)
        s_.Family = 1;
    else if (s_.FamilyRoll < 74)
        s_.Family = 2;
    else if (s_.FamilyRoll < 82)
        s_.Family = 3;
    else
        s_.Family = 4;  // FamilyRoll is below 100: the last row always holds

    s_.FormulaRoll = AsSingle(120.0 * random_.NextRandom());
    s_.RhoRoll = AsSingle(99.0 * random_.NextRandom());
    s_.ModulRoll = AsSingle(99.0 * random_.NextRandom());
    s_.Mirror = random_.NextRandom() < 0.6 ? 0 : 1;
    s_.FlipX = random_.NextRandom() < 0.5 ? 0 : 1;
    s_.SweepRoll = AsSingle(host::Int(1.0 + 71.0 * random_.NextRandom()));
    s_.ImageKind = random_.NextRandom() > 0.95 ? 2 : 1;

    // Each product takes two draws in a fixed order: no unsequenced operands.
    const double a1 = random_.NextRandom();
    const double a2 = random_.NextRandom();
    s_.Fa = 0.05 + a1 * a2;
    const double b1 = random_.NextRandom();
    const double b2 = random_.NextRandom();
    s_.Fb = 0.05 + b1 * b2;

    const double sector = host::Single(1.0 / 36 + random_.NextRandom() / 9.0);
    s_.Angle = s_.Pi * sector;
    s_.RingStep = AsSingle(5.0 + 90.0 * random_.NextRandom());
}

void Carpet::ApplyFixedParameters() {
    const FixedParameters& p = options_.fixed;
    if (p.Family) s_.Family = *p.Family;
    if (p.FormulaRoll) s_.FormulaRoll = AsSingle(*p.FormulaRoll);
    if (p.RhoRoll) s_.RhoRoll = AsSingle(*p.RhoRoll);
    if (p.ModulRoll) s_.ModulRoll = AsSingle(*p.ModulRoll);
    if (p.NCol) s_.NCol = AsSingle(*p.NCol);
    if (p.Fa) s_.Fa = *p.Fa;
    if (p.Fb) s_.Fb = *p.Fb;
    if (p.Angle) s_.Angle = *p.Angle;
    if (p.RingStep) s_.RingStep = AsSingle(*p.RingStep);
    if (p.FlipX) s_.FlipX = *p.FlipX;
    if (p.Mirror) s_.Mirror = *p.Mirror;
    if (p.SweepRoll) s_.SweepRoll = AsSingle(*p.SweepRoll);
    if (p.ImageKind) s_.ImageKind = *p.ImageKind;
    if (p.SweepStep) {
        if (*p.SweepStep == 1 || *p.SweepStep == -1)
            SetDirection(s_, *p.SweepStep);
        else if (*p.SweepStep != 0)  // a step of 0 would never end a sweep
            s_.SweepStep = *p.SweepStep;
    }
    if (options_.forcedDirection != 0) SetDirection(s_, options_.forcedDirection);
}

}  // namespace carpet
