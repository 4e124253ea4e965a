#pragma once
// The control panel Picture1 as designed: its controls in order, with their
// ranges, steps, captions and places in twips, and the name each setting has
// in zembrano-render's options and in a page's address. The Qt window builds
// its panel from this table and the page gets it as JSON, so both show the
// same panel.

#include <string>

#include "host/json.h"

#include "viewer/viewer.h"

namespace viewer::panel {

inline constexpr int kPanelWidthTwips = 1212;
// Below everything the panel's design holds (the End button ends at 5415).
inline constexpr int kReadoutTop = 5520;
inline constexpr int kReadoutWidth = 1092;
inline constexpr int kReadoutHeight = 900;  // four lines
inline constexpr int kStepsPerShiftStep = 10;

inline constexpr host::Colour kButtonColour = host::ColourRgb(255, 255, 192);
inline constexpr host::Colour kMovingAxisColour = host::ColourRgb(0, 255, 255);
// The rest system's axis labels, as pictures and pages draw them (the window
// takes its palette's highlighted text, white on the usual themes).
inline constexpr host::Colour kStillAxisColour = host::ColourRgb(255, 255, 255);
// The axis labels' font in pixels at font scale 1.
inline constexpr int kLabelPixels = 11;

// Rectangles in twips: left, top, width, height.
struct TwipsRect {
    int left, top, width, height;
};

struct ScrollDesign {
    const char* name;
    const char* key;  // the option's name
    TwipsRect rect;
    int minimum, maximum, value, smallChange, largeChange;
    void (Viewer::*onChange)();
};

inline constexpr ScrollDesign kScrolls[] = {
    {"HScroll1", "speed", {120, 120, 972, 252}, -18, 18, 0, 1, 1, &Viewer::HScroll1_Change},
    {"HScroll2", "slowdown", {120, 600, 972, 252}, -6, 6, 0, 1, 1, &Viewer::HScroll2_Change},
    {"HScroll3", "arg-y", {120, 1080, 972, 252}, 0, 360, 300, 2, 10, &Viewer::HScroll3_Change},
    {"HScroll4", "mod-y", {120, 1560, 972, 252}, 10, 120, 45, 1, 10, &Viewer::HScroll4_Change},
};

// Each scroll bar's caption below it, in the same order.
struct LabelDesign {
    const char* name;
    const char* caption;
    TwipsRect rect;
};

inline constexpr LabelDesign kCaptions[] = {
    {"Label1", "v/c : 0", {120, 360, 972, 252}},
    {"Label2", "SloDwn : 0", {120, 840, 975, 255}},
    {"Label3", "arg y : 300", {120, 1320, 1215, 255}},
    {"Label4", "mod y : .45", {120, 1800, 975, 255}},
};

// In the order of viewer::AxisLabel; placed by Scene, so only the size is designed.
struct AxisDesign {
    const char* name;
    const char* caption;
    int width, height;
    bool moving;  // the moving system's axes are cyan
};

inline constexpr host::Colour AxisColour(const AxisDesign& d) { return d.moving ? kMovingAxisColour : kStillAxisColour; }

inline constexpr AxisDesign kAxes[] = {
    {"x_as", "x", 100, 200, false},         {"t_as", "t", 100, 200, false},
    {"y_as", "y=y'", 345, 195, false},      {"x_mov_as", "x'", 150, 200, true},
    {"t_mov_as", "t'", 100, 200, true},
};

// Options lie in their frame, at positions relative to it; the frame's key
// takes the option's value.
struct OptionDesign {
    const char* name;
    const char* caption;
    const char* value;
    TwipsRect rect;
    bool selected;
    void (Viewer::*onClick)();
};

struct FrameDesign {
    const char* name;
    const char* caption;
    const char* key;
    TwipsRect rect;
    OptionDesign options[2];
};

inline constexpr FrameDesign kFrames[] = {
    {"Frame1", "Standpoint", "standpoint", {0, 2040, 1212, 855},
     {{"Option1", "Rest system", "rest", {0, 240, 1212, 252}, true, &Viewer::Option1_Click},
      {"Option2", "Mov. system", "moving", {0, 480, 1212, 252}, false, &Viewer::Option2_Click}}},
    {"Frame2", "View 3D/2D", "view", {0, 2880, 1212, 855},
     {{"Option3", "3D = xyt", "3d", {0, 240, 1212, 252}, true, &Viewer::Option3_Click},
      {"Option4", "2D = xy", "2d", {0, 480, 1212, 252}, false, &Viewer::Option4_Click}}},
};

// Captions mark their access key with '&'.
struct CheckDesign {
    const char* name;
    const char* caption;
    const char* key;
    TwipsRect rect;
    void (Viewer::*onClick)();
};

inline constexpr CheckDesign kChecks[] = {
    {"Check3", "&Lorentz", "lorentz", {0, 3720, 1212, 372}, &Viewer::Check3_Click},
    {"Check4", "&Tracing", "tracing", {0, 4080, 1212, 372}, &Viewer::Check4_Click},
};

struct ButtonDesign {
    const char* name;
    const char* caption;
    const char* toolTip;  // nullptr: none
    TwipsRect rect;
    void (Viewer::*onClick)();
};

inline constexpr ButtonDesign kButtons[] = {
    {"Command2", "show Info", "read info", {120, 4560, 975, 372}, &Viewer::Command2_Click},
    {"Command1", "&End", nullptr, {120, 5040, 975, 375}, &Viewer::Command1_Click},
};

// The whole table as JSON, the handlers left out, for the page:
// {"panelWidth", "labelPixels", "readout": rect, "scrolls": [...], "captions": [...],
//  "axes": [...], "frames": [...], "checks": [...], "buttons": [...]},
// rectangles as [left, top, width, height] in twips.
std::string DesignJson();

using host::JsonString;

}  // namespace viewer::panel
