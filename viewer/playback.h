#pragma once
// Pause and step for the light clocks, and what every key, tap and named
// command means for Zembrano, in the window and in the page alike. The host
// passes raw input (host/input.h) and carries out the action returned; the
// run's pumps tell the playback where the steps asked for are used up.
//
//   Space            pause / resume, once while held, whatever has the focus
//   Right, '.'       paused: one step; Shift+Right: kStepsPerShiftStep steps
//                    (a focused slider keeps its arrows). Presses add up; a
//                    repeat adds only once the last steps are drawn, so the
//                    picture stops as soon as the key is let go
//   Ctrl+S           save the frame as PNG; Ctrl+Shift+S as SVG (once a press)
//   Ctrl+C           copy the frame (once a press)
//   V, Shift+V       save the set-up's next runs as a video (once a press)
//   R                start / stop recording what the page shows (once a press)
//   H, ?             the help (host/input.h)
//   F11, F, Esc      full screen (host/input.h)
//   a tap            pause / resume

#include <span>

#include "host/input.h"
#include "viewer/panel_design.h"

namespace viewer {

// The same as a toolbar's buttons name them; the pages pass the numbers.
enum class Command { PauseResume, Step, TenSteps, SavePicture, SaveSvg, CopyPicture, FullScreen, Record, ShowHelp, Share };
// The last command: tables of every command run to it.
inline constexpr Command kLastCommand = Command::Share;

// Every command with its keys, buttons and gestures, and the panel's own
// keys, for the page's help and toolbar (the rows with a label, in this order).
std::span<const host::input::HelpRow> Help();

// The projector settings a page's toolbar offers: line widths in pixels and
// text sizes (the axis labels' and the panel's font scale).
std::span<const int> LineWidthChoices();
std::span<const double> FontScaleChoices();
inline constexpr const char* kLineWidthCaption = "line width";
inline constexpr const char* kFontScaleCaption = "text size";

class Playback {
public:
    bool Paused() const noexcept { return paused_; }
    // Steps asked for and not yet taken.
    int Pending() const noexcept { return steps_; }
    // Paused or resumed, with no steps pending.
    void SetPaused(bool paused) noexcept {
        paused_ = paused;
        steps_ = 0;
    }
    // Paused: adds the steps to those pending.
    void Step(int steps) noexcept {
        if (paused_ && steps > 0) steps_ += steps;
    }

    host::input::Answer Key(const host::input::KeyPress& press);
    host::input::Answer Pointer(host::input::Pointer pointer);
    host::input::Answer Do(Command command);

    // A pump of the run: one step asked for is taken.
    void Pumped() noexcept {
        if (paused_ && steps_ > 0) --steps_;
    }
    // The run stands still: paused, no step pending and no change that ends
    // the run (changePending).
    bool Holding(bool changePending) const noexcept { return paused_ && steps_ == 0 && !changePending; }

private:
    bool paused_ = false;
    int steps_ = 0;
};

}  // namespace viewer
