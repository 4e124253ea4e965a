/*
 * Turns key presses into answers for the commands programs share, and help rows into JSON. The
 * functions keep no state: an answer depends only on the press. An untaken answer leaves the key
 * to others, while a taken one with no action swallows it.
 */
#include "host/input.h"

#include "host/json.h"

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
            // Repeats are not filtered: each one asks to leave again.
            return {true, Action::LeaveFullScreen};
        default:
            return {};
    }
}

Answer HelpKey(const KeyPress& press) {
    // With '?' Shift is masked out: Shift alone (1) leaves 0 and passes, Control with Shift (3)
    // leaves 2 and is refused.
    const bool help = (press.key == Key::H && press.modifiers == 0) ||
                      (press.key == Key::Question && (press.modifiers & ~kShift) == 0);
    if (!help || press.focus != Focus::Window) return {};
    return Once(press, Action::ShowHelp);
}

std::string HelpJson(std::span<const HelpRow> rows) {
    std::string json = "[";
    for (const HelpRow& r : rows) {
        // Only the opening bracket is there before the first row, so the comma goes between rows;
        // no rows give "[]".
        if (json.size() > 1) json += ",";
        // Only label may be null; the other texts become std::string, which needs a real pointer.
        json += "{\"what\":" + JsonString(r.what) + ",\"label\":" + (r.label ? JsonString(r.label) : "null") +
                ",\"command\":" + std::to_string(r.command) + ",\"keys\":" + JsonString(r.keys) +
                ",\"mouse\":" + JsonString(r.mouse) + ",\"touch\":" + JsonString(r.touch) + "}";
    }
    return json + "]";
}

Answer Once(const KeyPress& press, Action action) { return {true, press.repeat ? Action::None : action}; }

}  // namespace host::input
