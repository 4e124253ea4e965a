#pragma once
// Which moving picture a file's name asks for, and the frame rates each
// takes: the render tools' argument rules, without the encoders behind them.

#include <optional>
#include <string>

namespace host::video {

enum class Container { Mp4, Webm, Gif };

// By the name's extension (.mp4, .webm, .gif, in any case); none otherwise.
std::optional<Container> ContainerFor(const std::string& path);
// Whether a name asks for a video: one of the extensions above.
inline bool IsVideoPath(const std::string& path) { return ContainerFor(path).has_value(); }

// GIF counts time in hundredths of a second, so its frame rate divides 100;
// the others take 1..kMaxFps. A screen shows no more than 60 frames a second,
// GIF viewers no more than 50.
inline constexpr int kMaxFps = 240;
int DefaultFps(Container c);
// "" when fps suits the container, otherwise why not (naming --fps).
std::string CheckFps(Container c, int fps);

}  // namespace host::video
