#pragma once
// The MORVA page's address: seed=N starts the sequence with seed N at the
// window's size; seed=N&size=WxH shows exactly the carpet weaver-render
// --seed N --size WxH writes, and stops there; sweep=off shows each finished
// carpet at once, without its sweep (sweep=on: with it, whatever the system
// asks). Read by the tool's rules and with its messages, and written back for
// the carpet on screen.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace carpet {

struct PageLink {
    std::optional<std::uint32_t> seed;
    int width = 0, height = 0;  // 0: the window's size
    std::optional<bool> sweep;  // named by the address
};

struct LinkReading {
    PageLink link;
    // One line per bad part, naming it; the other parts still count.
    std::vector<std::string> errors;
};

LinkReading ReadAddress(std::string_view hash);
// Whether images are revealed by their sweeps: as the address says, else
// not when the system asks for reduced motion.
bool ShowsSweeps(const PageLink& link, bool reducedMotion);
// The bytes a page needs to show a carpet of this size: the raster, the
// canvas's copy of it and the canvas itself, and the grid.
double PageBytes(int width, int height);
// A link's size that a page with this much memory (bytes; 0: not known)
// cannot hold is dropped before anything is taken, with a message that says
// what is shown instead; the seed still counts.
void FitToMemory(LinkReading& reading, double memoryBytes);
// "seed=N&size=WxH", without '#': what makes this carpet again.
std::string AddressOf(std::uint32_t seed, int width, int height);

}  // namespace carpet
