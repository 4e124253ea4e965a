#pragma once
// The light-clock viewer: Form2's handlers, the scene frame and the animation,
// all working on one ViewerState. It talks to the platform only through
// viewer::Window, so the same engine runs in the window, in zembrano-render,
// in the benchmarks and under the scripted test host.

#include <array>
#include <string>

#include "host/colour.h"
#include "viewer/window.h"

namespace viewer {

class Drawing;
class FrameRecord;

// The main window's smallest outer size in its normal state: the panel's
// width plus kMinDrawingWidthTwips wide.
inline constexpr int kMinOuterHeightTwips = 5880;
inline constexpr int kMinDrawingWidthTwips = 5400;

// 360 / DegStep + 1: one entry per clock direction, index 36 repeating index 0.
inline constexpr int kClockPoints = 37;
using ClockArray = std::array<double, kClockPoints>;

// Every value the handlers, Scene and Animate share, held for the program's
// whole life. Reals are double; flags, counters and indices are integers; all
// start at 0 until Form_Load assigns them.
struct ViewerState {
    double Pi = 0;
    double ArgY = 0;  // projection angle of the y axis, radians
    double ModY = 0;  // projection length of the y axis
    double YtoU = 0;  // screen u per unit of y
    double YtoV = 0;  // screen v per unit of y
    double Beta = 0;
    double Gamma = 0;
    double SloDwn = 0;  // the animation's step is GammaR / SloDwn
    double Span = 0;    // axis unit
    double Radius = 0;  // light-clock radius in user units
    int DegStep = 0;    // degrees between neighbouring clocks
    int NClocks = 0;    // upper index of the clock arrays

    ClockArray MirX{}, MirY{}, MirT{};  // mirror events in the rest system
    ClockArray PtU{}, PtV{};            // screen point last painted per clock

    int I = 0;  // clock index of Scene's and Animate's loops
    double Theta = 0;
    double GammaR = 0;
    double BetaGammaR = 0;
    double BoxX = 0, BoxY = 0, BoxT = 0, BoxU = 0, BoxV = 0;
    double SideX = 0, SideY = 0, SideT = 0, SideU = 0, SideV = 0;

    double T = 0;  // animation time, -GammaR .. GammaR
    double PhX = 0, PhY = 0, PhT = 0;
    double CenX = 0, CenY = 0, CenT = 0, CenU = 0, CenV = 0;
    double Slope = 0;

    host::Colour TraceColour = 0;
    int TraceIdx = 0;  // 0..8

    int Redraw = 0;       // 1: end the running animation, clear, draw anew
    int View2D = 0;       // 0: x, y, t; 1: x, y
    int Standpoint = 0;   // 0: rest system; 1: moving system
    int ShowLorentz = 0;  // 1: draw the Lorentz diagram
    int Tracing = 0;      // 1: light signals leave coloured traces

    std::string InfoText;
    std::string CrLf;
};

// The lengths the Lorentz diagram draws, the products formed as it forms them:
// C = R / Gamma, then B R, G R, B G R, G G R and B G G R.
struct LorentzLengths {
    double C, BR, GR, BGR, GGR, BGGR;
};
LorentzLengths LorentzLengthsOf(double R, double Beta, double Gamma);

// How wide lines, circles and points are drawn: 1 is the designed picture.
inline constexpr int kMinLineWidth = 1;
inline constexpr int kMaxLineWidth = 4;

class Viewer {
public:
    explicit Viewer(Window& window) : window_(window) {}

    ViewerState& State() noexcept { return s_; }
    const ViewerState& State() const noexcept { return s_; }

    // Form2.
    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    void Timer1_Timer();

    // The control panel.
    void HScroll1_Change();
    void HScroll2_Change();
    void HScroll3_Change();
    void HScroll4_Change();
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void Option4_Click();
    void Check3_Click();
    void Check4_Click();
    void Command1_Click();
    void Command2_Click();

    // FormHlp, the info window: its close box resets the info button.
    void FormHlp_Form_Unload();

    // One frame, then one animation run.
    void Scene();
    void Animate();

    // Lines, circles and signal points this many pixels wide, the centre dot
    // three times as wide; from the next frame on.
    void SetLineWidth(int width) noexcept { lineWidth_ = width; }
    int LineWidth() const noexcept { return lineWidth_; }
    // Keeps what is painted in the record too (nullptr: no record).
    void Record(FrameRecord* record) noexcept { record_ = record; }

private:
    void BuildInfoText();
    void ProjectY();
    void LorentzDiagram(Drawing& d);

    Window& window_;
    ViewerState s_;
    // Whether Form2's scale is the user scale (set by a resize) rather than
    // twips: a nested resize leaves it so for the resize that raised it.
    bool userScale_ = false;
    int lineWidth_ = 1;
    FrameRecord* record_ = nullptr;
};

}  // namespace viewer
