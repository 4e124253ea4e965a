#pragma once
// A page's address, the part after '#': key=value or bare keys joined by
// '&', percent-encoded or not. Split here once for both programs' pages; what
// the keys mean is each program's (carpet/address.h, viewer/address.h).

#include <string>
#include <string_view>
#include <vector>

namespace host {

struct AddressPart {
    std::string key, value;
    bool bare = false;  // no '=': a switch that is on
};

// With or without the '#'; empty parts are skipped. A '%' that starts no
// escape of two hexadecimal digits stays as it is, so a malformed address
// gives a message about its value, never a failure.
std::vector<AddressPart> AddressParts(std::string_view hash);

}  // namespace host
