#pragma once
// What every key, mouse button, gesture and named command means for weaver,
// in the window and in the page alike. The host passes raw input
// (host/input.h) and carries out the action returned; the engine's mouse
// events go through `press`, the host's way of delivering a window event.
//
//   left button, a tap          pause after the current image / go on (a tap
//                               on the info text starts the images)
//   right button, a long press  start / stop (the info text)
//   middle button               longer pauses between images
//   S, Shift+S, Ctrl+S          save the picture (once while held)
//   Ctrl+C                      copy the picture (once while held)
//   L                           copy the address that makes the carpet again
//   V, Shift+V                  save the carpet's reveal as a video (once while held)
//   Enter, Space                start / stop, as the right button (once while held)
//   P                           pause after the current image, as the left button
//   H, ?                        the help (host/input.h)
//   R                           start / stop recording what the page shows (once while held)
//   F11, F, Esc                 full screen (host/input.h)
//
// The keys and the pointer keep to the window and the drawing: on a focused
// control Enter and Space are that control's, and its letters too.

#include <functional>
#include <span>
#include <string>

#include "host/input.h"

namespace carpet {

// The same as a toolbar's buttons name them; the pages pass the numbers.
enum class Command {
    PauseAfterImage,
    StartStop,
    LongerPauses,
    SavePicture,
    CopyPicture,
    CopyAddress,
    FullScreen,
    Record,
    ShowHelp,
    Share,
};
// The last command: tables of every command run to it.
inline constexpr Command kLastCommand = Command::Share;

// Every command with its keys, buttons and gestures, for the page's help and
// toolbar (the rows with a label, in this order).
std::span<const host::input::HelpRow> Help();

// The info text as a page shows it: the window's, with the keys and the
// touch screen's gestures beside the mouse buttons.
const std::string& PageInfoText();

class Commands {
public:
    // press(button): Form_MouseDown with 1 left, 2 right, 4 middle.
    // infoShown: whether the info text covers the window; a tap on it starts
    // the images (a first tap should not only beep), elsewhere it pauses.
    explicit Commands(std::function<void(int)> press, std::function<bool()> infoShown = {})
        : press_(std::move(press)), infoShown_(std::move(infoShown)) {}

    host::input::Answer Key(const host::input::KeyPress& press) const;
    host::input::Answer Pointer(host::input::Pointer pointer) const;
    host::input::Answer Do(Command command) const;

private:
    std::function<void(int)> press_;
    std::function<bool()> infoShown_;
};

}  // namespace carpet
