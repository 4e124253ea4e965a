// --video of both render tools: decoded again, each frame is the still of its
// instant at the ideal pace (the stills from --pumps and --steps), a GIF and
// a lossless video exactly; the length follows the pace; the file records how
// it was made and --replay takes it back; bad requests leave no file.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <set>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "host/image/png.h"
#include "host/pace.h"
#include "host/video/video_reader.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tool_process.h"
#include "tools/weaver-render/render.h"
#include "tools/weaver-render/session.h"
#include "viewer/render.h"

namespace {

using test_support::RunTool;
using test_support::ScratchDir;

// Checks the videos of both render tools frame by frame against pictures made another way. The
// tools run as separate programs, while the expected timing is worked out in this process: a
// carpet or clock is drawn once, the pixels painted between pump points go through host::Pace, and
// the due times come out as a rising list. Looking up a frame's instant in that list tells how
// many pump points have passed, and so which still the frame must equal. The list is only right if
// the options set here describe the same picture as the tool's command line.
const std::string kWeaver = WEAVER_RENDER;
const std::string kZembrano = ZEMBRANO_RENDER;

// Collects a copy of each frame the reader hands over. A failed decode is recorded but does not
// stop the test, and the frames received so far are returned, so callers check the count before
// they index. The duration may be left out when only the frames matter.
std::vector<host::video::DecodedFrame> Decode(const std::string& path, double* duration = nullptr) {
    std::vector<host::video::DecodedFrame> frames;
    std::string error;
    EXPECT_TRUE(host::video::DecodeFrames(path, [&](const host::video::DecodedFrame& f) { frames.push_back(f); },
                                          error, duration))
        << error;
    return frames;
}

// RGB32 gives one 32-bit word per pixel, the layout Differing reads its scan lines in. A file that
// cannot be loaded gives a null image, which Differing reports as a size mismatch.
QImage ReadPng(const std::string& path) {
    QImage image(QString::fromStdString(path));
    return image.convertToFormat(QImage::Format_RGB32);
}

// Pixels in which a decoded frame differs from a picture; -1 when the sizes do.
long long Differing(const host::video::DecodedFrame& f, const QImage& picture) {
    // The sizes must agree before the loop, which reads the picture at the frame's coordinates.
    // The result -1 cannot be mistaken for 0, a perfect match.
    if (f.width != picture.width() || f.height != picture.height()) return -1;
    long long n = 0;
    for (int y = 0; y < f.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
        // The top byte is forced to FF on both sides, so only the colour counts: 00102030 and
        // FF102030 are equal.
        for (int x = 0; x < f.width; ++x) n += (f.pixels[static_cast<std::size_t>(y) * f.width + x] | 0xFF000000u) != (row[x] | 0xFF000000u);
    }
    return n;
}

// When the ideal host reaches each pump point of a carpet's cycle.
std::vector<double> CarpetDues(const weaver_render::RenderOptions& o) {
    // Draws one cycle in-process. The callback has to be set before Cyclus runs, or no pump point
    // is recorded.
    weaver_render::Session session(o);
    host::Pace pace;
    std::vector<double> dues;
    std::uint64_t before = 0;
    session.window.OnPump([&](int) {
        // PixelsPainted is a running total, so the pace is given the growth since the last pump:
        // totals of 100 and then 250 make the second step 150 pixels.
        const std::uint64_t p = session.window.Surface().PixelsPainted();
        dues.push_back(pace.Due(0, p - before));
        before = p;
    });
    session.engine.Cyclus();
    return dues;
}

// The still of state k (0 cleared, k pump points passed, the last one the whole carpet).
QImage CarpetStill(const weaver_render::RenderOptions& o, int k, int pumpsInCycle) {
    // State 0 needs its own picture: passing 0 on as the pump count would draw the whole carpet,
    // as it does for the last state below.
    if (k == 0) {
        QImage cleared(o.width, o.height, QImage::Format_RGB32);
        cleared.fill(QColor(0, 0, 0));
        return cleared;
    }
    weaver_render::RenderOptions still = o;
    // With 12 pump points, state 11 stops after 11, while state 12 sets 0 and lets the carpet
    // finish.
    still.pumps = k < pumpsInCycle ? k : 0;
    QImage image;
    std::string error;
    EXPECT_TRUE(weaver_render::RenderImage(still, image, error)) << error;
    return image.convertToFormat(QImage::Format_RGB32);
}

// The variable is set before a test starts its tools and removed afterwards, so later tests in the
// same process do not inherit the fixed time. Each test gets a scratch folder of its own.
class VideoTool : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1); }
    void TearDown() override { ::unsetenv("SOURCE_DATE_EPOCH"); }
    ScratchDir scratch;
};

// An arc sweep small enough to be quick, long enough for a dozen frames.
weaver_render::RenderOptions Carpet() {
    // Keep in step with the command line in the next test: sweep 8 here is --sweep tk8 there. If
    // they drift apart, the stills and due times belong to another carpet.
    weaver_render::RenderOptions o;
    o.width = 200;
    o.height = 120;
    o.seed = 5;
    o.sweep = 8;
    return o;
}

TEST_F(VideoTool, EveryFrameOfAGifAndOfALosslessVideoIsTheStillOfItsInstant) {
    const weaver_render::RenderOptions o = Carpet();
    const std::vector<double> dues = CarpetDues(o);
    ASSERT_GT(dues.size(), 3u);
    struct Case {
        std::string name;
        std::vector<std::string> extra;
        int fps;
    };
    // The GIF runs at 50 frames a second because its delays are whole hundredths of a second, and
    // 100 / 50 gives exactly 2.
    for (const Case& c : {Case{"c.gif", {}, 50}, Case{"c.mp4", {"--quality", "lossless"}, 240},
                          Case{"c.webm", {"--quality", "lossless"}, 120}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--size", "200x120", "--seed", "5", "--sweep", "tk8", "--hold", "0.1",
                                         "--fps", std::to_string(c.fps), "--video", scratch / c.name};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const auto run = RunTool(kWeaver, args);
        ASSERT_EQ(run.status, 0) << run.err;
        double duration = 0;
        const auto frames = Decode(scratch / c.name, &duration);
        const double end = dues.back() + 0.1;
        // Frame f stands at f / fps and is kept while that lies before the end, hence the rounding
        // up: an end of 0.53 s at 50 fps is 26.5, so 27 frames, the last at 0.52 s.
        ASSERT_EQ(static_cast<long long>(frames.size()), static_cast<long long>(std::ceil(end * c.fps)));
        EXPECT_NEAR(duration, static_cast<double>(frames.size()) / c.fps, 0.5 / c.fps + 0.011);
        // Many frames show the same state, so each still is rendered once and kept by its state.
        std::map<int, QImage> stills;
        int shownStates = 0;
        for (std::size_t f = 0; f < frames.size(); ++f) {
            const double t = static_cast<double>(f) / c.fps;
            // Counts the pump points due at or before t. With dues 0.1, 0.2 and 0.3, t = 0.05
            // gives 0, the cleared window, and t = 0.2 gives 2, since a step due exactly at t
            // already shows.
            const int k = static_cast<int>(std::upper_bound(dues.begin(), dues.end(), t) - dues.begin());
            if (!stills.count(k)) {
                stills[k] = CarpetStill(o, k, static_cast<int>(dues.size()));
                ++shownStates;
            }
            ASSERT_EQ(Differing(frames[f], stills[k]), 0) << "frame " << f << " (state " << k << ")";
        }
        EXPECT_GT(shownStates, 3);  // the reveal, not only its ends
    }
}

TEST_F(VideoTool, APlayableVideoRecordsHowItWasMadeAndReplayMakesItsCarpet) {
    const std::string video = scratch / "two.mp4";
    const auto run = RunTool(kWeaver, {"--size", "160x90", "--seed", "41", "--count", "2", "--fps", "30", "--video", video});
    ASSERT_EQ(run.status, 0) << run.err;
    std::map<std::string, std::string> tags;
    std::string error;
    ASSERT_TRUE(host::video::ReadMetadata(video, tags, error)) << error;
    EXPECT_EQ(tags["MORVA Seed"], "41");
    EXPECT_EQ(tags["MORVA Size"], "160x90");
    // The record spells out the hold and the quality too, though the command line left both at
    // their defaults, so a replay does not depend on them.
    EXPECT_EQ(tags["MORVA Video"], "--fps 30 --hold 1 --count 2 --quality normal");
    EXPECT_EQ(tags["Software"].rfind("weaver-render ", 0), 0u);
    // Two cycles, each its reveal and a second's hold, at 30 frames a second.
    weaver_render::RenderOptions o;
    // Mirrors the command line above. The second cycle uses the next seed, 42, and its reveal may
    // take another time than the first, so both are measured.
    o.width = 160;
    o.height = 90;
    double end = 0;
    for (std::uint32_t seed : {41u, 42u}) {
        o.seed = seed;
        end += CarpetDues(o).back() + 1.0;
    }
    double duration = 0;
    const auto frames = Decode(video, &duration);
    // Only the total is rounded up, not each cycle: cycles of 2.51 s and 2.52 s make 150.9, so 151
    // frames, where rounding each one would give 76 + 76 = 152.
    EXPECT_EQ(static_cast<long long>(frames.size()), static_cast<long long>(std::ceil(end * 30)));
    EXPECT_NEAR(duration, static_cast<double>(frames.size()) / 30, 0.02);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0].width, 160);

    // The replay makes the first carpet, as the seed does.
    const auto replayed = RunTool(kWeaver, {"--replay", video, "--out", scratch / "again.png"});
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    const auto direct = RunTool(kWeaver, {"--size", "160x90", "--seed", "41", "--out", scratch / "direct.png"});
    ASSERT_EQ(direct.status, 0) << direct.err;
    // Compares decoded pixels, so the text chunks of the two files need not agree.
    EXPECT_EQ(ReadPng(scratch / "again.png"), ReadPng(scratch / "direct.png"));
    // And the video again, as a GIF at its own rate.
    const auto remade = RunTool(kWeaver, {"--replay", video, "--video", scratch / "again.gif"});
    ASSERT_EQ(remade.status, 0) << remade.err;
    ASSERT_TRUE(host::video::ReadMetadata(scratch / "again.gif", tags, error)) << error;
    EXPECT_EQ(tags["MORVA Seed"], "41");
    // The recorded 30 fps would need 3.33 hundredths of a second a frame, which a GIF cannot
    // store; at 25 fps each frame lasts exactly 4.
    EXPECT_EQ(tags["MORVA Video"], "--fps 25 --hold 1 --count 2 --quality normal");
}

TEST_F(VideoTool, ALightClockGifShowsEachStepAsItsStill) {
    // Shared by the video and by every still below, so both show the same clock; the options
    // filled in further down must match it as well.
    const std::vector<std::string> setup = {"--size", "240x160", "--slowdown", "-6", "--speed", "12", "--tracing"};
    std::vector<std::string> args = setup;
    args.insert(args.end(), {"--runs", "2", "--fps", "50", "--video", scratch / "clock.gif"});
    const auto run = RunTool(kZembrano, args);
    ASSERT_EQ(run.status, 0) << run.err;
    std::map<std::string, std::string> tags;
    std::string error;
    ASSERT_TRUE(host::video::ReadMetadata(scratch / "clock.gif", tags, error)) << error;
    EXPECT_EQ(tags["Zembrano Video"], "--runs 2 --fps 50 --hold 0 --scale 1 --quality normal");
    const auto frames = Decode(scratch / "clock.gif");
    ASSERT_GT(frames.size(), 4u);
    // Frames at the ends and in the middle of each run; the still of step s
    // of run r is --runs r --steps s, and the pace says which step is shown.
    viewer::RenderOptions o;
    o.width = 240;
    o.height = 160;
    o.slowdown = -6;
    o.speed = 12;
    o.tracing = true;
    o.runs = 2;
    viewer::Rendering rendering(o);
    host::Pace pace;
    std::vector<double> dues;
    std::uint64_t before = 0;
    rendering.OnPump([&] {
        const std::uint64_t p = rendering.Surface().PixelsPainted();
        dues.push_back(pace.Due(0, p - before));
        before = p;
    });
    rendering.Run();
    // Both runs land in one list, and halving it relies on each run having the same number of
    // steps.
    const std::size_t perRun = dues.size() / 2;
    // The clock's video starts at the first step's due time, not at zero, and holds nothing at the
    // end. A span of 0.99 s at 50 fps gives floor(49.5) + 1 = 50 frames.
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(std::floor((dues.back() - dues.front()) * 50)) + 1);
    // Only four frames are compared, since each still costs a run of the tool.
    for (std::size_t f : {std::size_t{0}, frames.size() / 3, frames.size() / 2, frames.size() - 1}) {
        const double t = dues.front() + static_cast<double>(f) / 50;
        // As t is never before the first due time, k is at least 1, and k - 1 below cannot wrap
        // round.
        const std::size_t k = static_cast<std::size_t>(std::upper_bound(dues.begin(), dues.end(), t) - dues.begin());
        std::vector<std::string> still = setup;
        const std::string png = scratch / ("still" + std::to_string(f) + ".png");
        // Turns the count over both runs into a run and a step, each from 1. With 60 steps a run,
        // k = 60 is run 1 step 60 and k = 61 is run 2 step 1.
        still.insert(still.end(), {"--runs", std::to_string((k - 1) / perRun + 1), "--steps",
                                   std::to_string((k - 1) % perRun + 1), "--out", png});
        ASSERT_EQ(RunTool(kZembrano, still).status, 0);
        EXPECT_EQ(Differing(frames[f], ReadPng(png)), 0) << "frame " << f << " (step " << k << ")";
    }
}

TEST_F(VideoTool, BadRequestsAreRefusedWithTheToolsStatusesAndLeaveNoFile) {
    const std::string blocked = test_support::UnwritableDirectory(scratch);
    // The name has a valid ending, so the request gets past that check and fails on the directory
    // itself.
    std::filesystem::create_directory(scratch / "dir.mp4");
    struct Case {
        std::string tool;
        std::vector<std::string> args;
        int status;
        std::string says;
        // Handed to RunTool; the cases that must run out of room while writing set it, the others
        // keep 0.
        long fileSizeLimit = 0;
    };
    const std::vector<std::string> small = {"--size", "64x48", "--seed", "3"};
    const std::vector<Case> cases = {
        {kWeaver, {"--video", scratch / "a.avi"}, 2, "ends in none of .mp4, .webm, .gif"},
        {kWeaver, {"--fps", "0", "--video", scratch / "a.mp4"}, 2, "--fps: '0' is not a whole number 1..240"},
        {kWeaver, {"--fps", "60", "--video", scratch / "a.gif"}, 2, "hundredths of a second"},
        {kWeaver, {"--fps", "30", "--out", scratch / "a.png"}, 2, "--fps: only with --video"},
        {kWeaver, {"--pumps", "3", "--video", scratch / "a.webm"}, 2, "--pumps cannot be given with it"},
        {kWeaver, {"--video", blocked + "/a.mp4"}, 1, "cannot write " + blocked + "/a.mp4"},
        {kWeaver, {"--video", scratch / "dir.mp4"}, 1, "it is a directory"},
        {kWeaver, {"--fps", "60", "--hold", "5", "--video", scratch / "full.mp4"}, 1, "File too large", 4096},
        {kZembrano, {"--video", scratch / "a.mov"}, 2, "ends in none of .mp4, .webm, .gif"},
        {kZembrano, {"--fps", "33", "--video", scratch / "a.gif"}, 2, "hundredths of a second"},
        {kZembrano, {"--scale", "2", "--out", scratch / "a.png"}, 2, "--scale: only with --video"},
        {kZembrano, {"--runs", "3", "--video", scratch / "full.gif"}, 1, "File too large", 2048},
    };
    // Taken after the setup, so what the setup made counts as present, and both a leftover and a
    // removed file show up.
    const std::set<std::string> before = scratch.Listing();
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // Only the weaver takes the small size and seed; they go in front so that the last
        // argument stays the output path, which names the case in the trace.
        if (c.tool == kWeaver) args.insert(args.begin(), small.begin(), small.end());
        SCOPED_TRACE(args.back());
        const auto run = RunTool(c.tool, args, c.fileSizeLimit);
        // Status 2 stands for a request refused as given, 1 for one that failed on its output.
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(scratch.Listing(), before) << "a file was left behind";
    }
}

}  // namespace
