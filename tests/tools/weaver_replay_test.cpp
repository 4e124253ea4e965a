// weaver-render as a user runs it: the picture on standard output, the text
// chunks that record a carpet, --replay making it again (larger with
// --scale), and replay files it must refuse.

#include <gtest/gtest.h>

#include <QFile>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/image/png.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tool_process.h"

namespace {

using test_support::RunTool;
using test_support::ScratchDir;

// Runs the weaver tool as a separate program and judges it by its exit status, its two output
// streams and the files it leaves. Carpets are made, their PNG bytes and text chunks read back,
// and the files given to --replay, which must return the same bytes. For the refusals, one good
// picture is saved again with a single chunk changed, so each failure has one cause. Byte
// comparisons hold only because the fixture fixes the creation time for all runs of a test.
const std::string kWeaver = WEAVER_RENDER;

// Returns an empty array when the file cannot be opened, so a missing file shows up as a failed
// comparison or decode in the caller.
QByteArray ReadAll(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A decoded PNG: the pixels in RGB32 and the text chunks by keyword.
struct Picture {
    QImage image;
    std::map<QString, QString> text;
};

// A bad PNG is recorded as a failure, yet the function still returns. The tests then read chunks
// with at(), which throws on a missing keyword instead of comparing an empty value.
Picture DecodeOrFail(const QByteArray& bytes) {
    Picture p;
    QString error;
    EXPECT_TRUE(host::png::Decode(bytes, p.image, p.text, error)) << error.toStdString();
    p.image = p.image.convertToFormat(QImage::Format_RGB32);
    return p;
}

// Returns false if the encoding, the opening or any part of the writing fails, so callers assert
// on it. The file closes on return, and its content is complete before a tool is started on it.
bool WritePng(const std::string& path, const QImage& image, const std::map<QString, QString>& text) {
    host::png::Texts texts;
    for (const auto& [k, v] : text) texts.push_back({k, v});
    QByteArray bytes;
    QString error;
    if (!host::png::Encode(image, texts, bytes, error)) return false;
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Creation Time from SOURCE_DATE_EPOCH: two runs give the same bytes.
class WeaverRenderTool : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1); }
    void TearDown() override { ::unsetenv("SOURCE_DATE_EPOCH"); }
    ScratchDir scratch;
};

TEST_F(WeaverRenderTool, StandardOutputGetsTheSamePngAsAFileAndEveryMessageGoesToStandardError) {
    const std::vector<std::string> args = {"--size", "120x80", "--seed", "11", "--out"};
    // The shared arguments end in --out, so each copy only needs its own target appended.
    auto toFile = args, toPipe = args;
    toFile.push_back(scratch / "a.png");
    toPipe.push_back("-");
    const test_support::ToolRun file = RunTool(kWeaver, toFile);
    const test_support::ToolRun pipe = RunTool(kWeaver, toPipe);
    ASSERT_EQ(file.status, 0) << file.err;
    ASSERT_EQ(pipe.status, 0) << pipe.err;
    EXPECT_TRUE(file.out.empty()) << file.out;
    EXPECT_NE(file.err.find("wrote"), std::string::npos);
    const QByteArray bytes = ReadAll(scratch / "a.png");
    // Byte for byte equal, so a single message strayed onto standard output would fail here.
    EXPECT_EQ(QByteArray::fromStdString(pipe.out), bytes);
    const Picture p = DecodeOrFail(bytes);
    EXPECT_EQ(p.image.size(), QSize(120, 80));
    EXPECT_TRUE(p.text.at("Software").startsWith("weaver-render "));
    // 1700000000 seconds after the start of 1970, written in UTC.
    EXPECT_EQ(p.text.at("Creation Time"), "2023-11-14T22:13:20Z");
    EXPECT_EQ(p.text.at("MORVA Seed"), "11");
    EXPECT_EQ(p.text.at("MORVA Size"), "120x80");
    // A dash must mean standard output; had it been taken as a name, a second file would be
    // listed.
    EXPECT_EQ(scratch.Listing(), std::set<std::string>{"a.png"}) << "no file named -";
}

// Without --seed the tool picks one itself. The number it prints must be the one it stores, or the
// carpet could not be made again from the message.
TEST_F(WeaverRenderTool, ASeedFromTheClockIsToldAndRecorded) {
    const test_support::ToolRun run = RunTool(kWeaver, {"--size", "64x48", "--out", scratch / "a.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string told = "weaver-render: seed ";
    const std::size_t at = run.err.find(told);
    ASSERT_NE(at, std::string::npos) << run.err;
    // Takes the text between the prefix and the end of its line. With the 20-character prefix at 0
    // and the line break at 22, the length is 22 - 0 - 20 = 2, a two-digit seed.
    const std::string seed = run.err.substr(at + told.size(), run.err.find('\n', at) - at - told.size());
    EXPECT_EQ(DecodeOrFail(ReadAll(scratch / "a.png")).text.at("MORVA Seed").toStdString(), seed);
}

TEST_F(WeaverRenderTool, ReplayMakesTheSameFileAndScaleMakesEveryPixelABlock) {
    // A plain carpet, one cut short by --pumps with its own background and sweep, and one with
    // parameters set by hand: each kind of option has to survive in the chunks for the replay to
    // match.
    const std::vector<std::vector<std::string>> made = {
        {"--size", "97x61", "--seed", "3"},
        {"--size", "80x50", "--seed", "8", "--background", "102030", "--sweep", "tk8", "--direction", "in", "--pumps",
         "9"},
        {"--size", "64x64", "--seed", "21", "--set", "Family=4,NCol=5,Fa=0.3", "--sweep", "tk5"},
    };
    for (std::vector<std::string> args : made) {
        // The fourth argument is the seed in each list, so new cases should keep size and seed
        // first.
        SCOPED_TRACE(args[3]);
        args.insert(args.end(), {"--out", scratch / "orig.png"});
        ASSERT_EQ(RunTool(kWeaver, args).status, 0);
        const QByteArray original = ReadAll(scratch / "orig.png");

        const test_support::ToolRun again = RunTool(kWeaver, {"--replay", scratch / "orig.png", "--out", "-"});
        ASSERT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(QByteArray::fromStdString(again.out), original) << "the same picture and the same chunks";
        // Equal bytes are not enough: the replay must not report a difference either.
        EXPECT_EQ(again.err.find("differs"), std::string::npos) << again.err;

        const test_support::ToolRun big =
            RunTool(kWeaver, {"--replay", scratch / "orig.png", "--scale", "3", "--out", scratch / "big.png"});
        ASSERT_EQ(big.status, 0) << big.err;
        const QImage small = DecodeOrFail(original).image;
        const Picture large = DecodeOrFail(ReadAll(scratch / "big.png"));
        // Must hold before the loops, which divide by 3 to find the source pixel: at 97x61 the
        // print is 291x183, and x = 290 reads column 96, the last one.
        ASSERT_EQ(large.image.size(), small.size() * 3);
        // Gathered into one flag, as a separate check for each of 291 x 183 pixels would flood the
        // log on a mismatch.
        bool blocks = true;
        for (int y = 0; y < large.image.height(); ++y)
            for (int x = 0; x < large.image.width(); ++x)
                blocks = blocks && large.image.pixel(x, y) == small.pixel(x / 3, y / 3);
        EXPECT_TRUE(blocks);
        // The replay of this print passes no --scale, so the factor has to come from this chunk.
        EXPECT_EQ(large.text.at("MORVA Scale"), "3");

        // A print replays to itself.
        const test_support::ToolRun print = RunTool(kWeaver, {"--replay", scratch / "big.png", "--out", "-"});
        ASSERT_EQ(print.status, 0) << print.err;
        EXPECT_EQ(QByteArray::fromStdString(print.out), ReadAll(scratch / "big.png"));
    }
}

TEST_F(WeaverRenderTool, ReplayFilesThatCannotBeMadeAgainAreRefusedWithStatusTwoAndNoOutput) {
    ASSERT_EQ(RunTool(kWeaver, {"--size", "90x60", "--seed", "4", "--out", scratch / "good.png"}).status, 0);
    const QByteArray good = ReadAll(scratch / "good.png");
    const Picture picture = DecodeOrFail(good);
    // Copies the good picture's chunks and changes one; a null value removes it. The rest stay
    // valid, so a refusal can only come from the edited chunk.
    auto edited = [&](const char* key, const char* value) {
        std::map<QString, QString> text = picture.text;
        if (value)
            text[key] = value;
        else
            text.erase(key);
        return text;
    };
    ASSERT_TRUE(WritePng(scratch / "plain.png", picture.image, {}));
    ASSERT_TRUE(WritePng(scratch / "size0.png", picture.image, edited("MORVA Size", "0x0")));
    // 4294967296 is 2 to the power 32, one more than a 32-bit unsigned seed can hold.
    ASSERT_TRUE(WritePng(scratch / "seedbig.png", picture.image, edited("MORVA Seed", "4294967296")));
    ASSERT_TRUE(WritePng(scratch / "fa.png", picture.image, edited("MORVA Parameters", "Fa=2")));
    ASSERT_TRUE(WritePng(scratch / "noseed.png", picture.image, edited("MORVA Seed", nullptr)));
    ASSERT_TRUE(WritePng(scratch / "future.png", picture.image, edited("MORVA Carpet", "2")));
    ASSERT_TRUE(WritePng(scratch / "other.png", picture.image, edited("MORVA Sweep", "tk9 out")));
    ASSERT_TRUE(WritePng(scratch / "wide.png", picture.image, edited("MORVA Size", "16385x60")));
    // Neither side is longer than the 15400 pixels the next test accepts as a width, so here it is
    // the total of 100,010,000 pixels that goes too far.
    ASSERT_TRUE(WritePng(scratch / "many.png", picture.image, edited("MORVA Size", "10000x10001")));
    // 1100x60 alone is small enough; only multiplied by 16 does it become too wide, so the check
    // has to use both chunks together.
    std::map<QString, QString> print = edited("MORVA Size", "1100x60");
    print["MORVA Scale"] = "16";  // 17600 pixels wide
    ASSERT_TRUE(WritePng(scratch / "print.png", picture.image, print));
    ASSERT_TRUE(WritePng(scratch / "blank.png", picture.image, edited("MORVA Options", "--set ImageKind=2")));
    // 3e-1 equals 0.3, a value accepted for Fa above, so it is the way of writing it that is
    // refused.
    ASSERT_TRUE(WritePng(scratch / "exponent.png", picture.image, edited("MORVA Options", "--set Fa=3e-1")));
    // Half of the file keeps the PNG signature, so it is told apart from text.png, which has none.
    // The temporary stream closes at the end of the statement, before a tool reads the file.
    std::ofstream(scratch / "truncated.png", std::ios::binary).write(good.constData(), good.size() / 2);
    std::ofstream(scratch / "text.png") << "not a picture\n";

    const struct {
        const char* file;
        std::vector<std::string> named;  // all of these in the message
    } cases[] = {
        {"plain.png", {"no carpet chunks"}},
        {"truncated.png", {"truncated"}},
        {"text.png", {"not a PNG"}},
        {"missing.png", {"cannot read", "missing.png"}},
        {"size0.png", {"MORVA Size", "0x0"}},
        {"seedbig.png", {"MORVA Seed", "4294967296"}},
        {"fa.png", {"MORVA Parameters", "Fa"}},
        {"noseed.png", {"MORVA Seed", "missing"}},
        {"future.png", {"another version"}},
        {"other.png", {"another carpet", "tk9"}},
        // Beyond the size limit, also through the scale it was printed at.
        {"wide.png", {"MORVA Size", "16385x60"}},
        {"many.png", {"MORVA Size", "10000x10001"}},
        {"print.png", {"--scale 16", "17600x960"}},
        {"blank.png", {"MORVA Options", "ImageKind=2"}},
        {"exponent.png", {"MORVA Options", "Fa"}},
    };
    // Taken once all inputs exist; missing.png is deliberately not among them.
    const std::set<std::string> before = scratch.Listing();
    for (const auto& c : cases) {
        // Both targets are tried because they fail differently: a file could be left behind, while
        // a pipe could already have received part of a picture.
        for (const std::string& out : {scratch / "out.png", std::string("-")}) {
            SCOPED_TRACE(std::string(c.file) + " to " + out);
            const test_support::ToolRun run = RunTool(kWeaver, {"--replay", scratch / c.file, "--out", out});
            EXPECT_EQ(run.status, 2);
            for (const std::string& part : c.named) EXPECT_NE(run.err.find(part), std::string::npos) << run.err;
            EXPECT_TRUE(run.out.empty()) << "no partial picture";
            EXPECT_EQ(scratch.Listing(), before);
        }
    }
}

TEST_F(WeaverRenderTool, ReplayTakesNothingButTheFileTheOutputAndTheScale) {
    const test_support::ToolRun run =
        RunTool(kWeaver, {"--replay", scratch / "x.png", "--seed", "3", "--out", scratch / "y.png"});
    // A missing file also gives status 2, and x.png does not exist, so the message naming --seed
    // is what shows that the option was refused.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--seed"), std::string::npos) << run.err;
    // Below the range, above it, and not a whole number.
    for (const char* scale : {"0", "17", "2.5"}) {
        const test_support::ToolRun bad = RunTool(kWeaver, {"--seed", "1", "--scale", scale, "--out", "-"});
        EXPECT_EQ(bad.status, 2);
        EXPECT_NE(bad.err.find("--scale"), std::string::npos) << bad.err;
    }
    // A scale given with --replay counts against the size limit too.
    ASSERT_EQ(RunTool(kWeaver, {"--size", "1100x8", "--seed", "2", "--out", scratch / "wide.png"}).status, 0);
    // 1100 x 14 = 15400 pixels wide still fits; one step more, 15, makes the 16500 refused below.
    const test_support::ToolRun fits =
        RunTool(kWeaver, {"--replay", scratch / "wide.png", "--scale", "14", "--out", scratch / "print.png"});
    EXPECT_EQ(fits.status, 0) << fits.err;
    // The print replays to itself: its scale is checked with its size, not alone.
    const test_support::ToolRun again = RunTool(kWeaver, {"--replay", scratch / "print.png", "--out", "-"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(QByteArray::fromStdString(again.out), ReadAll(scratch / "print.png"));
    const test_support::ToolRun beyond =
        RunTool(kWeaver, {"--replay", scratch / "wide.png", "--scale", "15", "--out", scratch / "too-wide.png"});
    EXPECT_EQ(beyond.status, 2);
    EXPECT_NE(beyond.err.find("16500x120"), std::string::npos) << beyond.err;
    EXPECT_FALSE(std::filesystem::exists(scratch / "too-wide.png"));
}

TEST_F(WeaverRenderTool, CountShowsItsProgressOneLinePerImageWhenNotOnATerminal) {
    const test_support::ToolRun run =
        RunTool(kWeaver, {"--size", "40x30", "--seed", "7", "--count", "3", "--out", scratch / "series/"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The leading line break requires 1/3 to start its own line, after whatever was printed before
    // it.
    EXPECT_NE(run.err.find("\n1/3\n2/3\n3/3\n"), std::string::npos) << run.err;
    // A carriage return would redraw one line in place, which only suits a terminal; here standard
    // error is captured.
    EXPECT_EQ(run.err.find('\r'), std::string::npos);
    // The files are named by seed, and the seed grows by one per image: 7, 8, 9. The second must
    // record its own seed, not the one given.
    EXPECT_EQ(DecodeOrFail(ReadAll(scratch / "series/carpet-8.png")).text.at("MORVA Seed"), "8");
}

}  // namespace
