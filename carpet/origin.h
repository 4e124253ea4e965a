#pragma once
// How an image was made, as text: the image parameters by name (the names a
// tool fixes them by, the range the state allows each, "Name=value,..." that
// gives them back exactly) and the text chunks a saved picture carries.

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/colour.h"

#include "carpet/carpet.h"

namespace carpet {

struct ParameterInfo {
    const char* name;
    std::optional<double> FixedParameters::*field;
    bool (*inRange)(double);
    const char* range;
};

// Every parameter, in the order Parms rolls them.
const std::array<ParameterInfo, 14>& Parameters();
const ParameterInfo* FindParameter(const std::string& name);

// The parameters of the attempt in the state, every one set.
FixedParameters RolledParameters(const CarpetState& s);

// "Family=2,FormulaRoll=…,…" for the parameters that are set, each value in
// the fewest digits that read back to exactly the value held.
std::string ParametersText(const FixedParameters& p);

// The text chunks of a saved carpet. Together they make the picture again:
// the seed, the size and the background, with the options a tool fixed the
// image with (none in the window) and, for a sweep that had not ended, the
// pump points it had passed. The sweep and the rolled parameters let a later
// version see whether it still makes the same carpet.
namespace chunk {
inline constexpr char kFormat[] = "MORVA Carpet";  // "1": the keys below, as this version writes them
inline constexpr char kFormatVersion[] = "1";
inline constexpr char kSeed[] = "MORVA Seed";              // 0..4294967295
inline constexpr char kSize[] = "MORVA Size";              // WxH, the client area in pixels
inline constexpr char kBackground[] = "MORVA Background";  // RRGGBB
inline constexpr char kOptions[] = "MORVA Options";        // --set ... --sweep tkN --direction out|in
inline constexpr char kPumps[] = "MORVA Pumps";            // the sweep stopped at this pump point
inline constexpr char kSweep[] = "MORVA Sweep";            // tkN out|in, as it ran
inline constexpr char kParameters[] = "MORVA Parameters";  // Name=value,... after the roll
inline constexpr char kScale[] = "MORVA Scale";            // each pixel an N x N block
}  // namespace chunk

using TextChunks = std::vector<std::pair<std::string, std::string>>;

// The chunks of the image an origin describes; nothing when no image is
// known (the surface was cleared since) or the seed is not known.
TextChunks OriginChunks(const Origin& origin, host::Colour background, const std::string& options = {});

std::string SweepText(int sweep, int direction);  // "tk8 out"
std::string BackgroundText(host::Colour c);       // "RRGGBB"

}  // namespace carpet
