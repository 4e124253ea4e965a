/*
 * Splits a page address at each '&' and each part at its first '=', and decodes percent escapes
 * only afterwards, so an encoded '&' or '=' stays inside its key or value.
 */
#include "host/address.h"

namespace host {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Decode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape cut off by the end, such as "%4", is copied as it stands. "%41" gives 4 * 16 +
        // 1 = 65, 'A'; the result is not decoded again.
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::vector<AddressPart> AddressParts(std::string_view hash) {
    std::vector<AddressPart> parts;
    if (!hash.empty() && hash.front() == '#') hash.remove_prefix(1);
    while (!hash.empty()) {
        const std::size_t amp = hash.find('&');
        const std::string_view part = hash.substr(0, amp);
        // Without an '&' this must empty hash to end the loop: npos + 1 wraps to 0 and would give
        // the same text again.
        hash = amp == std::string_view::npos ? std::string_view() : hash.substr(amp + 1);
        if (part.empty()) continue;
        const std::size_t eq = part.find('=');
        AddressPart p;
        p.key = Decode(part.substr(0, eq));
        p.bare = eq == std::string_view::npos;
        if (!p.bare) p.value = Decode(part.substr(eq + 1));
        parts.push_back(std::move(p));
    }
    return parts;
}

}  // namespace host
