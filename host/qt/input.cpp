/*
 * Translates a Qt key event into the toolkit-free key press that the commands read. The key code,
 * the modifiers and the kind of widget it went to are mapped separately, then joined with the
 * repeat flag.
 */
#include "host/qt/input.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QKeyEvent>
#include <QLineEdit>

namespace host::qt {

using host::input::Focus;
using host::input::Key;

namespace {

Key KeyOf(int key) {
    switch (key) {
        case Qt::Key_Space: return Key::Space;
        case Qt::Key_Right: return Key::Right;
        case Qt::Key_Period: return Key::Period;
        case Qt::Key_C: return Key::C;
        case Qt::Key_F: return Key::F;
        case Qt::Key_L: return Key::L;
        case Qt::Key_S: return Key::S;
        case Qt::Key_V: return Key::V;
        case Qt::Key_R: return Key::R;
        case Qt::Key_W: return Key::W;
        case Qt::Key_F11: return Key::F11;
        case Qt::Key_Escape: return Key::Escape;
        case Qt::Key_Return:
        case Qt::Key_Enter: return Key::Enter;
        case Qt::Key_P: return Key::P;
        case Qt::Key_H: return Key::H;
        case Qt::Key_Question: return Key::Question;
        // Unlisted keys still produce a key press, as Other.
        default: return Key::Other;
    }
}

Focus FocusOf(const QObject* target) {
    // qobject_cast gives null for a null target, which therefore counts as Window, as does any
    // other widget type.
    if (qobject_cast<const QAbstractSlider*>(target)) return Focus::Slider;
    if (qobject_cast<const QAbstractButton*>(target) || qobject_cast<const QLineEdit*>(target)) return Focus::Control;
    return Focus::Window;
}

}  // namespace

host::input::KeyPress KeyPressOf(const QKeyEvent& event, const QObject* target) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    unsigned m = 0;
    if (mods & Qt::ShiftModifier) m |= host::input::kShift;
    // Meta counts as Control because Qt on macOS reports the Command key as Control and the
    // Control key as Meta; either one sets the same bit.
    if (mods & (Qt::ControlModifier | Qt::MetaModifier)) m |= host::input::kControl;
    if (mods & Qt::AltModifier) m |= host::input::kAlt;
    return {KeyOf(event.key()), m, event.isAutoRepeat(), FocusOf(target)};
}

}  // namespace host::qt
