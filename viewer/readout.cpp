#include "viewer/readout.h"

#include "host/numeric.h"

namespace viewer {

Readout ReadoutOf(const ViewerState& s) {
    // Before the first resize there is no radius yet; any length gives the ratios.
    const double R = s.Radius > 0 ? s.Radius : 1;
    const LorentzLengths L = LorentzLengthsOf(R, s.Beta, s.Gamma);
    return {s.Gamma, L.GR / R, L.C / R, s.T};
}

std::string ThreeDecimals(double x) {
    // Not printf: the window's locale may use a decimal comma.
    std::string out = host::FixedText(x, 3);
    if (out == "-0.000") out = "0.000";
    return out;
}

std::string ReadoutText(const Readout& r) {
    return "\u03b3 : " + ThreeDecimals(r.gamma) + "\nt\u2032/t : " + ThreeDecimals(r.timeRatio) + "\nx\u2032/x : " +
           ThreeDecimals(r.lengthRatio) + "\nT : " + ThreeDecimals(r.T);
}

}  // namespace viewer
