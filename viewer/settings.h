#pragma once
// Every setting of the picture as named text, for the text chunks of a saved
// frame and for its file name.

#include <string>
#include <utility>
#include <vector>

#include "viewer/viewer.h"

namespace viewer {

using SettingList = std::vector<std::pair<std::string, std::string>>;

// The panel's settings (the scroll values as the panel shows them), the
// animation time, and how wide the lines and how large the labels are drawn.
SettingList SettingsOf(const Viewer& engine, const Window& window, double fontScale);

// The list as the text of a saved frame's description: "key: value" lines.
std::string SettingsText(const SettingList& settings);

// A short form for file names: "vc0.6_slow0_argy300_mody0.45_3d_rest" and
// "_lorentz", "_tracing" when on.
std::string SettingsTag(const Viewer& engine, const Window& window);

}  // namespace viewer
