#pragma once
// The colours of the light-clock picture, and the single precision in which
// coordinates go to the host.

#include "host/colour.h"

namespace viewer {

inline constexpr host::Colour kBlack = host::StandardColour(0);
inline constexpr host::Colour kLightGrey = host::StandardColour(7);
inline constexpr host::Colour kCyanDark = host::StandardColour(3);
inline constexpr host::Colour kMagentaDark = host::StandardColour(5);
inline constexpr host::Colour kWhite = host::ColourRgb(255, 255, 255);
inline constexpr host::Colour kCyan = host::ColourRgb(0, 255, 255);
inline constexpr host::Colour kBlue = host::ColourRgb(0, 0, 255);
inline constexpr host::Colour kMagenta = host::ColourRgb(255, 0, 255);
inline constexpr host::Colour kYellow = host::ColourRgb(255, 255, 0);

inline float F(double x) noexcept { return static_cast<float>(x); }

}  // namespace viewer
