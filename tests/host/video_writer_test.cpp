// The video writer's colour conversion at the picture's edges: 4:2:0 pairs
// pixels, and an odd width leaves the last one without a partner.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/video/video_reader.h"
#include "host/video/video_writer.h"
#include "tests/support/scratch_dir.h"

namespace {

// The right-hand column of an odd width is its own colour, in every row: its
// chroma never takes in the next row's first pixel or what lies past the
// last row (which made the same frames encode differently from run to run).
TEST(VideoWriter, AnOddWidthsLastColumnKeepsItsOwnColour) {
    test_support::ScratchDir scratch;
    constexpr std::uint32_t kRed = 0xFFFF0000u, kGrey = 0xFF808080u;
    for (const char* name : {"odd.mp4", "odd.webm"}) {
        for (const auto& [width, height] : {std::pair{33, 16}, std::pair{33, 15}, std::pair{5, 4}}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(width) + "x" + std::to_string(height));
            host::video::Settings settings;
            settings.width = width;
            settings.height = height;
            settings.fps = 10;
            host::video::Writer writer;
            const std::string path = scratch / name;
            ASSERT_EQ(writer.Open(path, settings), "");
            for (int k = 0; k < 3; ++k) {
                std::uint32_t* frame = writer.Frame();
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) frame[y * width + x] = x == 0 ? kRed : kGrey;
                ASSERT_EQ(writer.Submit(), "");
            }
            ASSERT_EQ(writer.Finish(), "");

            std::vector<host::video::DecodedFrame> frames;
            std::string error;
            ASSERT_TRUE(host::video::DecodeFrames(path, [&](const host::video::DecodedFrame& f) { frames.push_back(f); },
                                                  error))
                << error;
            ASSERT_EQ(frames.size(), 3u);
            for (const auto& f : frames) {
                ASSERT_GE(f.width, width);
                for (int y = 0; y < height; ++y) {
                    const std::uint32_t p = f.pixels[static_cast<std::size_t>(y) * f.width + width - 1];
                    for (const int shift : {16, 8, 0})
                        EXPECT_NEAR(static_cast<int>((p >> shift) & 0xFF), 0x80, 6) << "row " << y << " " << std::hex << p;
                }
            }
        }
    }
}

}  // namespace
