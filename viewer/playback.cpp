/*
 * Translates commands, key presses and taps into an Answer: whether the input was taken, and which
 * action the caller has to carry out. Pausing and stepping are dealt with here, through paused_
 * and steps_, and answer with Action::None; saving, sharing, recording and the like are only
 * named. Key tests its own bindings first and then hands the press to the shared help and
 * full-screen keys. Pointer goes through Do, so a tap and the command behave alike.
 */
#include "viewer/playback.h"

namespace viewer {

using host::input::Action;
using host::input::Answer;
using host::input::Focus;
using K = host::input::Key;
using host::input::KeyPress;

namespace {

constexpr int Named(Command c) { return static_cast<int>(c); }

// These rows only describe: the bindings themselves are in Key, so a changed key has to be changed
// in both places. A command of -1 marks a row that no Command stands behind.
constexpr host::input::HelpRow kHelp[] = {
    {"pause or resume the clocks", "Pause", Named(Command::PauseResume), "Space", "", "tap on the drawing"},
    {"one step, while paused", "Step", Named(Command::Step), "Right, .", "", ""},
    {"ten steps, while paused", nullptr, Named(Command::TenSteps), "Shift+Right", "", ""},
    {"save the frame as PNG", "Save PNG", Named(Command::SavePicture), "Ctrl+S", "", ""},
    {"save the frame as SVG", "Save SVG", Named(Command::SaveSvg), "Ctrl+Shift+S", "", ""},
    {"copy the frame", nullptr, Named(Command::CopyPicture), "Ctrl+C", "", ""},
    {"share the lesson's link", "Share", Named(Command::Share), "Shift+L", "", ""},
    {"record what the page shows as a video, or stop", "Record", Named(Command::Record), "R", "", ""},
    {"full screen, or back", "Full screen", Named(Command::FullScreen), "F, F11 (Esc leaves)", "", ""},
    {"this help", "Help", Named(Command::ShowHelp), "H, ?", "", ""},
    {"close the help or the info", nullptr, -1, "Esc", "", ""},
    {"go from control to control", nullptr, -1, "Tab, Shift+Tab", "", ""},
    {"move a slider", nullptr, -1, "arrows, Page Up, Page Down, Home, End", "drag", "drag"},
    {"line width and text size, for a projector", nullptr, -1, "", "the toolbar's lists", "the toolbar's lists"},
};

constexpr int kLineWidths[] = {1, 2, 3, 4};
constexpr double kFontScales[] = {1, 1.25, 1.5, 2, 2.5, 3};

}  // namespace

// The spans point at arrays with static storage, so callers may keep them.
std::span<const host::input::HelpRow> Help() { return kHelp; }
std::span<const int> LineWidthChoices() { return kLineWidths; }
std::span<const double> FontScaleChoices() { return kFontScales; }

Answer Playback::Do(Command command) {
    switch (command) {
        case Command::PauseResume:
            SetPaused(!paused_);
            return {true, Action::None};
        case Command::Step:
            Step(1);
            // While the clocks run, the answer reports the command as not taken.
            return {paused_, Action::None};
        case Command::TenSteps:
            Step(panel::kStepsPerShiftStep);
            return {paused_, Action::None};
        case Command::SavePicture:
            return {true, Action::SavePicture};
        case Command::SaveSvg:
            return {true, Action::SaveSvg};
        case Command::CopyPicture:
            return {true, Action::CopyPicture};
        case Command::FullScreen:
            return {true, Action::ToggleFullScreen};
        case Command::Record:
            return {true, Action::Record};
        case Command::ShowHelp:
            return {true, Action::ShowHelp};
        case Command::Share:
            return {true, Action::Share};
    }
    // Reached only by a value that none of the cases names.
    return {};
}

Answer Playback::Key(const KeyPress& press) {
    using host::input::kControl;
    using host::input::kShift;
    // Modifiers are compared for equality below, so an additional one, such as Control with Space,
    // makes a binding fail to match.
    const unsigned mods = press.modifiers;
    if (press.key == K::Space && mods == 0) {
        // Also on a focused control: a button or box would take it as a click.
        if (!press.repeat) SetPaused(!paused_);
        return {true, Action::None};
    }
    // Both saves share this line: Shift on top of Control selects SVG instead of PNG.
    if (press.key == K::S && (mods == kControl || mods == (kControl | kShift)))
        return host::input::Once(press, mods & kShift ? Action::SaveSvg : Action::SavePicture);
    if (press.key == K::C && mods == kControl) return host::input::Once(press, Action::CopyPicture);
    if (press.key == K::V && (mods == 0 || mods == kShift)) return host::input::Once(press, Action::SaveVideo);
    if (press.key == K::R && mods == 0) return host::input::Once(press, Action::Record);
    if (press.key == K::L && mods == kShift) return host::input::Once(press, Action::Share);
    // While the clocks run, Period and Right are not taken here and go on to the help and
    // full-screen keys.
    if (paused_) {
        int steps = 0;
        if (press.key == K::Period && mods == 0) steps = 1;
        // A focused slider keeps Right for moving itself; Period steps there too.
        if (press.key == K::Right && press.focus != Focus::Slider) {
            if (mods == 0) steps = 1;
            if (mods == kShift) steps = panel::kStepsPerShiftStep;
        }
        // Right with other modifiers, such as Control, leaves steps at 0 and falls through.
        if (steps > 0) {
            // Held, a repeat that comes before the last steps were drawn adds none.
            if (!press.repeat || steps_ == 0) Step(steps);
            return {true, Action::None};
        }
    }
    // The help keys get the press first; the full-screen keys come last, so their answer stands
    // for any key that nothing else took.
    if (const Answer help = host::input::HelpKey(press); help.taken) return help;
    return host::input::FullScreenKey(press);
}

Answer Playback::Pointer(host::input::Pointer pointer) {
    // Anything but a tap gets a default answer and leaves the clocks as they are.
    if (pointer != host::input::Pointer::Tap) return {};
    return Do(Command::PauseResume);
}

}  // namespace viewer
