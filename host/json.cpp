/*
 * Builds a quoted JSON string in one pass, copying bytes from 0x80 up unchanged, so UTF-8 input
 * stays UTF-8.
 */
#include "host/json.h"

#include <cstdio>

namespace host {

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, such bytes are negative and would pass the control-character test
        // below.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace host
