#pragma once
// The MORVA page's address: seed=N starts the sequence with seed N at the
// window's size; seed=N&size=WxH shows exactly the carpet weaver-render
// --seed N --size WxH writes, and stops there. Read by the tool's rules and
// with its messages, and written back for the carpet on screen.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace carpet {

struct PageLink {
    std::optional<std::uint32_t> seed;
    int width = 0, height = 0;  // 0: the window's size
};

struct LinkReading {
    PageLink link;
    // One line per bad part, naming it; the other parts still count.
    std::vector<std::string> errors;
};

LinkReading ReadAddress(std::string_view hash);
// "seed=N&size=WxH", without '#': what makes this carpet again.
std::string AddressOf(std::uint32_t seed, int width, int height);

}  // namespace carpet
