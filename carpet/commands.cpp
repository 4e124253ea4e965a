/*
 * Turns commands, key presses and pointer gestures into an Answer, and supplies the help rows and
 * the page's wording of the info text. Do either calls press_ with a button number, so the engine
 * changes its own state at once, or returns an Action for the host to carry out. Pointer reaches
 * its result through Do for each gesture; Key does so just for start, pause and wait, and builds
 * its other answers from the host's helpers. Nothing is remembered between calls, so a held key is
 * known by the press's own repeat flag.
 */
#include "carpet/commands.h"

#include "carpet/carpet.h"

#include <iterator>

namespace carpet {

namespace {

constexpr int Named(Command c) { return static_cast<int>(c); }

// The order of the rows with a label is the order of the toolbar's buttons; nullptr keeps a row
// out of the toolbar. Closing the help has no Command, hence -1, which no enumerator has.
constexpr host::input::HelpRow kHelp[] = {
    {"start or stop the images (hide or show the info)", "Start / stop", Named(Command::StartStop), "Enter, Space",
     "right button", "long press"},
    {"pause after this image, or go on", "Pause", Named(Command::PauseAfterImage), "P", "left button", "tap"},
    {"wait 1 s or 5 s after each image", nullptr, Named(Command::LongerPauses), "W", "middle button", ""},
    {"save the carpet as PNG", "Save", Named(Command::SavePicture), "S, Ctrl+S", "", ""},
    {"copy the carpet", nullptr, Named(Command::CopyPicture), "Ctrl+C", "", ""},
    {"copy the address that makes this carpet again", nullptr, Named(Command::CopyAddress), "L", "", ""},
    {"share the carpet's link", "Share", Named(Command::Share), "Shift+L", "", ""},
    {"record what the page shows as a video, or stop", "Record", Named(Command::Record), "R", "", ""},
    {"full screen, or back", "Full screen", Named(Command::FullScreen), "F, F11 (Esc leaves)", "", ""},
    {"this help", "Help", Named(Command::ShowHelp), "H, ?", "", ""},
    {"close the help", nullptr, -1, "Esc", "", ""},
};

}  // namespace

// The span points at a constant array of static lifetime, so callers may keep it.
std::span<const host::input::HelpRow> Help() { return kHelp; }

const std::string& PageInfoText() {
    // The window's text, its click lines (from CLICK to the note below them)
    // naming the keys and gestures too, in 52 columns.
    static const std::string text = [] {
        const std::string crlf = "\r\n";
        const std::string& window = Carpet::InfoText();
        // Steps past the line break, so the text kept in front still ends with it. This search and
        // the next depend on how those lines begin in BuildInfoText; reword them there and these
        // must follow.
        const std::size_t from = window.find(crlf + " CLICK") + crlf.size();
        const std::size_t note = window.find(crlf + "  Every carpet", from) + crlf.size();
        // The end of the note's own line: the block brings its own two-line note, and the tail
        // kept from here starts with the old line's break.
        const std::size_t to = window.find(crlf, note);
        const char* const lines[] = {
            " CLICK or TAP, or press a key:",
            "",
            "  Right button, long press, Enter or Space:",
            "     Show/Hide this Info (start/stop the images);",
            "     a tap on this Info starts them too",
            "",
            "  Left button, tap, P:",
            "     Pause/Continue after current image",
            "",
            "  Middle button, W: wait 1s/5s after each image",
            "",
            "  S: save picture (or Ctrl+S); Ctrl+C: copy",
            "  L: copy this carpet's link; Shift+L: share it",
            "  R: record a video of the page, or stop",
            "  F: full screen; H or ?: every key and gesture",
            "",
            "  Every carpet is woven from new random rules:",
            "  no two are alike.",
        };
        std::string block;
        // Breaks go between the lines but not after the last one, because the tail brings its own.
        for (std::size_t i = 0; i < std::size(lines); ++i) block += (i ? crlf : "") + lines[i];
        return window.substr(0, from) + block + window.substr(to);
    }();
    return text;
}

using host::input::Action;
using host::input::Answer;
using K = host::input::Key;

// The numbers given to press_ are the button values Form_MouseDown switches on, so the middle
// button is 4, not 3.
Answer Commands::Do(Command command) const {
    switch (command) {
        case Command::PauseAfterImage:
            press_(1);
            return {true, Action::None};
        case Command::StartStop:
            press_(2);
            return {true, Action::None};
        case Command::LongerPauses:
            press_(4);
            return {true, Action::None};
        case Command::SavePicture:
            return {true, Action::SavePicture};
        case Command::CopyPicture:
            return {true, Action::CopyPicture};
        case Command::CopyAddress:
            return {true, Action::CopyAddress};
        case Command::FullScreen:
            return {true, Action::ToggleFullScreen};
        case Command::Record:
            return {true, Action::Record};
        case Command::ShowHelp:
            return {true, Action::ShowHelp};
        case Command::Share:
            return {true, Action::Share};
    }
    // Reached when a page passes a number that is no Command.
    return {};
}

Answer Commands::Key(const host::input::KeyPress& press) const {
    using host::input::kControl;
    using host::input::kShift;
    const unsigned mods = press.modifiers;
    // Modifiers are compared for equality, so a combination such as Ctrl+Shift+S is not taken here
    // but falls through to the tests below.
    if (press.key == K::S && (mods == 0 || mods == kShift || mods == kControl))
        return host::input::Once(press, Action::SavePicture);
    if (press.key == K::C && mods == kControl) return host::input::Once(press, Action::CopyPicture);
    if (press.key == K::L && mods == 0) return host::input::Once(press, Action::CopyAddress);
    if (press.key == K::L && mods == kShift) return host::input::Once(press, Action::Share);
    if (press.key == K::V && (mods == 0 || mods == kShift)) return host::input::Once(press, Action::SaveVideo);
    if (press.key == K::R && mods == 0) return host::input::Once(press, Action::Record);
    // Enter, Space and these letters act only with the focus on the window, so a focused control
    // keeps them.
    if (mods == 0 && press.focus == host::input::Focus::Window) {
        // Held, each presses its button once: repeats would switch back and forth.
        if (press.key == K::Enter || press.key == K::Space) return press.repeat ? Answer{true} : Do(Command::StartStop);
        if (press.key == K::P) return press.repeat ? Answer{true} : Do(Command::PauseAfterImage);
        if (press.key == K::W) return press.repeat ? Answer{true} : Do(Command::LongerPauses);
    }
    // HelpKey looks first: a press it takes never reaches FullScreenKey, whose answer is final for
    // all the rest.
    if (const Answer help = host::input::HelpKey(press); help.taken) return help;
    return host::input::FullScreenKey(press);
}

Answer Commands::Pointer(host::input::Pointer pointer) const {
    switch (pointer) {
        case host::input::Pointer::Tap:
            // infoShown_ may be left out at construction, and calling an empty std::function
            // throws, so it is tested first. Without it a tap always pauses, like the left button.
            if (infoShown_ && infoShown_()) return Do(Command::StartStop);
            return Do(Command::PauseAfterImage);
        case host::input::Pointer::Left:
            return Do(Command::PauseAfterImage);
        case host::input::Pointer::Right:
        case host::input::Pointer::LongPress:
            return Do(Command::StartStop);
        case host::input::Pointer::Middle:
            return Do(Command::LongerPauses);
    }
    return {};
}

}  // namespace carpet
