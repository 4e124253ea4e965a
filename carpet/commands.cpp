#include "carpet/commands.h"

namespace carpet {

using host::input::Action;
using host::input::Answer;
using K = host::input::Key;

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
    }
    return {};
}

Answer Commands::Key(const host::input::KeyPress& press) const {
    using host::input::kControl;
    using host::input::kShift;
    const unsigned mods = press.modifiers;
    if (press.key == K::S && (mods == 0 || mods == kShift || mods == kControl))
        return host::input::Once(press, Action::SavePicture);
    if (press.key == K::C && mods == kControl) return host::input::Once(press, Action::CopyPicture);
    if (press.key == K::L && mods == 0) return host::input::Once(press, Action::CopyAddress);
    if (press.key == K::V && (mods == 0 || mods == kShift)) return host::input::Once(press, Action::SaveVideo);
    if (press.key == K::R && mods == 0) return host::input::Once(press, Action::Record);
    return host::input::FullScreenKey(press);
}

Answer Commands::Pointer(host::input::Pointer pointer) const {
    switch (pointer) {
        case host::input::Pointer::Left:
        case host::input::Pointer::Tap:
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
