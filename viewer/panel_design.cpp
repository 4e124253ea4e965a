/*
 * Writes the panel's design tables as one JSON object. Each table passes through List, whose
 * lambda turns one row into an object with the help of Str for texts and Rect for rectangles, and
 * DesignJson joins the results. Array order is table order. The members are named by hand, so a
 * field added to a design struct appears in the JSON only when its lambda writes it.
 */
#include "viewer/panel_design.h"

#include <cstdio>

namespace viewer::panel {

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC2 would be negative and pass the test for
        // control characters below. As unsigned it is copied unchanged.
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

namespace {

// A null pointer becomes the bare word null, as for the End button's tool tip, while an empty text
// stays a quoted empty string.
std::string Str(const char* text) { return text ? JsonString(text) : "null"; }

// Appended in place: GCC 12 at -O3 takes `"[" + std::string` (an insert at
// the front of a temporary) for an overlapping copy and warns (-Wrestrict).
std::string Rect(const TwipsRect& r) {
    std::string out = "[";
    // The size is 1 while only the bracket is there, so the first number gets no comma.
    for (const int v : {r.left, r.top, r.width, r.height}) out.append(out.size() > 1 ? "," : "").append(std::to_string(v));
    return out + "]";
}

// Joins one JSON value per element.
template <typename T, std::size_t N, typename F>
std::string List(const T (&items)[N], F each) {
    // Taking the array by reference lets N be deduced, so a pointer will not do. The elements are
    // joined as they come: each must return complete, escaped JSON.
    std::string out = "[";
    for (std::size_t i = 0; i < N; ++i) out.append(i ? "," : "").append(each(items[i]));
    return out + "]";
}

}  // namespace

std::string DesignJson() {
    const std::string scrolls = List(kScrolls, [](const ScrollDesign& d) {
        // The member names differ from the fields: smallChange is written as step and largeChange
        // as page.
        return "{\"name\":" + Str(d.name) + ",\"key\":" + Str(d.key) + ",\"rect\":" + Rect(d.rect) +
               ",\"min\":" + std::to_string(d.minimum) + ",\"max\":" + std::to_string(d.maximum) +
               ",\"value\":" + std::to_string(d.value) + ",\"step\":" + std::to_string(d.smallChange) +
               ",\"page\":" + std::to_string(d.largeChange) + "}";
    });
    const std::string captions = List(kCaptions, [](const LabelDesign& d) {
        return "{\"name\":" + Str(d.name) + ",\"caption\":" + Str(d.caption) + ",\"rect\":" + Rect(d.rect) + "}";
    });
    const std::string axes = List(kAxes, [](const AxisDesign& d) {
        return "{\"name\":" + Str(d.name) + ",\"caption\":" + Str(d.caption) + ",\"moving\":" +
               (d.moving ? "true" : "false") + "}";
    });
    // Options are nested in their frame with rectangles still relative to it: Option2's top of 480
    // in Frame1 at 2040 lies at 2520 on the panel.
    const std::string frames = List(kFrames, [](const FrameDesign& f) {
        return "{\"name\":" + Str(f.name) + ",\"caption\":" + Str(f.caption) + ",\"key\":" + Str(f.key) +
               ",\"rect\":" + Rect(f.rect) + ",\"options\":" + List(f.options, [](const OptionDesign& o) {
                   return "{\"name\":" + Str(o.name) + ",\"caption\":" + Str(o.caption) + ",\"value\":" +
                          Str(o.value) + ",\"rect\":" + Rect(o.rect) + ",\"selected\":" +
                          (o.selected ? "true" : "false") + "}";
               }) + "}";
    });
    const std::string checks = List(kChecks, [](const CheckDesign& c) {
        return "{\"name\":" + Str(c.name) + ",\"caption\":" + Str(c.caption) + ",\"key\":" + Str(c.key) +
               ",\"rect\":" + Rect(c.rect) + "}";
    });
    const std::string buttons = List(kButtons, [](const ButtonDesign& b) {
        return "{\"name\":" + Str(b.name) + ",\"caption\":" + Str(b.caption) + ",\"toolTip\":" + Str(b.toolTip) +
               ",\"rect\":" + Rect(b.rect) + "}";
    });
    // The parts are JSON already and must not be escaped again.
    return "{\"panelWidth\":" + std::to_string(kPanelWidthTwips) + ",\"readout\":" +
           Rect({120, kReadoutTop, kReadoutWidth, kReadoutHeight}) + ",\"scrolls\":" + scrolls +
           ",\"captions\":" + captions + ",\"axes\":" + axes + ",\"frames\":" + frames + ",\"checks\":" + checks +
           ",\"buttons\":" + buttons + "}";
}

}  // namespace viewer::panel
