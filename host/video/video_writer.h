#pragma once
// Moving pictures through FFmpeg's libraries: frames of 32-bit pixels in, a
// video or an animated GIF out, chosen by the file's name. The file is written
// under a temporary name beside the target and renamed only once it is
// complete, so a failed or abandoned video never takes the target's name.
//
// Frames are encoded on a thread of their own while the caller makes the next
// one; at most kSlots frames wait, so the memory held stays at a few frames
// whatever the length.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/video_format.h"

namespace host::video {

enum class Quality {
    Normal,    // plays everywhere: 4:2:0 colour, a little loss at sharp colour edges
    Lossless,  // every pixel exactly: RGB H.264 (High 4:4:4) or RGB VP9 (profile 1)
};

struct Settings {
    int width = 0, height = 0;  // frame size in pixels
    int fps = 60;
    Quality quality = Quality::Normal;
    // Text stored with the file (as the PNG's text chunks): container tags in
    // MP4 and WebM, a comment of "key: value" lines in a GIF.
    std::vector<std::pair<std::string, std::string>> metadata;
    // GIF: every colour the frames hold (0xRRGGBB), when known and at most
    // 256. The file then carries one palette, and each frame only what
    // changed; otherwise each frame may need a palette of its own and is
    // stored whole.
    std::vector<std::uint32_t> palette;
};

// A picture of w x h pixels (rows `stride` pixels apart) into a frame, each
// pixel an n x n block.
void FillScaled(std::uint32_t* frame, const std::uint32_t* picture, int w, int h, std::size_t stride, int n);

// Collects the colours of frames, up to one more than a GIF can hold.
class ColourSet {
public:
    void Add(const std::uint32_t* pixels, std::size_t n);
    bool Fits() const noexcept { return colours_.size() <= 256; }
    // In the order first seen; empty when they do not fit.
    std::vector<std::uint32_t> Palette() const { return Fits() ? order_ : std::vector<std::uint32_t>{}; }

private:
    std::unordered_set<std::uint32_t> colours_;
    std::vector<std::uint32_t> order_;
};

class Writer {
public:
    static constexpr int kSlots = 3;
    static constexpr std::size_t kMaxQueued = 64;

    Writer();
    ~Writer();  // an unfinished video's temporary is removed
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Starts the file. "" when it is open, otherwise the reason ("cannot
    // write FILE: ..."); nothing is left behind then.
    std::string Open(const std::string& path, const Settings& settings);
    // The next frame's pixels to fill: width x height, rows one after the
    // other, 0xAARRGGBB (QImage::Format_RGB32, the raster's layout); waits
    // while every slot is being encoded.
    std::uint32_t* Frame();
    // Hands the filled frame to the encoder. "" or the reason the encoder
    // failed (reported at the first call after it did).
    std::string Submit();
    // The last frames, the container's index, then the rename. "" when the
    // file is in place.
    std::string Finish();
    // The frame before once more, without its pixels (a carpet held, a
    // step that changed nothing): no copy, no conversion. Waits while
    // kMaxQueued frames are waiting.
    std::string Repeat();
    // Frames submitted so far.
    long long Frames() const noexcept;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace host::video
