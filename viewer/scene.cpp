// Scene: the fixed part of a frame (labels, axes, world lines, y axis, Lorentz
// diagram, clock outline and box) and the mirror events the animation runs
// between. It never clears: a frame is drawn over what the last run left.

#include <cmath>

#include "host/maths.h"
#include "host/numeric.h"
#include "viewer/colours.h"
#include "viewer/drawing.h"
#include "viewer/viewer.h"

namespace viewer {

namespace {

// Trace colours by TraceIdx: each colour twice, then a black frame that wipes
// the oldest traces.
constexpr host::Colour kTraceColours[9] = {
    kBlack, kBlue, kBlue, kBlack, host::StandardColour(2), host::StandardColour(2),
    kBlack, host::StandardColour(4), host::StandardColour(4),
};
}  // namespace

void Viewer::Scene() {
    window_.SetPanelVisible(true);
    s_.Redraw = 0;

    const double R = s_.Radius;
    const bool view3D = s_.View2D == 0;
    s_.GammaR = R * s_.Gamma;
    s_.BetaGammaR = s_.Beta * s_.GammaR;
    const double GR = s_.GammaR;
    const double BGR = s_.BetaGammaR;

    auto place = [this](AxisLabel label, double left, double top) {
        window_.PlaceLabel(label, host::Single(left), host::Single(top));
    };
    place(AxisLabel::x_as, 1.8 * R, -0.01 * R);
    place(AxisLabel::x_mov_as, 1.15 * GR, view3D ? BGR - 0.01 * R : -0.01 * R);
    place(AxisLabel::t_as, 0, 1.25 * R);
    place(AxisLabel::t_mov_as, BGR, 1.15 * GR);
    place(AxisLabel::y_as, 2 * R * s_.YtoU, 2 * R * s_.YtoV);
    window_.SetLabelVisible(AxisLabel::t_as, view3D);
    window_.SetLabelVisible(AxisLabel::t_mov_as, view3D);

    Drawing d(window_.Surface(), record_);
    d.PenWidth(lineWidth_);
    const double span = s_.Span;
    d.Line(-2 * span, 0, 2 * span, 0, kLightGrey);
    if (view3D) d.Line(0, -span, 0, span, kLightGrey);

    d.Line(-R, -0.05 * R, -R, 0.05 * R, kWhite);
    d.Line(R, -0.05 * R, R, 0.05 * R, kWhite);
    if (view3D) {
        d.Line(-0.05 * R, -R, 0.05 * R, -R, kWhite);
        d.Line(-0.05 * R, R, 0.05 * R, R, kWhite);

        const double C = R / s_.Gamma;
        d.Line(-C - BGR, -GR, -C + BGR, GR, kCyanDark);  // rear mirror
        d.Line(C - BGR, -GR, C + BGR, GR, kCyanDark);    // front mirror
        d.Line(-GR, -BGR, GR, BGR, kCyanDark);           // x' axis
    }

    d.Line(-R * s_.YtoU, -R * s_.YtoV, 0, 0, kLightGrey);
    d.ContinueLine(R * s_.YtoU, R * s_.YtoV, kWhite);

    if (view3D && s_.ShowLorentz == 1) LorentzDiagram(d);

    // The outline: every mirror event, projected.
    for (s_.I = 0; s_.I <= 360 / s_.DegStep; ++s_.I) {
        const int i = s_.I;
        s_.Theta = ((s_.I * s_.DegStep) * s_.Pi) / 180;
        s_.MirX[i] = host::maths::cos(s_.Theta) * (R * s_.Gamma);
        s_.MirY[i] = host::maths::sin(s_.Theta) * R;
        s_.MirT[i] = s_.MirX[i] * s_.Beta;
        s_.PtU[i] = s_.YtoU * s_.MirY[i] + s_.MirX[i];
        s_.PtV[i] = s_.YtoV * s_.MirY[i] + (view3D ? s_.MirT[i] : 0);
        if (i > 0) d.Line(s_.PtU[i - 1], s_.PtV[i - 1], s_.PtU[i], s_.PtV[i], kMagentaDark);
    }

    // The clock box: a corner P and a half side Q, projected.
    s_.BoxX = GR;
    s_.BoxY = 0;
    s_.BoxT = view3D ? s_.Beta * s_.BoxX : 0;
    s_.SideX = 0;
    s_.SideY = R;
    s_.SideT = 0;
    s_.BoxU = s_.YtoU * s_.BoxY + s_.BoxX;
    s_.BoxV = s_.YtoV * s_.BoxY + s_.BoxT;
    s_.SideU = s_.YtoU * s_.SideY + s_.SideX;
    s_.SideV = s_.YtoV * s_.SideY + s_.SideT;
    const double PU = s_.BoxU, PV = s_.BoxV, QU = s_.SideU, QV = s_.SideV;
    d.Line(PU - QU, PV - QV, PU + QU, PV + QV, kMagentaDark);
    d.ContinueLine(QU - PU, QV - PV, kMagenta);
    d.ContinueLine(-PU - QU, -PV - QV, kMagentaDark);
    d.ContinueLine(PU - QU, PV - QV, kMagentaDark);

    if (s_.Tracing == 0) {
        s_.TraceColour = host::StandardColour(0);
    } else {
        host::Fault never = host::Fault::None;  // TraceIdx + 1 is a small whole number
        s_.TraceIdx = static_cast<int>(host::Mod(s_.TraceIdx + 1, 9, never));
        s_.TraceColour = kTraceColours[s_.TraceIdx];
    }

    Animate();
}

// Contraction and dilation: the contracted length against R on the x axis,
// the x' axis up to the front mirror event, the dilated return time against R
// on the t axis, and the moving system's line of simultaneity through (0, R).
LorentzLengths LorentzLengthsOf(double R, double Beta, double Gamma) {
    const double B = Beta;
    const double G = Gamma;
    return {R / G, B * R, R * G, B * (R * G), G * (R * G), B * (G * (R * G))};
}

void Viewer::LorentzDiagram(Drawing& d) {
    const double R = s_.Radius;
    const LorentzLengths L = LorentzLengthsOf(R, s_.Beta, s_.Gamma);
    const double C = L.C, BR = L.BR, GR = L.GR, BGR = L.BGR, GGR = L.GGR, BGGR = L.BGGR;
    auto circle = [&](double x, double y, host::Colour c) { d.Circle(x, y, R / 50, c); };

    circle(C, 0, kCyan);
    d.Line(C, 0, R, 0, kCyan);
    circle(R, 0, kCyan);
    circle(R, BR, kWhite);
    d.Line(R, BR, GR, BGR, kWhite);
    circle(GR, BGR, kCyan);
    d.Line(R, 0, R, BR, kBlue);
    d.Line(C, 0, GR, BGR, kBlue);
    circle(0, GR, kCyan);
    d.Line(0, GR, BGR, GR, kBlue);
    circle(BGR, GR, kCyan);
    circle(0, R, kWhite);
    d.Line(0, R, BGGR, GGR, kBlue);
    circle(BGGR, GGR, kWhite);
    d.Line(0, R, 0, GR, kCyan);
    d.Line(BGR, GR, BGGR, GGR, kWhite);
}

}  // namespace viewer
