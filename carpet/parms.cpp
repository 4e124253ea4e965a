// PLACEHOLDER until the parameter roll lands.
#include "carpet/carpet.h"

namespace carpet {
void Carpet::Parms() {
    s_.Pi = 4 * std::atan(1.0);
    s_.XFrom = 0; s_.XTo = s_.HalfW; s_.YFrom = 0; s_.YTo = s_.HalfH; s_.SweepStep = 1;
    s_.NCol = 2 + static_cast<int>(random_.NextRandom() * 14);
    s_.ImageKind = 1; s_.SweepRoll = 8; s_.Family = 1;
}
void Carpet::ApplyFixedParameters() {}
}  // namespace carpet
