#pragma once
// Colours are 24-bit values 0xBBGGRR: red in the low byte.

#include <cstdint>

namespace host {

using Colour = std::uint32_t;

constexpr Colour ColourRgb(int r, int g, int b) noexcept {
    return static_cast<Colour>(r) + 256u * static_cast<Colour>(g) + 65536u * static_cast<Colour>(b);
}

// The standard 16-colour palette: 0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 yellow, 7 light grey, 8 grey, 9..15 the bright forms of 1..7.
constexpr Colour StandardColour(int n) noexcept {
    constexpr Colour kTable[16] = {
        ColourRgb(0, 0, 0),       ColourRgb(0, 0, 128),     ColourRgb(0, 128, 0),
        ColourRgb(0, 128, 128),   ColourRgb(128, 0, 0),     ColourRgb(128, 0, 128),
        ColourRgb(128, 128, 0),   ColourRgb(192, 192, 192), ColourRgb(128, 128, 128),
        ColourRgb(0, 0, 255),     ColourRgb(0, 255, 0),     ColourRgb(0, 255, 255),
        ColourRgb(255, 0, 0),     ColourRgb(255, 0, 255),   ColourRgb(255, 255, 0),
        ColourRgb(255, 255, 255),
    };
    return kTable[n & 15];
}

// The raster stores pixels as 0xFFRRGGBB, the layout of a 32-bit RGB image.
constexpr std::uint32_t ToArgb(Colour c) noexcept {
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

constexpr Colour FromArgb(std::uint32_t argb) noexcept {
    return ((argb >> 16) & 0xFFu) | (argb & 0xFF00u) | ((argb & 0xFFu) << 16);
}

}  // namespace host
