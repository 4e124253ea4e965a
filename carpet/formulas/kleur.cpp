// Kleur: one cell of the grid. The family computes and stores the value; Kleur
// then reduces the cell to a colour index and keeps CellMin and CellMax.

#include <cmath>

#include "carpet/carpet.h"
#include "carpet/formulas/cells.h"

namespace carpet {

void Carpet::Kleur() {
    s_.KX = s_.FlipX == 0 ? s_.X : s_.HalfW - s_.X;

    host::Fault f = host::Fault::None;
    const auto in = formulas::CellInputs<double>::From(s_);
    const double family = s_.Family;
    if (family == 1)
        KleurDirect(in, f);
    else if (family == 2)
        KleurRadial(in, f);
    else if (family == 3)
        KleurPolar(in, f);
    else
        KleurDistance(in, f);

    std::int16_t* cell = formulas::CellAt(s_.grid, s_.KX, s_.Y, f);
    if (f == host::Fault::None) formulas::Store(std::fabs(host::Mod(*cell, s_.NCol, f)), cell, f);
    if (f != host::Fault::None) {
        // The failed store never happened: the cell keeps what it held and
        // the bookkeeping does not see it.
        OnFailure();
        return;
    }
    if (s_.CellMin > *cell) s_.CellMin = *cell;
    if (s_.CellMax < *cell) s_.CellMax = *cell;
}

}  // namespace carpet
