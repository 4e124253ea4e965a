#pragma once
// A page's address as a lesson: every setting named as zembrano-render names
// its options ("speed=12&view=2d&lorentz=on&runs=2"), read with the tool's
// own rules, and written back from the panel as it stands.

#include <string>
#include <string_view>
#include <vector>

#include "viewer/render.h"

namespace viewer {

struct PageSettings {
    RenderOptions options;  // out and dump unused; runs and steps only when given
    bool sized = false;     // size given: the client area stays that many device pixels
    bool paused = false;
    bool pausedNamed = false;  // paused=on or off given
    bool stops = false;     // runs or steps given: the page stops there
};

struct AddressReading {
    PageSettings settings;
    // One line per bad part, naming it; the other parts still count.
    std::vector<std::string> errors;
};

// The part after '#', with or without it; parts are key=value or a bare key
// (on), joined by '&', percent-encoded or not.
AddressReading ReadAddress(std::string_view hash);

// Whether the page opens paused: as the address says, else when the system
// asks for reduced motion.
bool OpensPaused(const PageSettings& settings, bool reducedMotion);

// Every setting, in the panel's order, without '#': runs and steps are left
// out (they only say where a link stops), size only when the page has one.
std::string AddressOf(const PageSettings& settings);

// The panel's settings as the window's controls hold them, over `base`.
RenderOptions ControlsOf(const MemoryWindow& window, RenderOptions base);

}  // namespace viewer
