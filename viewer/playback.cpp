#include "viewer/playback.h"

namespace viewer {

using host::input::Action;
using host::input::Answer;
using host::input::Focus;
using K = host::input::Key;
using host::input::KeyPress;

Answer Playback::Do(Command command) {
    switch (command) {
        case Command::PauseResume:
            SetPaused(!paused_);
            return {true, Action::None};
        case Command::Step:
            Step(1);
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
    }
    return {};
}

Answer Playback::Key(const KeyPress& press) {
    using host::input::kControl;
    using host::input::kShift;
    const unsigned mods = press.modifiers;
    if (press.key == K::Space && mods == 0) {
        // Also on a focused control: a button or box would take it as a click.
        if (!press.repeat) SetPaused(!paused_);
        return {true, Action::None};
    }
    if (press.key == K::S && (mods == kControl || mods == (kControl | kShift)))
        return host::input::Once(press, mods & kShift ? Action::SaveSvg : Action::SavePicture);
    if (press.key == K::C && mods == kControl) return host::input::Once(press, Action::CopyPicture);
    if (press.key == K::V && (mods == 0 || mods == kShift)) return host::input::Once(press, Action::SaveVideo);
    if (press.key == K::R && mods == 0) return host::input::Once(press, Action::Record);
    if (paused_) {
        int steps = 0;
        if (press.key == K::Period && mods == 0) steps = 1;
        if (press.key == K::Right && press.focus != Focus::Slider) {
            if (mods == 0) steps = 1;
            if (mods == kShift) steps = panel::kStepsPerShiftStep;
        }
        if (steps > 0) {
            // Held, a repeat that comes before the last steps were drawn adds none.
            if (!press.repeat || steps_ == 0) Step(steps);
            return {true, Action::None};
        }
    }
    return host::input::FullScreenKey(press);
}

Answer Playback::Pointer(host::input::Pointer pointer) {
    if (pointer != host::input::Pointer::Tap) return {};
    return Do(Command::PauseResume);
}

}  // namespace viewer
