/*
 * Writes a recorded frame as one SVG string: the background, then the recorded shapes in their
 * order, then the labels, so later elements cover earlier ones. Coordinates go through the
 * raster's own mapping to pixels, are shifted to the pen's centre and are shortened to at most two
 * decimals. Shapes whose bounds miss the picture are left out. PlacedLabels and LabelPixels
 * prepare the label arguments that the caller hands to SvgText.
 */
#include "viewer/svg.h"

#include <cmath>
#include <iterator>

#include "host/numeric.h"
#include "viewer/panel_design.h"

namespace viewer {

namespace {

// Coordinates to a hundredth of a pixel, trailing zeros dropped; never in
// the locale's form.
std::string Num(double x) {
    std::string s = host::FixedText(x, 2);
    // Stops once the point is gone, so whole-number zeros survive: "12.50" becomes "12.5", and
    // "100.00" becomes "100", not "1".
    while (s.find('.') != std::string::npos && (s.back() == '0' || s.back() == '.')) {
        const bool dot = s.back() == '.';
        s.pop_back();
        if (dot) break;
    }
    return s == "-0" ? "0" : s;
}


// One pass over the input, so the ampersands it adds are not escaped again. Bytes of multi-byte
// UTF-8 characters match no case and pass through unchanged.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

// A pen `w` pixels wide paints a square centred on the pixel, one pixel more
// up and left for even widths: its centre lies this far from the pixel's
// top-left corner.
double Centre(int w) { return -(w / 2) + w / 2.0; }

// The comparisons are strict: a box that only touches an edge, such as one from x = -3 to 0, does
// not count as meeting the picture.
bool Meets(double x0, double y0, double x1, double y1, int width, int height) {
    return x1 > 0 && y1 > 0 && x0 < width && y0 < height;
}

}  // namespace

std::string HexText(host::Colour c) {
    static const char digits[] = "0123456789abcdef";
    // Red sits in the lowest byte, so the bytes are taken from the bottom up: 0xFF8000 gives
    // "#0080ff".
    const unsigned rgb[] = {c & 0xFFu, (c >> 8) & 0xFFu, (c >> 16) & 0xFFu};  // 0xBBGGRR
    std::string out = "#";
    for (const unsigned v : rgb) {
        out += digits[v >> 4];
        out += digits[v & 15];
    }
    return out;
}

// lround takes halves away from zero: 11 pixels at scale 1.5 are 16.5 and give 17.
int LabelPixels(double fontScale) { return static_cast<int>(std::lround(kLabelPixels * fontScale)); }

std::vector<SvgLabel> PlacedLabels(const MemoryWindow& window, const host::Raster& raster) {
    std::vector<SvgLabel> out;
    // The table index doubles as the AxisLabel value, so kAxes must keep the enum's order or
    // captions land on the wrong labels.
    for (std::size_t i = 0; i < std::size(panel::kAxes); ++i) {
        const LabelPlacement& at = window.Label(static_cast<AxisLabel>(i));
        if (!at.visible || at.placements == 0) continue;
        out.push_back({raster.ToPixelX(at.left), raster.ToPixelY(at.top), panel::kAxes[i].caption,
                       panel::AxisColour(panel::kAxes[i])});
    }
    return out;
}

std::string SvgText(const FrameRecord& record, const host::Raster& raster, int width,
                    const std::vector<SvgLabel>& labels, int fontPixels, const std::string& description) {
    const int height = raster.Height();
    const std::string w = std::to_string(width), h = std::to_string(height);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w + "px\" height=\"" + h +
                      "px\" viewBox=\"0 0 " + w + " " + h + "\">\n"
                      "<title>Zembrano light clocks</title>\n<desc>" + Escaped(description) + "</desc>\n"
                      "<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"" +
                      HexText(raster.Background()) + "\" stroke=\"none\"/>\n";
    // Pixels per user unit; the subtraction cancels the origin's offset, leaving a pure scale for
    // the radius.
    const double unit = raster.ToPixelX(1) - raster.ToPixelX(0);
    for (const FrameRecord::Item& item : record.Items()) {
        // 0.5 for odd pens and 0 for even ones: width 3 gives -1 + 1.5, width 2 gives -1 + 1.
        const double o = Centre(item.pen);
        // At the pixels the raster painted: end points and centres on its
        // pixel grid, so that at the picture's own size every shape covers
        // the PNG's pixels.
        const auto atX = [&](float x) { return host::RoundHalfEven(raster.ToPixelX(x)) + o; };
        const auto atY = [&](float y) { return host::RoundHalfEven(raster.ToPixelY(y)) + o; };
        const double ax = atX(item.x1), ay = atY(item.y1);
        const double pen = item.pen;
        // Starts with the quote that closes the preceding attribute and leaves its own last value
        // open, so the text appended after it must begin with a quote.
        const std::string stroke = "\" stroke=\"" + HexText(item.colour) + "\" stroke-width=\"" + std::to_string(item.pen);
        switch (item.kind) {
            case FrameRecord::Kind::Point: {
                // Back from the centre to the top-left corner: at pixel 10, a pen of 3 gives 10.5
                // - 1.5 = 9 and covers pixels 9 to 11.
                const double x = ax - pen / 2, y = ay - pen / 2;
                if (!Meets(x, y, x + pen, y + pen, width, height)) break;
                svg += "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + std::to_string(item.pen) +
                       "\" height=\"" + std::to_string(item.pen) + "\" fill=\"" + HexText(item.colour) +
                       "\" stroke=\"none\"/>\n";
                break;
            }
            case FrameRecord::Kind::Line: {
                const double bx = atX(item.x2), by = atY(item.y2);
                // Square caps reach at most about 0.71 of a pen from an end point, so a margin of
                // a whole pen cannot drop a visible line.
                if (!Meets(std::fmin(ax, bx) - pen, std::fmin(ay, by) - pen, std::fmax(ax, bx) + pen,
                           std::fmax(ay, by) + pen, width, height))
                    break;
                svg += "<line x1=\"" + Num(ax) + "\" y1=\"" + Num(ay) + "\" x2=\"" + Num(bx) + "\" y2=\"" + Num(by) +
                       stroke + "\" stroke-linecap=\"square\"/>\n";
                break;
            }
            case FrameRecord::Kind::Circle: {
                // For a circle, x2 holds the radius in user units, not a coordinate.
                const double r = std::round(std::fabs(static_cast<double>(item.x2) * unit));
                const double m = r + pen;
                if (!Meets(ax - m, ay - m, ax + m, ay + m, width, height)) break;
                svg += "<circle cx=\"" + Num(ax) + "\" cy=\"" + Num(ay) + "\" r=\"" + Num(r) + stroke +
                       "\" fill=\"none\"/>\n";
                break;
            }
        }
    }
    // Each label's text hangs from the top of its box, as it is drawn on the picture.
    for (const SvgLabel& label : labels) {
        svg += "<text x=\"" + Num(label.x) + "\" y=\"" + Num(label.y) + "\" fill=\"" + HexText(label.colour) +
               "\" font-family=\"sans-serif\" font-weight=\"bold\" font-size=\"" + std::to_string(fontPixels) +
               "px\" dominant-baseline=\"text-before-edge\">" + Escaped(label.text) + "</text>\n";
    }
    return svg + "</svg>\n";
}

}  // namespace viewer
