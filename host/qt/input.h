#pragma once
// Qt's input in the core's terms (host/input.h): a key event as the key the
// commands know, its modifiers, the repeat flag and what has the focus.
// What the key means is the program's commands' business, not Qt's.

#include "host/input.h"

class QKeyEvent;
class QObject;

namespace host::qt {

// target: the widget the event went to (a slider keeps its arrows, a button
// or box its letters and Space).
host::input::KeyPress KeyPressOf(const QKeyEvent& event, const QObject* target);

}  // namespace host::qt
