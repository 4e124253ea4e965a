#include "host/input.h"

namespace host::input {

Answer FullScreenKey(const KeyPress& press) {
    if (press.modifiers != 0) return {};
    switch (press.key) {
        case Key::F11:
            // Held, it changes once: repeats would flicker between the two.
            return {true, press.repeat ? Action::None : Action::ToggleFullScreen};
        case Key::F:
            if (press.focus != Focus::Window) return {};  // the controls keep their letters
            return {true, press.repeat ? Action::None : Action::ToggleFullScreen};
        case Key::Escape:
            return {true, Action::LeaveFullScreen};
        default:
            return {};
    }
}

Answer Once(const KeyPress& press, Action action) { return {true, press.repeat ? Action::None : action}; }

}  // namespace host::input
