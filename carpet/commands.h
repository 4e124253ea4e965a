#pragma once
// What every key, mouse button, gesture and named command means for weaver,
// in the window and in the page alike. The host passes raw input
// (host/input.h) and carries out the action returned; the engine's mouse
// events go through `press`, the host's way of delivering a window event.
//
//   left button, a tap          pause after the current image / go on
//   right button, a long press  start / stop (the info text)
//   middle button               longer pauses between images
//   S, Shift+S, Ctrl+S          save the picture (once while held)
//   Ctrl+C                      copy the picture (once while held)
//   L                           copy the address that makes the carpet again
//   V, Shift+V                  save the carpet's reveal as a video (once while held)
//   R                           start / stop recording what the page shows (once while held)
//   F11, F, Esc                 full screen (host/input.h)

#include <functional>

#include "host/input.h"

namespace carpet {

// The same as a toolbar's buttons would name them.
enum class Command { PauseAfterImage, StartStop, LongerPauses, SavePicture, CopyPicture, CopyAddress, FullScreen, Record };

class Commands {
public:
    // press(button): Form_MouseDown with 1 left, 2 right, 4 middle.
    explicit Commands(std::function<void(int)> press) : press_(std::move(press)) {}

    host::input::Answer Key(const host::input::KeyPress& press) const;
    host::input::Answer Pointer(host::input::Pointer pointer) const;
    host::input::Answer Do(Command command) const;

private:
    std::function<void(int)> press_;
};

}  // namespace carpet
