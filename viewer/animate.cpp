// Animate: one run of the light clock. The 37 signals move on straight world
// lines from the emission event to their mirror events and back to the return
// event; every step erases (or traces) the previous points, paints the new
// ones and the clock centre, then lets pending events run.

#include "viewer/colours.h"
#include "viewer/viewer.h"

namespace viewer {

namespace {
constexpr int kCentreDotWidth = 3;
}  // namespace

void Viewer::Animate() {
    s_.T = -s_.GammaR;
    for (;;) {
        s_.T = s_.T + s_.GammaR / s_.SloDwn;  // SloDwn may change between steps
        if (s_.T > s_.GammaR) return;          // the picture stays for the next frame

        // Fetched every step: a resize inside the pump may resize the surface.
        host::Raster& r = window_.Surface();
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
            r.PlotPoint(F(s_.PtU[i]), F(s_.PtV[i]), s_.TraceColour);
            s_.PtU[i] = s_.YtoU * s_.PhY + s_.PhX;
            s_.PtV[i] = s_.YtoV * s_.PhY + s_.PhT;
            r.PlotPoint(F(s_.PtU[i]), F(s_.PtV[i]), kYellow);
        }

        r.SetPenWidth(kCentreDotWidth);
        r.PlotPoint(F(s_.CenU), F(s_.CenV), kBlack);
        r.SetPenWidth(1);

        s_.CenX = T * s_.Beta;
        s_.CenY = 0;
        s_.CenT = view3D ? T : 0;
        s_.Slope = T == 0 ? 0 : s_.CenT / T;
        s_.CenU = s_.YtoU * s_.CenY + s_.CenX;
        s_.CenV = s_.YtoV * s_.CenY + s_.CenT;

        r.DrawLine(F(-2 * s_.Span), 0, F(2 * s_.Span), 0, kLightGrey);
        r.DrawLine(F(-B), F(-s_.Slope * G), F(B), F(s_.Slope * G), kCyanDark);

        r.SetPenWidth(kCentreDotWidth);
        r.PlotPoint(F(s_.CenU), F(s_.CenV), kCyan);
        r.SetPenWidth(1);

        window_.PumpEvents();
        if (s_.Redraw == 1) {
            window_.Surface().ClearSurface();
            return;
        }
    }
}

}  // namespace viewer
