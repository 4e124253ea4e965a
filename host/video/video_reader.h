#pragma once
// Reading back what host/video/video_writer.h wrote: the text it stored, and
// (for tests and checks) every frame as 32-bit pixels.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace host::video {

// The container's tags, with a GIF's comment lines ("key: value") as tags of
// their own. False with a message when the file cannot be read as a video.
bool ReadMetadata(const std::string& path, std::map<std::string, std::string>& tags, std::string& error);

struct DecodedFrame {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xFFRRGGBB, rows one after the other
    double seconds = 0;                 // when it is shown
};

// Decodes every frame in order; `duration` gets the container's length in seconds.
bool DecodeFrames(const std::string& path, const std::function<void(const DecodedFrame&)>& each, std::string& error,
                  double* duration = nullptr);

}  // namespace host::video
