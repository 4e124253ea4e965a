// Palettes: random colours or distinct standard colours for a pattern attempt,
// black for a blank one. X and Y are the shared loop counters, CurColor the
// candidate of the entry being filled.

#include <algorithm>

#include "carpet/carpet.h"

namespace carpet {

namespace {

// Pal has 16 entries; a tool that fixes NCol above 15 must not write past it.
double LastEntry(float nCol) noexcept { return std::min<double>(nCol, 15); }

}  // namespace

void Carpet::Palet() {
    const bool randomColours = random_.NextRandom() > 0.5;
    const double last = LastEntry(s_.NCol);

    // One draw per component, red first; each rounded half to even.
    auto drawColour = [this] {
        const double r = host::RoundHalfEven(255.0 * random_.NextRandom());
        const double g = host::RoundHalfEven(255.0 * random_.NextRandom());
        const double b = host::RoundHalfEven(255.0 * random_.NextRandom());
        return static_cast<double>(host::ColourRgb(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)));
    };
    auto drawNumber = [this] { return host::Int(15.99999 * random_.NextRandom()); };
    auto draw = [&] { return randomColours ? drawColour() : drawNumber(); };

    s_.Pal[0] = static_cast<host::Colour>(draw());
    for (s_.X = 1; s_.X <= last; s_.X += 1) {
        bool taken;
        do {
            s_.CurColor = draw();
            taken = false;
            for (s_.Y = 0; s_.Y <= s_.X - 1; s_.Y += 1) {
                if (s_.Pal[static_cast<std::size_t>(s_.Y)] == s_.CurColor) {
                    taken = true;
                    break;
                }
            }
        } while (taken);
        s_.Pal[static_cast<std::size_t>(s_.X)] = static_cast<host::Colour>(s_.CurColor);
    }

    if (!randomColours) {
        for (s_.X = 0; s_.X <= last; s_.X += 1) {
            auto& entry = s_.Pal[static_cast<std::size_t>(s_.X)];
            entry = host::StandardColour(static_cast<int>(entry));
        }
    }
}

void Carpet::Palet0() {
    const double last = LastEntry(s_.NCol);
    for (s_.X = 0; s_.X <= last; s_.X += 1) s_.Pal[static_cast<std::size_t>(s_.X)] = host::ColourRgb(0, 0, 0);
}

}  // namespace carpet
