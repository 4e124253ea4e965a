#pragma once
// The page's input in the core's terms (in the window: host/qt/input.h):
//   AnswerCode   a command's answer (host/input.h) as the page's forwardKeys
//                reads it; the page passes the raw key, pointer or button in
//   KeyTableJson every key press's answer, for a page whose commands run in
//                a worker but which must say at once whether it takes a key

#include <string>

#include "host/input.h"

namespace host::web {

// Taken, plus twice the action it carries out.
inline int AnswerCode(host::input::Answer answer) {
    return (answer.taken ? 1 : 0) | static_cast<int>(answer.action) << 1;
}

// keyAnswer(press) for every key, modifier set, repeat and focus, as a JSON
// array indexed ((key * 8 + modifiers) * 2 + repeat) * 3 + focus. Which key
// a command takes depends on the press alone, not on the program's state.
template <class KeyAnswer>
std::string KeyTableJson(KeyAnswer keyAnswer) {
    std::string json = "[";
    for (int key = 0; key <= static_cast<int>(host::input::kLastKey); ++key)
        for (unsigned modifiers = 0; modifiers < 8; ++modifiers)
            for (int repeat = 0; repeat < 2; ++repeat)
                for (int focus = 0; focus < 3; ++focus) {
                    if (json.size() > 1) json += ',';
                    json += std::to_string(AnswerCode(keyAnswer(host::input::KeyPress{
                        static_cast<host::input::Key>(key), modifiers, repeat != 0, static_cast<host::input::Focus>(focus)})));
                }
    return json + "]";
}

}  // namespace host::web
