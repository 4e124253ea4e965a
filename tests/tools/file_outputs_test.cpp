// Both render tools as a user runs them: every kind of output, under a full
// device, an unwritable directory, a write that fails midway and a path
// through a plain file, fails with status 1 and the reason, and leaves no
// file behind; several outputs of one call land together or not at all;
// "-" writes to standard output and nowhere else; and every output is the
// same whatever the user's locale.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <utility>

#include <QCryptographicHash>
#include <QImage>
#include <sstream>

#include "tests/support/comma_locale.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tool_process.h"

namespace {

namespace fs = std::filesystem;
using test_support::RunTool;
using test_support::ScratchDir;

const std::string kWeaver = WEAVER_RENDER;
const std::string kZembrano = ZEMBRANO_RENDER;

struct OutputKind {
    const char* name;
    const std::string& program;
    std::vector<std::string> args;  // the target goes last
    bool directory;                 // --count writes into DIR/
};

const OutputKind kKinds[] = {
    {"weaver --out", kWeaver, {"--size", "200x150", "--seed", "5", "--out"}, false},
    {"weaver --grid", kWeaver, {"--size", "200x150", "--seed", "5", "--grid"}, false},
    {"weaver --count", kWeaver, {"--size", "200x150", "--seed", "5", "--count", "2", "--out"}, true},
    {"zembrano --out", kZembrano, {"--out"}, false},
    {"zembrano --dump", kZembrano, {"--dump"}, false},
};

struct Fault {
    const char* name;
    std::vector<std::string> reasons;  // any of them
    long fileSizeLimit;
    // The target for a file or, with `directory`, for DIR/; "" to skip.
    std::function<std::string(const ScratchDir&, bool directory)> target;
};

const Fault kFaults[] = {
    {"full device", {"No space left on device"}, 0,
     [](const ScratchDir& s, bool directory) -> std::string {
         if (!directory) return "/dev/full";
         // The series' first image is a link to the full device.
         fs::create_directory(s / "series");
         fs::create_symlink("/dev/full", s / "series/carpet-5.png");
         return s / "series/";
     }},
    {"unwritable directory", {"Permission denied", "Operation not permitted"}, 0,
     [](const ScratchDir& s, bool directory) -> std::string {
         const std::string locked = test_support::UnwritableDirectory(s);
         if (locked.empty()) return "";
         return locked + (directory ? "/series/" : "/x.out");
     }},
    {"write failing midway", {"File too large"}, 512,
     [](const ScratchDir& s, bool directory) { return s / (directory ? "series/" : "x.out"); }},
    {"plain file as directory", {"Not a directory", "in the way"}, 0,
     [](const ScratchDir& s, bool directory) {
         std::ofstream(s / "plain") << "a plain file";
         return s / (directory ? "plain/series/" : "plain/x.out");
     }},
};

// Everything in the scratch directory but what the fault set up.
std::set<std::string> LeftBehind(const ScratchDir& scratch, const std::set<std::string>& before) {
    std::set<std::string> now = scratch.Listing();
    for (const std::string& name : before) now.erase(name);
    return now;
}

TEST(ToolOutputs, EveryOutputKindFailsWithTheReasonAndLeavesNoFile) {
    for (const OutputKind& kind : kKinds) {
        for (const Fault& fault : kFaults) {
            SCOPED_TRACE(std::string(kind.name) + ", " + fault.name);
            ScratchDir scratch;
            const std::string target = fault.target(scratch, kind.directory);
            if (target.empty()) continue;  // no unwritable directory here
            const std::set<std::string> before = scratch.Listing();
            std::vector<std::string> args = kind.args;
            args.push_back(target);
            const test_support::ToolRun run = RunTool(kind.program, args, fault.fileSizeLimit);
            EXPECT_EQ(run.status, 1) << run.err;
            EXPECT_TRUE(std::any_of(fault.reasons.begin(), fault.reasons.end(),
                                    [&](const std::string& r) { return run.err.find(r) != std::string::npos; }))
                << run.err;
            EXPECT_EQ(run.out.find("wrote"), std::string::npos) << run.out;
            EXPECT_EQ(LeftBehind(scratch, before), std::set<std::string>{});
            EXPECT_TRUE(test_support::IsCharacterDevice("/dev/full"));
        }
    }
}

TEST(ToolOutputs, SeveralOutputsOfOneCallLandTogetherOrNotAtAll) {
    ScratchDir scratch;
    // The series' second image cannot be written: a directory is in its place.
    fs::create_directories(scratch / "series/carpet-6.png");
    const std::set<std::string> before = scratch.Listing();
    const struct {
        const std::string& program;
        std::vector<std::string> args;
    } cases[] = {
        {kWeaver, {"--size", "64x48", "--seed", "5", "--grid", scratch / "g.txt", "--out", "/dev/full"}},
        {kWeaver, {"--size", "64x48", "--seed", "5", "--out", scratch / "a.png", "--grid", "/dev/full"}},
        {kWeaver, {"--size", "64x48", "--seed", "5", "--grid", scratch / "g.txt", "--count", "3", "--out",
                   scratch / "series/"}},
        {kZembrano, {"--out", "/dev/full", "--dump", scratch / "d.txt"}},
        {kZembrano, {"--out", scratch / "a.png", "--dump", scratch / "plain/d.txt"}},
    };
    std::ofstream(scratch / "plain") << "a plain file";
    for (const auto& c : cases) {
        const test_support::ToolRun run = RunTool(c.program, c.args);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(LeftBehind(scratch, before), std::set<std::string>{"plain"}) << run.err;
    }
}

TEST(ToolOutputs, AllOutputsAreWrittenWhenNothingFails) {
    ScratchDir scratch;
    const test_support::ToolRun weaver =
        RunTool(kWeaver, {"--size", "64x48", "--seed", "5", "--grid", scratch / "g.txt", "--count", "2", "--out",
                          scratch / "series/"});
    EXPECT_EQ(weaver.status, 0) << weaver.err;
    const test_support::ToolRun zembrano =
        RunTool(kZembrano, {"--size", "400x300", "--out", scratch / "a.png", "--dump", scratch / "d.txt"});
    EXPECT_EQ(zembrano.status, 0) << zembrano.err;
    EXPECT_EQ(scratch.Listing(), (std::set<std::string>{"g.txt", "series", "series/carpet-5.png",
                                                        "series/carpet-6.png", "a.png", "d.txt"}));
    for (const char* name : {"g.txt", "series/carpet-5.png", "a.png", "d.txt"})
        EXPECT_GT(fs::file_size(scratch / name), 0u) << name;
}

// What a file says: a picture's size, text chunks (but the time it was made)
// and a digest of its pixels; any other file's bytes.
std::string Contents(const QByteArray& bytes, bool picture) {
    if (picture) {
        QImage image;
        if (!image.loadFromData(bytes, "PNG")) return "not a PNG";
        std::ostringstream out;
        out << image.width() << "x" << image.height() << "\n";
        for (const QString& key : image.textKeys())
            if (key != "Creation Time") out << key.toStdString() << ": " << image.text(key).toStdString() << "\n";
        const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
        const QByteArrayView bits(pixels.constBits(), pixels.sizeInBytes());
        out << "pixels " << QCryptographicHash::hash(bits, QCryptographicHash::Sha256).toHex().toStdString() << "\n";
        return out.str();
    }
    return bytes.toStdString();
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    return Contents(QByteArray::fromStdString(bytes), path.ends_with(".png"));
}

TEST(ToolOutputs, EveryOutputIsTheSameInADecimalCommaLocale) {
    const test_support::CommaLocale& comma = test_support::GermanLocale();
    if (comma.path.empty()) GTEST_SKIP() << comma.why;
    const struct {
        const char* name;
        const std::string& program;
        std::vector<std::string> args;  // the file goes last
        const char* file;
    } cases[] = {
        {"weaver picture", kWeaver, {"--size", "90x60", "--seed", "5", "--out"}, "w.png"},
        {"weaver grid", kWeaver, {"--size", "90x60", "--seed", "5", "--grid"}, "g.txt"},
        {"zembrano picture", kZembrano, {"--size", "400x300", "--speed", "9", "--slowdown", "-3", "--out"}, "z.png"},
        {"zembrano drawing", kZembrano, {"--size", "400x300", "--speed", "9", "--out"}, "z.svg"},
        {"zembrano signals", kZembrano, {"--size", "400x300", "--speed", "9", "--steps", "5", "--dump"}, "d.txt"},
    };
    for (const auto& c : cases) {
        ScratchDir plain, german;
        auto args = c.args;
        args.push_back(plain / c.file);
        ASSERT_EQ(RunTool(c.program, args, 0, {}, {"LC_ALL=C"}).status, 0) << c.name;
        args.back() = german / c.file;
        const test_support::ToolRun run = RunTool(c.program, args, 0, {}, {"LC_ALL=" + comma.name, "LOCPATH=" + comma.path});
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        const std::string expected = Contents(plain / c.file);
        EXPECT_FALSE(expected.empty()) << c.name;
        EXPECT_EQ(Contents(german / c.file), expected) << c.name;
    }
}

// "-" as an output is standard output: it gets what the file would have held,
// and the working directory ends up with exactly the other files asked for.
TEST(ToolOutputs, StandardOutputHoldsWhatTheFileWouldAndNoFileLandsInItsPlace) {
    ScratchDir saved;  // a carpet to replay
    ASSERT_EQ(RunTool(kWeaver, {"--size", "80x60", "--seed", "7", "--out", saved / "c.png"}).status, 0);
    const struct {
        const char* name;
        const std::string& program;
        std::vector<std::string> args;  // relative names land in the working directory
        const char* file;               // what "-" stands for when the reference run writes it
        std::set<std::string> beside;   // the other files asked for
    } cases[] = {
        {"weaver picture", kWeaver, {"--size", "200x150", "--seed", "5", "--out", "-"}, "f.png", {}},
        {"weaver picture and grid", kWeaver, {"--size", "64x48", "--seed", "5", "--grid", "g.txt", "--out", "-"},
         "f.png", {"g.txt"}},
        {"weaver grid and picture", kWeaver, {"--size", "64x48", "--seed", "5", "--grid", "-", "--out", "f.png"},
         "g.txt", {"f.png"}},
        {"weaver grid and series", kWeaver,
         {"--size", "64x48", "--seed", "5", "--grid", "-", "--count", "2", "--out", "series/"}, "g.txt",
         {"series", "series/carpet-5.png", "series/carpet-6.png"}},
        {"weaver replay", kWeaver, {"--replay", saved / "c.png", "--out", "-"}, "f.png", {}},
        {"zembrano picture", kZembrano, {"--size", "400x300", "--lorentz", "--out", "-"}, "f.png", {}},
        {"zembrano picture and signals", kZembrano, {"--size", "400x300", "--out", "-", "--dump", "d.txt"}, "f.png",
         {"d.txt"}},
        {"zembrano signals and picture", kZembrano,
         {"--size", "400x300", "--steps", "9", "--out", "f.png", "--dump", "-"}, "d.txt", {"f.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir piped, filed;
        const test_support::ToolRun run = RunTool(c.program, c.args, 0, piped.Path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(piped.Listing(), c.beside);

        std::vector<std::string> args = c.args;
        std::replace(args.begin(), args.end(), std::string("-"), std::string(c.file));
        ASSERT_EQ(RunTool(c.program, args, 0, filed.Path()).status, 0);
        const bool picture = std::string(c.file).ends_with(".png");
        const std::string expected = Contents(filed / c.file);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(Contents(QByteArray::fromStdString(run.out), picture), expected);
        for (const std::string& name : c.beside)
            if (!fs::is_directory(piped / name)) {
                EXPECT_EQ(Contents(piped / name), Contents(filed / name)) << name;
            }
    }
    // Both to standard output would run together: refused, and nothing written.
    for (const auto& [program, args] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {kWeaver, {"--size", "64x48", "--seed", "5", "--grid", "-", "--out", "-"}},
             {kZembrano, {"--out", "-", "--dump", "-"}}}) {
        ScratchDir piped;
        const test_support::ToolRun run = RunTool(program, args, 0, piped.Path());
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("standard output"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(piped.Listing(), std::set<std::string>{});
    }
}

}  // namespace
