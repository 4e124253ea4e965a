// PLACEHOLDER until the cell formulas land.
#include "carpet/carpet.h"

namespace carpet {
void Carpet::Modul() { s_.ModV = s_.NCol; }
void Carpet::Kleur() {
    const int x = static_cast<int>(s_.X), y = static_cast<int>(s_.Y);
    s_.grid.Cell(x, y) = static_cast<std::int16_t>((x / 8 + y / 8) % static_cast<int>(s_.NCol));
    if (s_.CellMax < s_.grid.Cell(x, y)) s_.CellMax = s_.grid.Cell(x, y);
}
void Carpet::KleurDirect(host::Fault&) {}
void Carpet::KleurRadial(host::Fault&) {}
void Carpet::KleurPolar(host::Fault&) {}
void Carpet::KleurDistance(host::Fault&) {}
}  // namespace carpet
