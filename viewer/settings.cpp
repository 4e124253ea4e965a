/*
 * Turns the viewer's state and two of the window's scroll values into text, as key and value
 * pairs, as lines joined from such pairs, and as one compact tag. The list and the tag are built
 * separately, so a setting added to one does not appear in the other.
 */
#include "viewer/settings.h"

#include "host/numeric.h"

namespace viewer {

SettingList SettingsOf(const Viewer& engine, const Window& window, double fontScale) {
    const ViewerState& s = engine.State();
    const std::string T = host::ShortestText(s.T);  // reads back exactly, in any locale
    return {
        {"v/c", host::NumberText(s.Beta)},
        {"SloDwn", host::NumberText(window.ScrollValue(2))},
        {"arg y", host::NumberText(window.ScrollValue(3))},
        {"mod y", host::NumberText(s.ModY)},
        {"Standpoint", s.Standpoint == 0 ? "Rest system" : "Mov. system"},
        {"View", s.View2D == 0 ? "3D = xyt" : "2D = xy"},
        {"Lorentz", s.ShowLorentz == 1 ? "on" : "off"},
        {"Tracing", s.Tracing == 1 ? "on" : "off"},
        {"T", T},
        {"Line width", host::NumberText(engine.LineWidth())},
        {"Font scale", host::NumberText(fontScale)},
    };
}

std::string SettingsTag(const Viewer& engine, const Window& window) {
    const ViewerState& s = engine.State();
    std::string tag = "vc" + host::NumberText(s.Beta) + "_slow" + host::NumberText(window.ScrollValue(2)) + "_argy" +
                      host::NumberText(window.ScrollValue(3)) + "_mody" + host::NumberText(s.ModY) +
                      (s.View2D == 0 ? "_3d" : "_2d") + (s.Standpoint == 0 ? "_rest" : "_moving");
    // T, the line width and the font scale stay out of the tag, so frames that differ only in
    // these get the same one.
    if (s.ShowLorentz == 1) tag += "_lorentz";
    if (s.Tracing == 1) tag += "_tracing";
    return tag;
}

std::string SettingsText(const SettingList& settings) {
    std::string text;
    // Nothing is escaped here; SvgText escapes the whole description when it embeds it.
    for (const auto& [key, value] : settings) text += key + ": " + value + "\n";
    return text;
}

}  // namespace viewer
