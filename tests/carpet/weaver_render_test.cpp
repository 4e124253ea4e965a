// weaver-render's contract: its arguments, the grid text, partial reveals
// and the bounded search for a picture.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/support/scratch_dir.h"
#include "tools/weaver-render/render.h"

namespace {

using weaver_render::ParseArguments;
using weaver_render::RenderOptions;

// Each list holds one fault, and the message must contain the option or the parameter at fault.
// The last case differs: nothing in it is malformed, but no output is given, and the message must
// mention --grid, which the caller never typed.
TEST(WeaverRenderArguments, BadArgumentsAreRefusedNamingTheCulprit) {
    const struct {
        std::vector<std::string> args;
        const char* named;
    } cases[] = {
        {{"--out", "a.png", "--set", "Bogus=1"}, "Bogus"},
        {{"--out", "a.png", "--set", "NCol=16"}, "NCol"},
        {{"--out", "a.png", "--set", "NCol=2.5"}, "NCol"},
        {{"--out", "a.png", "--set", "Fa=1.05"}, "Fa"},
        {{"--out", "a.png", "--set", "FormulaRoll=120"}, "FormulaRoll"},
        {{"--out", "a.png", "--set", "Angle=0.08"}, "Angle"},
        {{"--out", "a.png", "--set", "SweepStep=0"}, "SweepStep"},
        {{"--out", "a.png", "--set", "FlipX=x"}, "FlipX"},
        {{"--out", "a.png", "--set", "Family"}, "Family"},
        {{"--out", "a.png", "--size", "100"}, "--size"},
        {{"--out", "a.png", "--sweep", "tk0"}, "--sweep"},
        {{"--out", "a.png", "--direction", "up"}, "--direction"},
        {{"--out", "a.png", "--background", "zz0000"}, "--background"},
        {{"--out", "a.png", "--frobnicate"}, "--frobnicate"},
        {{"--out", "a.png", "--seed"}, "--seed"},
        {{"--count", "3", "--out", "a.png"}, "--count"},
        {{"--size", "10x10"}, "--grid"},
    };
    for (const auto& c : cases) {
        // Fresh options and a fresh message per case, so nothing left by an earlier parse can
        // satisfy the checks.
        RenderOptions o;
        std::string error;
        EXPECT_FALSE(ParseArguments(c.args, o, error)) << c.named;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

TEST(WeaverRenderArguments, GoodArgumentsAreTakenWithTheStatesPrecision) {
    RenderOptions o;
    std::string error;
    // A failed parse has to end the test here, because the checks below dereference values such as
    // seed and Fa that parsing must have filled.
    ASSERT_TRUE(ParseArguments({"--size", "1280x720", "--seed", "7", "--set", "Family=2,Fa=0.31,SweepStep=-1",
                                "--sweep", "tk8", "--direction", "in", "--pumps", "4", "--background", "102030",
                                "--out", "a.png"},
                               o, error))
        << error;
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_EQ(*o.fixed.Family, 2);
    // The comparison is exact: 0.31 passed through a float would come back as about 0.31000001 and
    // fail.
    EXPECT_EQ(*o.fixed.Fa, 0.31);
    EXPECT_EQ(*o.fixed.SweepStep, -1);
    EXPECT_EQ(o.sweep, 8);
    EXPECT_EQ(o.direction, -1);
    EXPECT_EQ(o.pumps, 4);
    EXPECT_EQ(o.background, host::ColourRgb(0x10, 0x20, 0x30));
}

// Each flag parses without an output, which other arguments need, and must set its own field and
// leave the other false.
TEST(WeaverRenderArguments, HelpAndVersionNeedNothingElse) {
    for (const char* flag : {"--help", "--version"}) {
        RenderOptions o;
        std::string error;
        EXPECT_TRUE(ParseArguments({flag}, o, error)) << flag << ": " << error;
        EXPECT_EQ(o.help, std::string(flag) == "--help");
        EXPECT_EQ(o.version, std::string(flag) == "--version");
    }
}

TEST(WeaverRender, TheGridTextIsTheReferenceFormat) {
    // The first line of the reference file carries the arguments that describe the grid, behind a
    // two-character prefix; everything after it is the expected text, compared character for
    // character.
    std::ifstream file(std::string(TEST_DATA_DIR) + "/grids/direct-row19-flipx.txt");
    std::string header;
    std::getline(file, header);
    std::stringstream rest;
    rest << file.rdbuf();
    std::vector<std::string> args;
    std::stringstream words(header.substr(2));
    // Splitting at white space means that no argument in the header can contain a blank.
    for (std::string w; words >> w;) args.push_back(w);
    // The parser insists on an output, so --grid supplies one; the text compared is what GridText
    // returns.
    args.insert(args.end(), {"--grid", "unused.txt"});
    RenderOptions o;
    std::string error;
    ASSERT_TRUE(ParseArguments(args, o, error)) << error;
    EXPECT_EQ(weaver_render::GridText(o), rest.str());
}

// The comparison covers alpha too: qRgb yields alpha 255, so a pixel matches only if it is opaque
// as well.
int CountNot(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != colour;
    return n;
}

TEST(WeaverRender, PumpsStopTheSweepAsAnEarlyStopWould) {
    RenderOptions o;
    o.width = 160;
    o.height = 100;
    o.seed = 3;
    // Sweep and direction are fixed because the expected counts depend on them: a forward tk1
    // starts at the centre column and moves outwards by one column on each side per pump.
    o.sweep = 1;
    o.direction = 1;
    // This colour marks what the sweep has not reached; a picture containing it would be
    // undercounted.
    o.background = host::ColourRgb(1, 2, 3);
    const QRgb unpainted = qRgb(1, 2, 3);
    QImage whole, part;
    std::string error;
    ASSERT_TRUE(weaver_render::RenderImage(o, whole, error)) << error;
    // Only the pump limit changes between the two renders; the seed stays 3, so both show the same
    // picture.
    o.pumps = 10;
    ASSERT_TRUE(weaver_render::RenderImage(o, part, error)) << error;
    EXPECT_EQ(CountNot(whole, unpainted), 160 * 100);
    // Ten columns on each side of the centre: x = 0..9 and x = -9..-1.
    EXPECT_EQ(CountNot(part, unpainted), 19 * 100);
    // Column 80 is x = 0, so after ten pumps column 89 (x = 9) is the last one painted on the
    // right and column 90 still shows the background.
    EXPECT_EQ(part.pixel(80 + 9, 50), whole.pixel(80 + 9, 50)) << "the same picture, partly revealed";
    EXPECT_EQ(part.pixel(80 + 10, 50), unpainted);
}

TEST(WeaverRender, FixedParametersThatNeverGiveAPictureFailInsteadOfHanging) {
    RenderOptions o;
    o.width = 40;
    o.height = 30;
    o.fixed.ImageKind = 2;
    QImage image;
    std::string error;
    EXPECT_FALSE(weaver_render::RenderImage(o, image, error));
    EXPECT_NE(error.find("attempts"), std::string::npos);
}


// A run of --count: its exit status, its messages (the directory named DIR)
// and every file it left, with its bytes.
struct SeriesRun {
    // Neither 0 nor 1, the statuses the tests expect, so a run that never set it cannot pass for
    // either.
    int status = -1;
    std::string messages;
    // Sorted by name, so two runs compare equal whatever order the directory listing comes in.
    std::map<std::string, std::string> files;
};

// A file that cannot be opened yields an empty string, which then shows up as a difference from a
// real picture.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

SeriesRun RunSeries(const std::vector<std::string>& args, const std::string& directory, int jobs) {
    RenderOptions o;
    std::string error;
    std::vector<std::string> all = args;
    // The trailing slash marks the output as a directory, in which each picture gets a name made
    // from its seed.
    all.insert(all.end(), {"--out", directory + "/"});
    EXPECT_TRUE(ParseArguments(all, o, error)) << error;
    o.jobs = jobs;
    std::ostringstream out, err;
    SeriesRun run;
    run.status = weaver_render::Run(o, out, err);
    run.messages = err.str();
    // Runs write to different directories, so their messages could never match with the paths left
    // in. The loop ends because DIR does not contain the path it replaces.
    for (std::size_t at; (at = run.messages.find(directory)) != std::string::npos;)
        run.messages.replace(at, directory.size(), "DIR");
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        run.files[entry.path().filename().string()] = entry.is_regular_file() ? Bytes(entry.path()) : "(directory)";
    return run;
}

// The creation time the pictures record, fixed while it lives.
struct FixedCreationTime {
    // Without a fixed time the bytes of two runs could differ merely because the clock had moved
    // on. It is set before any rendering threads start, since changing the environment while other
    // threads read it is not safe.
    FixedCreationTime() { setenv("SOURCE_DATE_EPOCH", "1700000000", 1); }
    ~FixedCreationTime() { unsetenv("SOURCE_DATE_EPOCH"); }
};

// Images made side by side come out as made one after another: the same files,
// byte for byte, the same progress, and each the picture of its seed alone.
TEST(WeaverRender, ASeriesMadeOnSeveralThreadsIsTheSeriesMadeOnOne) {
    FixedCreationTime fixedTime;
    test_support::ScratchDir scratch;
    // Seeds 40 to 48, one picture each. Nine divides evenly by neither 2 nor 4, and 16 threads are
    // more than there are pictures.
    const std::vector<std::string> args = {"--size", "160x90", "--seed", "40", "--count", "9"};
    const SeriesRun one = RunSeries(args, scratch / "one", 1);
    ASSERT_EQ(one.status, 0) << one.messages;
    ASSERT_EQ(one.files.size(), 9u);
    for (int jobs : {2, 4, 16}) {
        SCOPED_TRACE(testing::Message() << jobs << " threads");
        const SeriesRun many = RunSeries(args, scratch / ("jobs" + std::to_string(jobs)), jobs);
        EXPECT_EQ(many.status, 0);
        EXPECT_EQ(many.messages, one.messages);
        // EXPECT_TRUE on the comparison keeps a failure from dumping the binary contents of the
        // pictures into the log.
        EXPECT_TRUE(many.files == one.files) << "the files or their bytes differ";
    }
    // The first seed, one from the middle and the last, each rendered in a run of its own.
    for (const char* seed : {"40", "45", "48"}) {
        RenderOptions o;
        std::string error;
        const std::string file = scratch / (std::string("alone-") + seed + ".png");
        ASSERT_TRUE(ParseArguments({"--size", "160x90", "--seed", seed, "--out", file}, o, error)) << error;
        std::ostringstream out, err;
        ASSERT_EQ(weaver_render::Run(o, out, err), 0) << err.str();
        EXPECT_TRUE(Bytes(file) == one.files.at(std::string("carpet-") + seed + ".png")) << "seed " << seed;
    }
}

// A file that cannot be written in the middle of a series fails it the same
// way on any number of threads: the same message, and no picture left.
TEST(WeaverRender, ASeriesThatFailsMidwayLeavesNothingOnAnyNumberOfThreads) {
    FixedCreationTime fixedTime;
    test_support::ScratchDir scratch;
    const std::vector<std::string> args = {"--size", "120x60", "--seed", "40", "--count", "8"};
    std::vector<SeriesRun> runs;
    for (int jobs : {1, 3}) {
        const std::string directory = scratch / ("jobs" + std::to_string(jobs));
        // A directory with the picture's name makes writing that file fail. Seeds start at 40, so
        // carpet-40 to carpet-43 come before it, which are the 4 files the message must report as
        // removed, even if other threads have already worked on later seeds.
        std::filesystem::create_directories(directory + "/carpet-44.png");  // in the way of the fifth picture
        runs.push_back(RunSeries(args, directory, jobs));
        EXPECT_EQ(runs.back().status, 1);
        // The blocking directory is itself listed in files, hence one entry and not none.
        EXPECT_EQ(runs.back().files.size(), 1u) << "only what was in the way is left";
        EXPECT_NE(runs.back().messages.find("removed the 4 files written before"), std::string::npos)
            << runs.back().messages;
    }
    EXPECT_EQ(runs[1].messages, runs[0].messages);
}

}  // namespace
