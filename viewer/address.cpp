/*
 * Turns the text after '#' in a page's address into settings, and settings back into such text.
 * ReadAddress settles the on/off switches itself and passes the other known keys to
 * ParseRenderArguments as tool options; a bad part adds an error line and the reading goes on.
 * AddressOf writes the text from settings, whose options ControlsOf can take from the window's
 * controls. OpensPaused weighs the paused setting against the system's wish for reduced motion.
 */
#include "viewer/address.h"

#include <iterator>

#include "host/address.h"
#include "host/numeric.h"
#include "viewer/panel_design.h"

namespace viewer {

namespace {

// The tool's messages name "--key"; an address names "key".
std::string Plain(std::string message) {
    // Searching back from position 0 can match only at the start, so dashes further on stay.
    if (message.rfind("--", 0) == 0) message.erase(0, 2);
    return message;
}

constexpr const char* kValued[] = {"size",       "speed", "slowdown", "arg-y",     "mod-y",     "view",
                                   "standpoint", "runs",  "steps",    "line-width", "font-scale"};

}  // namespace

AddressReading ReadAddress(std::string_view hash) {
    AddressReading reading;
    PageSettings& s = reading.settings;
    // The good parts as the tool's arguments; each new part is tried with them.
    std::vector<std::string> args;
    auto parse = [](std::vector<std::string> a) {
        a.insert(a.end(), {"--dump", "address"});
        return ParseRenderArguments(a);
    };
    for (const host::AddressPart& part : host::AddressParts(hash)) {
        const std::string& key = part.key;
        const bool bare = part.bare;
        const std::string& value = part.value;

        // A later switch overrides an earlier one: lorentz=on&lorentz=off ends off.
        if (key == "lorentz" || key == "tracing" || key == "paused") {
            bool on;
            if (bare || value == "on" || value == "1") {
                on = true;
            } else if (value == "off" || value == "0") {
                on = false;
            } else {
                reading.errors.push_back(key + ": '" + value + "' is neither on nor off");
                continue;
            }
            if (key == "lorentz") s.options.lorentz = on;
            else if (key == "tracing") s.options.tracing = on;
            else {
                s.paused = on;
                s.pausedNamed = true;
            }
            continue;
        }
        bool valued = false;
        for (const char* name : kValued) valued = valued || key == name;
        if (!valued) {
            reading.errors.push_back("unknown setting '" + key + "'");
            continue;
        }
        // Tried on a copy, so a rejected part leaves args as the last list that parsed.
        std::vector<std::string> tried = args;
        tried.insert(tried.end(), {"--" + key, value});
        const ParsedArguments parsed = parse(tried);
        if (!parsed.error.empty()) {
            reading.errors.push_back(Plain(parsed.error));
            continue;
        }
        args = std::move(tried);
        if (key == "size") s.sized = true;
        if (key == "runs" || key == "steps") s.stops = true;
    }
    const bool lorentz = s.options.lorentz, tracing = s.options.tracing;
    // This replaces the whole options object, so the two switches set in the loop are kept aside
    // and put back.
    s.options = parse(args).options;
    s.options.lorentz = lorentz;
    s.options.tracing = tracing;
    // Only parse's added pair set this.
    s.options.dump.clear();
    return reading;
}

bool OpensPaused(const PageSettings& settings, bool reducedMotion) {
    // With reduced motion on, paused=off still opens running; paused alone could not tell that
    // from an address silent on pausing.
    return settings.pausedNamed ? settings.paused : reducedMotion;
}

std::string AddressOf(const PageSettings& settings) {
    const RenderOptions& o = settings.options;
    const auto on = [](bool b) { return b ? "on" : "off"; };
    std::string text;
    if (settings.sized) text += "size=" + std::to_string(o.width) + "x" + std::to_string(o.height) + "&";
    // Matched to panel::kScrolls by index: reordering that table alone would put a value under the
    // wrong key, and a fifth entry would read past this array.
    const int values[] = {o.speed, o.slowdown, o.argY, o.modY};
    for (std::size_t i = 0; i < std::size(panel::kScrolls); ++i)
        text += std::string(panel::kScrolls[i].key) + "=" + std::to_string(values[i]) + "&";
    const bool second[] = {o.moving, o.view2D};
    for (std::size_t i = 0; i < std::size(panel::kFrames); ++i) {
        const panel::FrameDesign& f = panel::kFrames[i];
        text += std::string(f.key) + "=" + f.options[second[i] ? 1 : 0].value + "&";
    }
    text += std::string(panel::kChecks[0].key) + "=" + on(o.lorentz) + "&";
    text += std::string(panel::kChecks[1].key) + "=" + on(o.tracing) + "&";
    text += "line-width=" + std::to_string(o.lineWidth) + "&font-scale=" + host::ShortestFixedText(o.fontScale);
    if (settings.paused) text += "&paused=on";
    return text;
}

// Option numbers run on across both groups: 1 and 2 are the standpoint, 3 and 4 the view. Settings
// not read here, such as the line width, stay as in base.
RenderOptions ControlsOf(const MemoryWindow& w, RenderOptions base) {
    base.speed = w.ScrollValue(1);
    base.slowdown = w.ScrollValue(2);
    base.argY = w.ScrollValue(3);
    base.modY = w.ScrollValue(4);
    base.moving = w.SelectedStandpointOption() == 2;
    base.view2D = w.SelectedViewOption() == 4;
    base.lorentz = w.Checked(3);
    base.tracing = w.Checked(4);
    return base;
}

}  // namespace viewer
