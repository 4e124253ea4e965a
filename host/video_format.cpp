/*
 * Picks a container from the text of a path alone, without opening the file, and checks a frame
 * rate against that container's limits.
 */
#include "host/video_format.h"

namespace host::video {

std::optional<Container> ContainerFor(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    // In "clips.v2/out" a slash follows the last dot, so that dot belongs to a directory.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return std::nullopt;
    std::string ext = path.substr(dot);
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (ext == ".mp4") return Container::Mp4;
    if (ext == ".webm") return Container::Webm;
    if (ext == ".gif") return Container::Gif;
    return std::nullopt;
}

int DefaultFps(Container c) { return c == Container::Gif ? 25 : 60; }

std::string CheckFps(Container c, int fps) {
    if (fps < 1 || fps > kMaxFps)
        return "--fps " + std::to_string(fps) + ": out of range, must be 1.." + std::to_string(kMaxFps);
    // 100 passes the division, so only the limit of 50 rejects it; 30 leaves 10 over.
    if (c == Container::Gif && (fps > 50 || 100 % fps != 0))
        return "--fps " + std::to_string(fps) +
               ": a GIF counts time in hundredths of a second; take 1, 2, 4, 5, 10, 20, 25 or 50";
    return {};
}

}  // namespace host::video
