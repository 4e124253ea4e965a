// Form1: the carpet window's handlers. They only change state, clear the
// surface and show or hide the info text; all drawing is done by the cycle.

#include <new>
#include <string>

#include "carpet/carpet.h"

namespace carpet {

namespace {
// The same values that Commands::Do passes to press_; change them together.
constexpr int kButtonLeft = 1;
constexpr int kButtonRight = 2;
constexpr int kButtonMiddle = 4;
constexpr double kShortPauseMs = 1000;
constexpr double kLongPauseMs = 5000;

// Joins the lines with CR LF, none after the last. PageInfoText cuts this text at the lines
// starting with " CLICK" and "  Every carpet".
std::string BuildInfoText() {
    const std::string CrLf = "\r\n";
    const char* const lines[] = {
        "",
        "-----------------------MORVA------------------------",
        "",
        " Draw 'carpets' with ever-changing weaving patterns",
        "",
        "----------------------------------------------------",
        "",
        " CLICK in window to switch between options:",
        "",
        "  Right : Show/Hide this Info",
        "",
        "   Left : Pause/Continue after current image",
        "",
        " Middle : wait 1s/5s after each image",
        "",
        "      S : save picture (or Ctrl+S); Ctrl+C : copy",
        "",
        "  Every carpet is woven from new random rules: no two are alike.",
        "",
        "",
        "----------------------CREDITS-----------------------",
        "",
        " weaver, the C++ and Qt edition of MORVA",
        "",
        "----------------------------------------------------",
    };
    std::string text;
    bool first = true;
    for (const char* line : lines) {
        if (!first) text += CrLf;
        text += line;
        first = false;
    }
    return text;
}
}  // namespace

Carpet::Carpet(Window& window, host::RandomSource& random) : window_(window), random_(random) {}

const std::string& Carpet::InfoText() {
    static const std::string text = BuildInfoText();
    return text;
}

// The info text is up and the timer off, so no image starts until the right button hides the text
// and enables the timer.
void Carpet::Form_Load() {
    random_.ReseedFromClock();
    s_.Running = 1;
    s_.WaitMs = kShortPauseMs;
    window_.SetTextVisible(true);
    window_.SetText(InfoText());
    window_.Timer1().SetEnabled(false);
}

void Carpet::Form_Resize() {
    if (window_.State() == host::WindowState::Minimized) return;
    // Each setter raises a nested resize where the platform does so at once;
    // this run then goes on with the same size.
    if (window_.OuterHeightTwips() < kMinOuterHeightTwips) window_.SetOuterHeightTwips(kMinOuterHeightTwips);
    if (window_.OuterWidthTwips() < kMinOuterWidthTwips) window_.SetOuterWidthTwips(kMinOuterWidthTwips);
    // A running sweep stops at its next PumpPoint, which reports true for state 1, and the next
    // timer tick may start a new cycle.
    s_.CycleState = 1;
    if (window_.State() == host::WindowState::Minimized) return;

    // Room for the grids of this size first, while a running sweep still
    // reads the old cells; a window that memory cannot fill shrinks its surface.
    while (!s_.grid.Reserve(host::Int(window_.ClientWidth() * 0.5) + 1, host::Int(window_.ClientHeight() * 0.5) + 1))
        if (!window_.ShrinkSurface()) throw std::bad_alloc();

    // Read only after the loop above, since ShrinkSurface may have changed the client size.
    const double W = window_.ClientWidth();
    const double H = window_.ClientHeight();
    s_.HalfW = host::Int(W * 0.5);
    s_.HalfH = host::Int(H * 0.5);
    s_.OddW = W - 2 * s_.HalfW;
    s_.OddH = H - 2 * s_.HalfH;
    // Puts the origin in the middle, with an odd pixel going to the right or the bottom. A client
    // area of 801 by 600 gives HalfW 400, OddW 1, HalfH 300, OddH 0: x runs from -400 to 401 and y
    // from 300 down to -300.
    window_.Surface().SetUserScale(-s_.HalfW, s_.HalfH, s_.HalfW + s_.OddW, -s_.HalfH - s_.OddH);
    // From here on the halves are one larger, the size already reserved for the grid. Cyclus takes
    // the one off again: 2 * (401 - 1) + 1 = 801.
    s_.HalfW = s_.HalfW + 1;
    s_.HalfH = s_.HalfH + 1;
    window_.Surface().ClearSurface();
    // The surface is empty now, so no origin describes it until Cyclus records the next one.
    origin_.known = false;
    window_.SetTextSize(static_cast<int>(2 * s_.HalfW), static_cast<int>(2 * s_.HalfH));
    if (!window_.TextVisible()) window_.Timer1().SetEnabled(true);
}

void Carpet::Form_MouseDown(int button) {
    switch (button) {
        case kButtonLeft:
            if (s_.Running == 1) {
                s_.Running = 0;
                window_.Beep();
            } else {
                s_.Running = 1;
            }
            // State 2 does not stop a sweep, so the current image is finished. While Running is 0,
            // Cyclus returns at once and the timer goes on ticking; the next image starts on the
            // first tick after Running is 1 again.
            s_.CycleState = 2;
            break;
        case kButtonRight:
            if (!window_.TextVisible()) {
                window_.SetTextVisible(true);
                window_.SetText(InfoText());
                window_.Timer1().SetEnabled(false);
            } else {
                window_.SetTextVisible(false);
                window_.Timer1().SetEnabled(true);
            }
            // State 1 ends a running sweep, and Cyclus then returns without enabling the timer
            // again, so the info text stays undisturbed. When the text was just hidden, it lets
            // the next tick start an image.
            s_.CycleState = 1;
            break;
        case kButtonMiddle:
            // Cyclus reads WaitMs when an image is done, so a pause already running keeps its old
            // length.
            if (s_.WaitMs == kShortPauseMs) {
                s_.WaitMs = kLongPauseMs;
                window_.Beep();
            } else {
                s_.WaitMs = kShortPauseMs;
            }
            s_.CycleState = 2;
            break;
        default:
            break;
    }
}

void Carpet::Form_Unload() { window_.EndProgram(); }

void Carpet::Timer1_Timer() {
    // Ticks come quickly until Cyclus sets the interval to WaitMs after a finished image.
    window_.Timer1().SetInterval(1);
    // State 0 means an image is under way undisturbed; a failed cell calls this too, and must not
    // start a nested cycle then.
    if (s_.CycleState != 0) Cyclus();
}

}  // namespace carpet
