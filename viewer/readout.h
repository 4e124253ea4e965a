#pragma once
// The numbers a teacher reads off beside the picture: the Lorentz factor, the
// time dilation t'/t and the length contraction x'/x as the Lorentz diagram
// draws them (the dilated return time G R against R, the contracted length
// R / G against R), and the animation time T.

#include <string>

#include "viewer/viewer.h"

namespace viewer {

struct Readout {
    double gamma = 1;
    double timeRatio = 1;    // t'/t
    double lengthRatio = 1;  // x'/x
    double T = 0;
};

Readout ReadoutOf(const ViewerState& s);

// One line each, three decimals: "γ : 1.250", "t′/t : 1.250", "x′/x : 0.800",
// "T : -94.905" (UTF-8).
std::string ReadoutText(const Readout& r);

// Three decimals; a value that rounds to zero shows no sign.
std::string ThreeDecimals(double x);

}  // namespace viewer
