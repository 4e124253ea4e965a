// Animate: one run of the light clock. The 37 signals move on straight world
// lines from the emission event to their mirror events and back to the return
// event; every step erases (or traces) the previous points, paints the new
// ones and the clock centre, then lets pending events run.

#include "viewer/colours.h"
#include "viewer/drawing.h"
#include "viewer/viewer.h"

namespace viewer {

namespace {
constexpr int kCentreDotWidth = 3;  // times the line width
}  // namespace

void Viewer::Animate() {
    s_.T = -s_.GammaR;
    for (;;) {
        s_.T = s_.T + s_.GammaR / s_.SloDwn;  // SloDwn may change between steps
        if (s_.T > s_.GammaR) return;          // the picture stays for the next frame

        // Fetched every step: a resize inside the pump may resize the surface.
        Drawing d(window_.Surface(), record_);
        const bool view3D = s_.View2D == 0;
        const double T = s_.T;
        const double G = s_.GammaR;
        const double B = s_.BetaGammaR;

        for (s_.I = 0; s_.I <= 360 / s_.DegStep; ++s_.I) {
            const int i = s_.I;
            const double M = s_.MirX[i];
            const double Y = s_.MirY[i];
            const double S = s_.MirT[i];
            if (s_.Standpoint == 0) {
                // Rest time T: each signal meets its mirror at its own MirT.
                if (T < S) {
                    s_.PhX = -B + (T + G) * (M + B) / (S + G);
                    s_.PhY = (T + G) * Y / (S + G);
                } else {
                    s_.PhX = B + (G - T) * (M - B) / (G - S);
                    s_.PhY = (G - T) * Y / (G - S);
                }
                s_.PhT = view3D ? T : 0;
            } else if (T < 0) {
                // Moving system: T / G runs from -1 through 0 at every mirror to 1.
                s_.PhX = -B + (T + G) * (M + B) / G;
                s_.PhY = (T + G) * Y / G;
                s_.PhT = view3D ? -G + (T + G) * (S + G) / G : 0;
            } else {
                s_.PhX = B + (G - T) * (M - B) / G;
                s_.PhY = (G - T) * Y / G;
                s_.PhT = view3D ? G + (G - T) * (S - G) / G : 0;
            }
            d.Point(s_.PtU[i], s_.PtV[i], s_.TraceColour);
            s_.PtU[i] = s_.YtoU * s_.PhY + s_.PhX;
            s_.PtV[i] = s_.YtoV * s_.PhY + s_.PhT;
            d.Point(s_.PtU[i], s_.PtV[i], kYellow);
        }

        d.PenWidth(kCentreDotWidth * lineWidth_);
        d.Point(s_.CenU, s_.CenV, kBlack);
        d.PenWidth(lineWidth_);

        s_.CenX = T * s_.Beta;
        s_.CenY = 0;
        s_.CenT = view3D ? T : 0;
        s_.Slope = T == 0 ? 0 : s_.CenT / T;
        s_.CenU = s_.YtoU * s_.CenY + s_.CenX;
        s_.CenV = s_.YtoV * s_.CenY + s_.CenT;

        d.Line(-2 * s_.Span, 0, 2 * s_.Span, 0, kLightGrey);
        d.Line(-B, -s_.Slope * G, B, s_.Slope * G, kCyanDark);

        d.PenWidth(kCentreDotWidth * lineWidth_);
        d.Point(s_.CenU, s_.CenV, kCyan);
        d.PenWidth(lineWidth_);

        window_.PumpEvents();
        if (s_.Redraw == 1) {
            Drawing(window_.Surface(), record_).Clear();
            return;
        }
    }
}

}  // namespace viewer
