// Form2: the viewer window's handlers. They only change the state and raise
// Redraw (a resize also sets the scale and clears); the drawing is done by
// Scene and Animate on the next timer tick.

#include <cmath>

#include "host/maths.h"
#include "host/numeric.h"
#include "viewer/drawing.h"
#include "viewer/viewer.h"

namespace viewer {

namespace {

int Twips(double x) { return static_cast<int>(host::RoundHalfEven(x)); }
}  // namespace

void Viewer::Form_Load() {
    window_.MoveTwips(Twips(0.2 * window_.ScreenWidthTwips()), Twips(0.1 * window_.ScreenHeightTwips()));
    window_.MoveInfoTwips(0, 0);

    s_.Pi = 4 * host::maths::atan(1.0);
    s_.ArgY = (window_.ScrollValue(3) * s_.Pi) / 180;
    s_.ModY = window_.ScrollValue(4) * 0.01;
    ProjectY();
    s_.Beta = 0;
    s_.Gamma = 1 / std::sqrt(1 - s_.Beta * s_.Beta);
    s_.DegStep = 10;
    s_.SloDwn = 1000;
    s_.NClocks = 360 / s_.DegStep;
    s_.MirX.fill(0);
    s_.MirY.fill(0);
    s_.MirT.fill(0);
    s_.PtU.fill(0);
    s_.PtV.fill(0);
    s_.View2D = 0;
    s_.Standpoint = 0;
    s_.Tracing = 0;
    s_.ShowLorentz = 0;
    BuildInfoText();
}

void Viewer::Form_Resize() {
    if (window_.State() == host::WindowState::Minimized) return;
    window_.SetPanelVisible(false);
    userScale_ = false;  // back to twips

    // Each setter raises a nested resize at once where the platform does so;
    // that resize sets the user scale, which the reads below then see.
    if (window_.State() == host::WindowState::Normal && window_.OuterHeightTwips() < kMinOuterHeightTwips)
        window_.SetOuterHeightTwips(kMinOuterHeightTwips);
    // The floor is compared in twips whatever scale a nested resize left:
    // read in user units, the panel's width would shrink to a few units and
    // let a window that was too short and slightly too narrow stay narrow.
    const int floorWidth = window_.PanelWidthTwips() + kMinDrawingWidthTwips;
    if (window_.State() == host::WindowState::Normal && window_.OuterWidthTwips() < floorWidth)
        window_.SetOuterWidthTwips(floorWidth);

    s_.Span = 320;
    // Panel width and client size in the window's current scale: twips, or
    // the user units a nested resize has set (E comes out the same; H is
    // negative there, which the sign correction absorbs).
    double PW = window_.PanelWidthTwips();
    double CW = window_.ClientWidthTwips();
    double CH = window_.ClientHeightTwips();
    if (userScale_) {
        const host::Raster& r = window_.Surface();
        const double scaleWidth = r.ScaleRight() - r.ScaleLeft();
        PW = PW * scaleWidth / CW;
        CW = scaleWidth;
        CH = r.ScaleBottom() - r.ScaleTop();
    }
    const double E = host::Single(640 * PW / (CW - PW));
    double H = 320 * CH / (CW - PW);
    if (H < 0) H = -H;
    window_.Surface().SetUserScale(-0.9 * s_.Span, 0.9 * H, 0.9 * s_.Span + E, -0.9 * H);
    userScale_ = true;

    s_.Span = 100;
    s_.Radius = 95 * s_.Span / 100;
    Drawing(window_.Surface(), record_).Clear();
    s_.Redraw = 1;
}

void Viewer::Form_Unload() { window_.EndProgram(); }

void Viewer::Timer1_Timer() { Scene(); }

void Viewer::ProjectY() {
    s_.YtoU = s_.ModY * host::maths::cos(s_.ArgY);
    s_.YtoV = s_.ModY * host::maths::sin(s_.ArgY);
}

void Viewer::HScroll1_Change() {
    s_.Beta = window_.ScrollValue(1) * 0.05;
    s_.Gamma = 1 / std::sqrt(1 - s_.Beta * s_.Beta);
    window_.SetCaption(Caption::Label1, "v/c : " + host::NumberText(s_.Beta));
    s_.Redraw = 1;
}

// The playback speed alone changes the running animation without ending it.
void Viewer::HScroll2_Change() {
    const int value = window_.ScrollValue(2);
    s_.SloDwn = 1000 * host::maths::pow(1.5, value);
    window_.SetCaption(Caption::Label2, "SloDwn : " + host::NumberText(value));
}

void Viewer::HScroll3_Change() {
    const int value = window_.ScrollValue(3);
    s_.ArgY = (value * s_.Pi) / 180;
    window_.SetCaption(Caption::Label3, "arg y : " + host::NumberText(value));
    ProjectY();
    s_.Redraw = 1;
}

void Viewer::HScroll4_Change() {
    s_.ModY = window_.ScrollValue(4) * 0.01;
    window_.SetCaption(Caption::Label4, "mod y : " + host::NumberText(s_.ModY));
    ProjectY();
    s_.Redraw = 1;
}

void Viewer::Option1_Click() {
    s_.Standpoint = 0;
    s_.Redraw = 1;
}

void Viewer::Option2_Click() {
    s_.Standpoint = 1;
    s_.Redraw = 1;
}

void Viewer::Option3_Click() {
    s_.View2D = 0;
    s_.Redraw = 1;
}

void Viewer::Option4_Click() {
    s_.View2D = 1;
    s_.Redraw = 1;
}

void Viewer::Check3_Click() {
    s_.ShowLorentz = std::abs(1 - s_.ShowLorentz);
    s_.Redraw = 1;
}

void Viewer::Check4_Click() {
    s_.Tracing = std::abs(1 - s_.Tracing);
    s_.Redraw = 1;
}

void Viewer::Command1_Click() { window_.EndProgram(); }

}  // namespace viewer
