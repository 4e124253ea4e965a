#pragma once
// The raw input a host passes to a program's commands: a key as the core
// names it, its modifiers, whether the keyboard repeated it and what has the
// focus; a pointer gesture; a named command (a toolbar's button). What the
// program does with it, and which platform action it asks the host for in
// return, is decided once, in the program's commands (viewer/playback.h,
// carpet/commands.h); the Qt windows and the pages only translate. The
// numbers are what the pages pass across, so they stay fixed.

#include <span>
#include <string>

namespace host::input {

enum class Key : int {
    Other = 0,
    Space = 1,
    Right = 2,
    Period = 3,
    C = 4,
    F = 5,
    L = 6,
    S = 7,
    F11 = 8,
    Escape = 9,
    V = 10,
    Enter = 11,
    P = 12,
    H = 13,
    Question = 14,  // '?', with or without the Shift that types it
    R = 15,
    W = 16,
};
// The highest of them: the pages' key tables run to it.
constexpr Key kLastKey = Key::W;

// Modifier bits. Control stands for the platform's command key too (Cmd on
// a Mac), as both Qt and the pages report it.
enum Modifier : unsigned { kShift = 1, kControl = 2, kAlt = 4 };

// Where the key goes: the drawing or window itself, a control that keeps its
// letters and Space's click, or a slider that keeps its arrow keys.
enum class Focus : int { Window = 0, Control = 1, Slider = 2 };

struct KeyPress {
    Key key = Key::Other;
    unsigned modifiers = 0;
    bool repeat = false;
    Focus focus = Focus::Window;
};

// A pointer as the host recognises it: a button pressed (1 left, 2 right, 4
// middle) or, on a touch screen, a tap and a long press.
enum class Pointer : int { Left = 1, Right = 2, Middle = 4, Tap = 8, LongPress = 9 };

// What the host carries out for a command: the core cannot write a file,
// reach the clipboard or change the window's state.
enum class Action : int {
    None = 0,
    SavePicture = 1,
    SaveSvg = 2,
    CopyPicture = 3,
    CopyAddress = 4,
    ToggleFullScreen = 5,
    LeaveFullScreen = 6,  // Esc: only taken when the window is in full screen
    SaveVideo = 7,        // what is on screen as a video, made as the render tools make it
    Record = 8,           // start or stop recording what the page shows (the windows have SaveVideo)
    ShowHelp = 9,         // the keys and gestures (a page's help; the window's info)
    Share = 10,           // the link to what is on screen, by the system's share sheet or copied
    Restart = 11,         // the page starts again from the address the program gives
};

struct Answer {
    bool taken = false;  // the key was a command's: nobody else acts on it
    Action action = Action::None;
};

// F11 toggles full screen, F too where the focus takes no letters, each once
// while held; Esc leaves it (the host takes Esc only in full screen).
Answer FullScreenKey(const KeyPress& press);
// H or '?' shows the help, once while held, where the focus takes no letters.
Answer HelpKey(const KeyPress& press);
// A command whose action is carried out once per press, not once per repeat
// (a held S writes one file); the repeats are still taken.
Answer Once(const KeyPress& press, Action action);

// One line of a program's help, and of a page's toolbar where it has a
// label: what it does, the command it names (-1: none), its keys, and the
// mouse's and a touch screen's way to it ("" where there is none).
struct HelpRow {
    const char* what;
    const char* label;  // the toolbar button's caption, or nullptr
    int command;
    const char* keys;
    const char* mouse;
    const char* touch;
};

// The rows as a page reads them: [{"what", "label", "command", "keys",
// "mouse", "touch"}, ...], label null where there is none.
std::string HelpJson(std::span<const HelpRow> rows);

}  // namespace host::input
