#pragma once
// The command line of weaver-render. It is a contract other tools depend on:
// keep names, meanings and exit statuses as they are.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "carpet/carpet.h"

namespace weaver_render {

// The key of the text that records a video's own options (VideoOptionsText).
inline constexpr char kVideoChunk[] = "MORVA Video";

// The longest --hold, in seconds.
inline constexpr int kMaxHoldSeconds = 3600;

struct RenderOptions {
    int width = 1920, height = 1080;            // --size: the client area in pixels
    std::optional<std::uint32_t> seed;          // --seed: else from the clock
    carpet::FixedParameters fixed;              // --set NAME=VALUE,...
    std::string gridFile;                       // --grid FILE
    std::string out;                            // --out FILE.png, or DIR/ with --count
    host::Colour background = 0;                // --background RRGGBB
    int sweep = 0;                              // --sweep tkN
    int direction = 0;                          // --direction out (+1) | in (-1)
    int pumps = 0;                              // --pumps K
    int count = 0;                              // --count N
    std::string replay;                         // --replay FILE.png: everything else from its chunks
    int scale = 0;                              // --scale N: each pixel an N x N block; 0 = not given
    std::string video;                          // --video FILE.mp4|.webm|.gif: cycles as the window shows them
    int fps = 0;                                // --fps N; 0 = the format's default
    double hold = -1;                           // --hold SECONDS after each carpet; < 0 = the pause between images
    bool lossless = false;                      // --quality lossless (else normal)
    // Images of --count made at once; 0 = one per processor this process may
    // run on. Not on the command line: `taskset` sets it from outside.
    int jobs = 0;
    bool help = false;
    bool version = false;                       // --version
};

// Parses the arguments (without the program name). False with a message that
// names the offending option or parameter.
bool ParseArguments(const std::vector<std::string>& args, RenderOptions& options, std::string& error);

// Fixes one image parameter, NAME as in --set. False with a message naming it
// when the name is unknown or the value outside the range the state allows.
bool SetParameter(const std::string& name, const std::string& value, carpet::FixedParameters& fixed,
                  std::string& error);

// Whether the picture the options make, after --scale, is within the size
// limit; false with a message otherwise.
bool OutputSizeAllowed(const RenderOptions& options, std::string& error);

std::string Usage();

// The video options as they would be typed ("--fps 60 --hold 1 --count 2
// --quality normal"), as a video records them.
std::string VideoOptionsText(const RenderOptions& options);

// The options that fix an image beyond its seed (--set, --sweep, --direction)
// as they would be typed; "" when there are none.
std::string FixedOptionsText(const RenderOptions& options);

}  // namespace weaver_render
