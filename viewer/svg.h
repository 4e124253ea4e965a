#pragma once
// The frame's record as SVG, without Qt: zembrano-render writes it for
// --out FILE.svg and the page for its SVG download, so both give the same file.

#include <string>
#include <vector>

#include "host/raster.h"
#include "viewer/frame_record.h"
#include "viewer/memory_window.h"

namespace viewer {

// An axis label: the top-left corner of its box in raster pixels.
struct SvgLabel {
    double x = 0, y = 0;
    std::string text;
    host::Colour colour = 0;
};

// The labels the window has placed and shows, in AxisLabel order: the fixed
// axes white, the moving ones cyan.
std::vector<SvgLabel> PlacedLabels(const MemoryWindow& window, const host::Raster& raster);

// How large the labels are drawn: 11 pixels (8.25 points at 96 dots per
// inch) times the font scale, and the box each is drawn in.
using panel::kLabelPixels;
inline constexpr double kLabelBoxWidth = 64;
inline constexpr double kLabelBoxHeight = 16;
int LabelPixels(double fontScale);
// "#rrggbb", as SVG and CSS write a colour.
std::string HexText(host::Colour c);

// `width` x the raster's height pixels: a background rectangle, every
// visible point (a square), line and circle in painting order at the pixels
// the raster painted, then the labels as bold text of fontPixels.
std::string SvgText(const FrameRecord& record, const host::Raster& raster, int width,
                    const std::vector<SvgLabel>& labels, int fontPixels, const std::string& description);

}  // namespace viewer
