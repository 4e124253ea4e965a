#include "viewer/address.h"

#include <iterator>

#include "host/numeric.h"
#include "viewer/panel_design.h"

namespace viewer {

namespace {

std::string Decode(std::string_view text) {
    std::string out;
    auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The tool's messages name "--key"; an address names "key".
std::string Plain(std::string message) {
    if (message.rfind("--", 0) == 0) message.erase(0, 2);
    return message;
}

constexpr const char* kValued[] = {"size",       "speed", "slowdown", "arg-y",     "mod-y",     "view",
                                   "standpoint", "runs",  "steps",    "line-width", "font-scale"};

}  // namespace

AddressReading ReadAddress(std::string_view hash) {
    AddressReading reading;
    PageSettings& s = reading.settings;
    if (!hash.empty() && hash.front() == '#') hash.remove_prefix(1);
    // The good parts as the tool's arguments; each new part is tried with them.
    std::vector<std::string> args;
    auto parse = [](std::vector<std::string> a) {
        a.insert(a.end(), {"--dump", "address"});
        return ParseRenderArguments(a);
    };
    while (!hash.empty()) {
        const std::size_t amp = hash.find('&');
        const std::string_view part = hash.substr(0, amp);
        hash = amp == std::string_view::npos ? std::string_view() : hash.substr(amp + 1);
        if (part.empty()) continue;
        const std::size_t eq = part.find('=');
        const std::string key = Decode(part.substr(0, eq));
        const bool bare = eq == std::string_view::npos;
        const std::string value = bare ? std::string() : Decode(part.substr(eq + 1));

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
            else s.paused = on;
            continue;
        }
        bool valued = false;
        for (const char* name : kValued) valued = valued || key == name;
        if (!valued) {
            reading.errors.push_back("unknown setting '" + key + "'");
            continue;
        }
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
    s.options = parse(args).options;
    s.options.lorentz = lorentz;
    s.options.tracing = tracing;
    s.options.dump.clear();
    return reading;
}

std::string AddressOf(const PageSettings& settings) {
    const RenderOptions& o = settings.options;
    const auto on = [](bool b) { return b ? "on" : "off"; };
    std::string text;
    if (settings.sized) text += "size=" + std::to_string(o.width) + "x" + std::to_string(o.height) + "&";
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
