// PLACEHOLDER until the palettes land.
#include "carpet/carpet.h"

namespace carpet {
void Carpet::Palet() { for (int i = 0; i < 16; ++i) s_.Pal[i] = host::StandardColour(i); }
void Carpet::Palet0() { for (int i = 0; i <= static_cast<int>(s_.NCol); ++i) s_.Pal[i] = 0; }
}  // namespace carpet
