#pragma once
// The page's input in the core's terms (in the window: host/qt/input.h):
//   AnswerCode   a command's answer (host/input.h) as the page's forwardKeys
//                reads it; the page passes the raw key, pointer or button in

#include "host/input.h"

namespace host::web {

// Taken, plus twice the action it carries out.
inline int AnswerCode(host::input::Answer answer) {
    return (answer.taken ? 1 : 0) | static_cast<int>(answer.action) << 1;
}

}  // namespace host::web
