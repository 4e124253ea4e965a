// FormHlp: the info window's text and the button that shows and hides it.

#include "viewer/viewer.h"

namespace viewer {

namespace {
// The show texts equal the caption and tool tip of Command2 in the panel's design table, which the
// button carries until the first SetInfoButton call. Change both together, or the button's wording
// shifts after the info window is first closed.
const char* const kShowCaption = "show Info";
const char* const kShowTip = "read info";
const char* const kHideCaption = "hide Info";
const char* const kHideTip = "close info";
}  // namespace

// Lines 14 to 21 are padded so that their colons line up in column 32 of the
// fixed-pitch text box. The degree signs are U+00B0 in UTF-8.
void Viewer::BuildInfoText() {
    // The break is stored beside the text because the loop below joins the lines with it.
    s_.CrLf = "\r\n";
    const char* const lines[] = {
        "LIGHT CLOCKS AND -CONES 2D/3D:",
        "******************************",
        "Looking at cones of light: light clocks ticking 'together' in two dimensions x,y.",
        "Figure choices: 2D space (x,y), and 3D spacetime or Minkowsky-space (x,y,t).",
        "Screen plane (u,v): By default, u = x, v = t; y-axis projection therein.",
        "Rest System = x,y,t. Moving system = x',y,t' (y'= y).",
        "",
        "Lorentz effects:",
        "Time dilation t'/t (longer clock 'path' at right angles to direction of movement)",
        "Length contraction x'/x (equal clock times in all directions: isotropy!)",
        "",
        "CONTROLS:",
        "*********",
        " speed moving system beta = v/c:   -.9 -> +.9",
        "        playback speed 'SloDwn':   ~'speed' of light rays",
        "projection angle y-axis 'arg y':   0\u00B0 -> 360\u00B0",
        " projection size y-axis 'mod y':   0.10 -> 1.20",
        "                    toggle View:   2D(x,y)/3D(x,t,y)",
        "              toggle Standpoint:   rest system/moving system (rel. simultaneity)",
        "                   flag Lorentz:   show L. distortions On/Off",
        "                   flag Tracing:   trace light rays (show light cone) On/Off",
        "",
        "TIP: make the x,y-plane the screen plane u,v and see the light clocks",
        "evolving 'in their space' -> View 2D; arg y=270\u00B0; mod y=1.00",
        "",
        "TIP: Once clicked, the scroll controls can be operated with",
        "arrow keys and page up/down keys.",
        "",
        "CREDITS: Zembrano was written by the Zembrano developers",
        "********",
        "Zembrano light clocks, (c) the Zembrano developers, 2025-2026",
    };
    // Clearing first lets a second call rebuild the text instead of appending to it.
    s_.InfoText.clear();
    for (const char* line : lines) {
        // This compares pointers, not characters: the break goes before each line but the first,
        // so 31 lines get 30 breaks and the text ends without one. It relies on the first line's
        // text occurring once in the array, since equal literals may share an address.
        if (line != lines[0]) s_.InfoText += s_.CrLf;
        s_.InfoText += line;
    }
}

void Viewer::Command2_Click() {
    // Asking a window the user closed re-creates it, hidden.
    if (window_.InfoVisible()) {
        window_.SetInfoVisible(false);
        window_.SetInfoButton(kShowCaption, kShowTip);
    } else {
        // The window is shown before its text is set. The text is handed over at each showing
        // because a window created anew starts empty.
        window_.SetInfoVisible(true);
        window_.SetInfoText(s_.InfoText);
        window_.SetInfoButton(kHideCaption, kHideTip);
    }
}

// Closing the window by its own box bypasses Command2_Click, so the button is put back to its show
// wording here.
void Viewer::FormHlp_Form_Unload() { window_.SetInfoButton(kShowCaption, kShowTip); }

}  // namespace viewer
