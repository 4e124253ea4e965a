// The command-line contract of weaver-render and zembrano-render, run as the
// programs themselves: every range at its edge, just inside and just outside,
// with the exit status a script sees (0 done, 1 failed, 2 bad arguments) and,
// for a refusal, the option the message names.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "tests/support/tool_process.h"

namespace {

namespace fs = std::filesystem;

// One run of a program and what must come of it. The tables fill it from plain braces, so the
// order of the fields counts: arguments, expected status, expected name.
struct Case {
    std::vector<std::string> args;  // "@" at the start of an argument stands for the case's own folder
    // RunTool gives -1 for a crash or a run that did not finish. The tables expect only 0, 1 or 2,
    // so a crash cannot pass for a refusal or a failure.
    int status;
    std::string named;  // what the message must name; empty for success
};

// GoogleTest makes a new fixture object for each test, so each test has its own scratch directory
// and numbers its folders from 1. The tests only build tables of cases; Check runs them and judges
// the results.
class ToolContract : public ::testing::Test {
protected:
    // Runs the cases one after another, each in a folder of its own, and compares three things:
    // the exit status, the name in the error text and whether the folder holds anything. Inside
    // the loop only EXPECT is used, so one wrong row does not hide the results of the rows after
    // it.
    void Check(const std::string& program, const std::vector<Case>& cases) {
        // ASSERT returns from Check alone, not from the test that called it, and it needs Check to
        // return void. Without this line a program that was not built would show up as status -1
        // in row after row instead of as one clear failure.
        ASSERT_TRUE(fs::exists(program)) << program;
        for (const Case& c : cases) {
            // The number is raised before use, so the first folder is "1", and it runs on when a
            // test calls Check twice. If two rows shared a folder, the file written by a
            // successful row would look like one left behind by the refusal after it.
            const fs::path folder = scratch_.Path() / std::to_string(++folders_);
            fs::create_directories(folder);
            std::vector<std::string> args;
            std::string joined;
            for (const std::string& a : c.args) {
                // Only an "@" in first place is replaced. In the seventh case "@/g.txt" becomes
                // the scratch path followed by "/7/g.txt", and "@/" becomes the folder itself with
                // its closing slash. File targets in the tables start this way because the checks
                // below look nowhere else; a relative name would land in the working directory of
                // the test.
                args.push_back(!a.empty() && a[0] == '@' ? folder.string() + a.substr(1) : a);
                // The trace keeps the arguments as the table spells them, with "@" unexpanded, so
                // a failed row can be found by searching for its text.
                joined += a + ' ';
            }
            // It holds until the end of this pass of the loop, so every expectation below reports
            // the arguments it belongs to.
            SCOPED_TRACE(joined);
            const test_support::ToolRun o = test_support::RunTool(program, args);
            EXPECT_EQ(o.status, c.status) << o.err;
            // The name is looked for anywhere in the error text. Status 2 covers every kind of
            // refusal, so this is what shows that the row was refused for the option it is about
            // and not for another one. Rows with status 1 use it for the path that could not be
            // written.
            if (!c.named.empty()) {
                EXPECT_NE(o.err.find(c.named), std::string::npos) << "the message does not name " << c.named << ": "
                                                                  << o.err;
            }
            // The branch follows the expected status, not the one received, so a tool that returns
            // the wrong status is still measured against what the row asked for. On success one
            // entry in the folder is enough; its name and contents are not looked at.
            if (c.status == 0) {
                EXPECT_FALSE(fs::is_empty(folder)) << "done, but nothing was written";
            } else {
                // This holds for status 1 and status 2 alike. A half-written file, a temporary one
                // or a newly made subfolder each make the folder count as not empty.
                EXPECT_TRUE(fs::is_empty(folder)) << "a failure left a file behind";
            }
        }
    }

    test_support::ScratchDir scratch_;
    int folders_ = 0;  // one fresh folder per case
};

// One small grid, written to the case's folder, with a value of --set.
Case Set(const std::string& assignment, int status) {
    // Only a grid is asked for, no picture. That is why ImageKind=2 can be expected to succeed
    // here, while the rows that ask for a picture with it expect a refusal.
    return {{"--size", "8x6", "--set", assignment, "--grid", "@/g.txt"},
            status,
            status == 2 ? assignment.substr(0, assignment.find('=')) : ""};
}

// Rows that expect 0 do the whole job and must end within RunTool's time limit, so they keep the
// picture small. Limits that would need a huge picture are tested through a refusal that can only
// come once the limit itself has been passed.
TEST_F(ToolContract, WeaverRenderAcceptsEveryRangeToItsEdgesAndRefusesBeyondWithStatusTwo) {
    const std::string grid = "@/g.txt";
    // The pixel limit is tried with sides that are themselves allowed: 16384 x 6103 is 99,991,552
    // and passes, 16384 x 6104 is 100,007,936 and does not. With --scale the product counts: 2500
    // x 2500 at 4 gives exactly 10^8, and 1025 at 16 gives a side of 16400, above 16384. In the
    // rows for the upper edge of --count the bad --size must stay behind it, or its refusal would
    // say nothing about the count. A series is numbered from its seed, so seed 3 with two images
    // takes carpet-3.png and carpet-4.png, and a grid named carpet-5.png is free.
    std::vector<Case> cases = {
        // --size: each side 1..16384, at most 10^8 pixels in all, also after
        // --scale. A size too large to render in a test is shown accepted by
        // the refusal of the blank attempt, which is checked after it.
        {{"--size", "1x1", "--grid", grid}, 0, ""},
        {{"--size", "2x2", "--grid", grid}, 0, ""},
        {{"--size", "16384x1", "--grid", grid}, 0, ""},
        {{"--size", "1x16384", "--grid", grid}, 0, ""},
        {{"--size", "16383x2", "--grid", grid}, 0, ""},
        {{"--size", "0x1", "--grid", grid}, 2, "--size"},
        {{"--size", "1x0", "--grid", grid}, 2, "--size"},
        {{"--size", "16385x1", "--grid", grid}, 2, "--size"},
        {{"--size", "1x16385", "--grid", grid}, 2, "--size"},
        {{"--size", "10000x10000", "--set", "ImageKind=2", "--out", "@/a.png"}, 2, "ImageKind"},
        {{"--size", "16384x6103", "--set", "ImageKind=2", "--out", "@/a.png"}, 2, "ImageKind"},
        {{"--size", "10000x10001", "--set", "ImageKind=2", "--out", "@/a.png"}, 2, "--size"},
        {{"--size", "16384x6104", "--set", "ImageKind=2", "--out", "@/a.png"}, 2, "--size"},
        {{"--size", "2500x2500", "--scale", "4", "--set", "ImageKind=2", "--out", "@/a.png"}, 2, "ImageKind"},
        {{"--size", "1024x1", "--scale", "16", "--set", "ImageKind=2", "--out", "@/a.png"}, 2, "ImageKind"},
        {{"--size", "2500x2501", "--scale", "4", "--out", "@/a.png"}, 2, "--scale"},
        {{"--size", "1025x1", "--scale", "16", "--out", "@/a.png"}, 2, "--scale"},
        {{"--size", "1025x1", "--scale", "16", "--count", "2", "--out", "@/"}, 2, "--scale"},
        // --seed: 0..4294967295.
        {{"--size", "8x6", "--seed", "0", "--grid", grid}, 0, ""},
        {{"--size", "8x6", "--seed", "1", "--grid", grid}, 0, ""},
        {{"--size", "8x6", "--seed", "4294967294", "--grid", grid}, 0, ""},
        {{"--size", "8x6", "--seed", "4294967295", "--grid", grid}, 0, ""},
        {{"--size", "8x6", "--seed", "4294967296", "--grid", grid}, 2, "--seed"},
        {{"--size", "8x6", "--seed", "-1", "--grid", grid}, 2, "--seed"},
        // --pumps: at least 1 (up to 10^9); the sweep stops at that pump.
        {{"--size", "8x6", "--seed", "3", "--pumps", "1", "--out", "@/a.png"}, 0, ""},
        {{"--size", "8x6", "--seed", "3", "--pumps", "2", "--out", "@/a.png"}, 0, ""},
        {{"--size", "8x6", "--seed", "3", "--pumps", "1000000000", "--out", "@/a.png"}, 0, ""},
        {{"--size", "8x6", "--seed", "3", "--pumps", "0", "--out", "@/a.png"}, 2, "--pumps"},
        {{"--size", "8x6", "--seed", "3", "--pumps", "1000000001", "--out", "@/a.png"}, 2, "--pumps"},
        // --count: 1..100000 images into a folder. The upper edge is shown
        // accepted by the refusal that names the option after it.
        {{"--size", "4x4", "--seed", "5", "--count", "1", "--out", "@/"}, 0, ""},
        {{"--size", "4x4", "--seed", "5", "--count", "2", "--out", "@/"}, 0, ""},
        {{"--count", "100000", "--out", "@/", "--size", "0x1"}, 2, "--size"},
        {{"--count", "99999", "--out", "@/", "--size", "0x1"}, 2, "--size"},
        {{"--size", "4x4", "--count", "0", "--out", "@/"}, 2, "--count"},
        {{"--size", "4x4", "--count", "100001", "--out", "@/"}, 2, "--count"},
        // --sweep tk1..tk9, --direction out|in, --background RRGGBB.
        {{"--size", "8x6", "--seed", "3", "--sweep", "tk1", "--out", "@/a.png"}, 0, ""},
        {{"--size", "8x6", "--seed", "3", "--sweep", "tk9", "--out", "@/a.png"}, 0, ""},
        {{"--size", "8x6", "--sweep", "tk0", "--out", "@/a.png"}, 2, "--sweep"},
        {{"--size", "8x6", "--sweep", "tk10", "--out", "@/a.png"}, 2, "--sweep"},
        {{"--size", "8x6", "--seed", "3", "--direction", "in", "--out", "@/a.png"}, 0, ""},
        {{"--size", "8x6", "--direction", "up", "--out", "@/a.png"}, 2, "--direction"},
        {{"--size", "8x6", "--seed", "3", "--background", "FFFFFF", "--out", "@/a.png"}, 0, ""},
        {{"--size", "8x6", "--background", "FFFFFFF", "--out", "@/a.png"}, 2, "--background"},
        // The arguments as a whole.
        {{"--size", "8x6", "--frobnicate", "--grid", grid}, 2, "--frobnicate"},
        {{"--grid", grid, "--size"}, 2, "--size"},
        {{"--size", "8x6"}, 2, "--grid"},
        {{"--size", "8x6", "--out", "@/"}, 2, "--out"},
        // Failures: nothing written, status 1.
        {{"--size", "8x6", "--grid", "@/missing/g.txt"}, 1, "missing/g.txt"},
        {{"--size", "8x6", "--seed", "3", "--out", "@/missing/a.png"}, 1, "missing/a.png"},
        // A blank attempt is never a picture: refused at once for --out and
        // --count, while its grid can still be written.
        {{"--size", "8x6", "--seed", "3", "--set", "ImageKind=2", "--out", "@/a.png"}, 2, "ImageKind=2"},
        {{"--size", "8x6", "--seed", "3", "--set", "Family=2,ImageKind=2", "--count", "3", "--out", "@/"}, 2, "ImageKind=2"},
        {{"--size", "8x6", "--seed", "3", "--set", "ImageKind=2", "--out", "-"}, 2, "ImageKind=2"},
        // One file named for two outputs, however it is spelt.
        {{"--size", "8x6", "--seed", "3", "--grid", "@/a.png", "--out", "@/a.png"}, 2, "same file"},
        {{"--size", "8x6", "--seed", "3", "--grid", "@/x/../a.png", "--out", "@/./a.png"}, 2, "same file"},
        {{"--size", "8x6", "--seed", "3", "--grid", "@/carpet-4.png", "--count", "2", "--out", "@/"}, 2, "same file"},
        {{"--size", "8x6", "--seed", "3", "--grid", "@/carpet-5.png", "--count", "2", "--out", "@/"}, 0, ""},
    };
    // --set: every parameter at, just inside and just outside its range.
    const std::vector<Case> sets = {
        Set("Family=1", 0),          Set("Family=2", 0),          Set("Family=3", 0),
        Set("Family=4", 0),          Set("Family=0", 2),          Set("Family=5", 2),
        Set("Family=1.5", 2),        Set("FormulaRoll=0", 0),     Set("FormulaRoll=0.01", 0),
        Set("FormulaRoll=119.99", 0), Set("FormulaRoll=120", 2),  Set("FormulaRoll=-0.01", 2),
        Set("RhoRoll=0", 0),         Set("RhoRoll=98.99", 0),     Set("RhoRoll=99", 2),
        Set("RhoRoll=-0.01", 2),     Set("ModulRoll=0", 0),       Set("ModulRoll=98.99", 0),
        Set("ModulRoll=99", 2),      Set("ModulRoll=-0.01", 2),   Set("NCol=2", 0),
        Set("NCol=3", 0),            Set("NCol=14", 0),           Set("NCol=15", 0),
        Set("NCol=1", 2),            Set("NCol=16", 2),           Set("NCol=2.5", 2),
        Set("Fa=0.05", 0),           Set("Fa=0.06", 0),           Set("Fa=1.04", 0),
        Set("Fa=1.05", 2),           Set("Fa=0.04", 2),           Set("Fb=0.05", 0),
        Set("Fb=1.04", 0),           Set("Fb=1.05", 2),           Set("Fb=0.04", 2),
        Set("Angle=0.08726646259971647", 0),  // pi/36
        Set("Angle=0.0873", 0),      Set("Angle=0.4363", 0),
        Set("Angle=0.4363323129985824", 0),  // pi/36 + pi/9
        Set("Angle=0.0872", 2),      Set("Angle=0.4364", 2),      Set("RingStep=5", 0),
        Set("RingStep=5.01", 0),     Set("RingStep=94.99", 0),    Set("RingStep=95", 2),
        Set("RingStep=4.99", 2),     Set("FlipX=0", 0),           Set("FlipX=1", 0),
        Set("FlipX=2", 2),           Set("FlipX=0.5", 2),         Set("Mirror=0", 0),
        Set("Mirror=1", 0),          Set("Mirror=2", 2),          Set("Mirror=0.5", 2),
        Set("SweepRoll=1", 0),       Set("SweepRoll=2", 0),       Set("SweepRoll=70", 0),
        Set("SweepRoll=71", 0),      Set("SweepRoll=0", 2),       Set("SweepRoll=72", 2),
        Set("ImageKind=1", 0),       Set("ImageKind=2", 0),       Set("ImageKind=0", 2),
        Set("ImageKind=3", 2),       Set("SweepStep=1", 0),       Set("SweepStep=-1", 0),
        Set("SweepStep=0", 2),       Set("SweepStep=2", 2),       Set("Colour=1", 2),
    };
    // Both tables go through one call of Check, so the --set rows simply continue the folder
    // numbers of the rows above.
    cases.insert(cases.end(), sets.begin(), sets.end());
    Check(WEAVER_RENDER, cases);
}

TEST_F(ToolContract, ZembranoRenderAcceptsEveryRangeToItsEdgesAndRefusesBeyondWithStatusTwo) {
    // A frame and one step of its run, from the slowest playback's short runs.
    auto run = [](std::vector<std::string> args) {
        // The option under test comes first and the short run is added behind it: {"--speed",
        // "18"} becomes --speed 18 --slowdown -6 --steps 1 --dump @/d.txt. Rows about --slowdown
        // or --steps are written out in full instead, since this would give the option a second
        // time. The vector is taken by value, so the additions go to the lambda's own copy.
        args.insert(args.end(), {"--slowdown", "-6", "--steps", "1", "--dump", "@/d.txt"});
        return args;
    };
    // The value is read before the later options, whose refusal shows it accepted.
    auto accepted = [](const std::string& option, const std::string& value) {
        // Speeds end at 18, so the closing --speed 19 is refused without any run. If the message
        // names --speed, the value before it was accepted; if that value were bad, the message
        // would name its option. This makes 10000x10000 or 100000 runs cheap to test. The bad
        // speed has to stay last, and the helper cannot serve for --speed itself.
        return std::vector<std::string>{option, value, "--dump", "@/d.txt", "--speed", "19"};
    };
    // The upper edge of --steps is the largest 32-bit signed number, 2147483647, and those rows do
    // run to the end and write their dump. In the row with "@/x/../a.png" the folder x does not
    // exist, so the two names must be recognised as one file without it, and Check's empty folder
    // shows that it was not created either.
    const std::vector<Case> cases = {
        // --size: each side 1..16384, at most 10^8 pixels in all, the same
        // limit as weaver-render's (the window keeps its minimum).
        {run({"--size", "1x1"}), 0, ""},
        {run({"--size", "2x2"}), 0, ""},
        {run({"--size", "16384x1"}), 0, ""},
        {run({"--size", "1x16384"}), 0, ""},
        {run({"--size", "16383x2"}), 0, ""},
        {run({"--size", "0x480"}), 2, "--size"},
        {run({"--size", "640x0"}), 2, "--size"},
        {run({"--size", "16385x480"}), 2, "--size"},
        {run({"--size", "640x16385"}), 2, "--size"},
        {accepted("--size", "10000x10000"), 2, "--speed"},
        {accepted("--size", "16384x6103"), 2, "--speed"},
        {run({"--size", "10000x10001"}), 2, "--size"},
        {run({"--size", "16384x6104"}), 2, "--size"},
        // The scroll bars' ranges.
        {run({"--speed", "-18"}), 0, ""},
        {run({"--speed", "-17"}), 0, ""},
        {run({"--speed", "17"}), 0, ""},
        {run({"--speed", "18"}), 0, ""},
        {run({"--speed", "-19"}), 2, "--speed"},
        {run({"--speed", "19"}), 2, "--speed"},
        {{"--slowdown", "-6", "--steps", "1", "--dump", "@/d.txt"}, 0, ""},
        {{"--slowdown", "-5", "--steps", "1", "--dump", "@/d.txt"}, 0, ""},
        {{"--slowdown", "5", "--steps", "1", "--dump", "@/d.txt"}, 0, ""},
        {{"--slowdown", "6", "--steps", "1", "--dump", "@/d.txt"}, 0, ""},
        {{"--slowdown", "-7", "--steps", "1", "--dump", "@/d.txt"}, 2, "--slowdown"},
        {{"--slowdown", "7", "--steps", "1", "--dump", "@/d.txt"}, 2, "--slowdown"},
        {run({"--arg-y", "0"}), 0, ""},
        {run({"--arg-y", "1"}), 0, ""},
        {run({"--arg-y", "359"}), 0, ""},
        {run({"--arg-y", "360"}), 0, ""},
        {run({"--arg-y", "-1"}), 2, "--arg-y"},
        {run({"--arg-y", "361"}), 2, "--arg-y"},
        {run({"--mod-y", "10"}), 0, ""},
        {run({"--mod-y", "11"}), 0, ""},
        {run({"--mod-y", "119"}), 0, ""},
        {run({"--mod-y", "120"}), 0, ""},
        {run({"--mod-y", "9"}), 2, "--mod-y"},
        {run({"--mod-y", "121"}), 2, "--mod-y"},
        // --runs 1..100000 and --steps 1..2147483647.
        {run({"--runs", "1"}), 0, ""},
        {run({"--runs", "2"}), 0, ""},
        {accepted("--runs", "99999"), 2, "--speed"},
        {accepted("--runs", "100000"), 2, "--speed"},
        {run({"--runs", "0"}), 2, "--runs"},
        {run({"--runs", "100001"}), 2, "--runs"},
        {{"--slowdown", "-6", "--steps", "2", "--dump", "@/d.txt"}, 0, ""},
        {{"--slowdown", "-6", "--steps", "2147483646", "--dump", "@/d.txt"}, 0, ""},
        {{"--slowdown", "-6", "--steps", "2147483647", "--dump", "@/d.txt"}, 0, ""},
        {{"--steps", "0", "--dump", "@/d.txt"}, 2, "--steps"},
        {{"--steps", "2147483648", "--dump", "@/d.txt"}, 2, "--steps"},
        // Choices.
        {run({"--view", "2d", "--standpoint", "moving", "--lorentz", "--tracing"}), 0, ""},
        {run({"--view", "3d", "--standpoint", "rest"}), 0, ""},
        {run({"--view", "4d"}), 2, "--view"},
        {run({"--standpoint", "sideways"}), 2, "--standpoint"},
        // The arguments as a whole.
        {run({"--frobnicate"}), 2, "--frobnicate"},
        {{"--dump", "@/d.txt", "--speed"}, 2, "--speed"},
        {{"--lorentz"}, 2, "--out"},
        {run({"--out", "@/a.png"}), 0, ""},
        {{"--slowdown", "-6", "--steps", "1", "--out", "@/a.png", "--dump", "@/x/../a.png"}, 2, "same file"},
        {{"--dump", "@/d.txt", "--out", "@/./d.txt"}, 2, "same file"},
        // Failures: status 1.
        {{"--slowdown", "-6", "--steps", "1", "--dump", "@/missing/d.txt"}, 1, "missing/d.txt"},
        {{"--slowdown", "-6", "--steps", "1", "--out", "@/missing/a.png"}, 1, "missing/a.png"},
    };
    Check(ZEMBRANO_RENDER, cases);
}

// Only the plain form of a number is one: a typo fails at once instead of
// making another picture. Each bad spelling next to a good one of the same
// value, so that the refusal is the spelling's.
TEST_F(ToolContract, BothToolsReadOnlyPlainNumbers) {
    const std::string grid = "@/g.txt";
    // The value travels as one argument with no shell in between, so " 16", "1 6" and the empty
    // string reach the tool exactly as written.
    auto seed = [&](const std::string& v) { return std::vector<std::string>{"--size", "8x6", "--seed", v, "--grid", grid}; };
    // In this form "0x10" is not a hexadecimal number but a width of 0 and a height of 10, which
    // the range refuses as well.
    auto size = [&](const std::string& v) { return std::vector<std::string>{"--size", v, "--grid", grid}; };
    // The bad colours in the table are all six characters long, like the good ones, so a check of
    // the length alone would let them through. Both cases of the letter digits are accepted.
    auto colour = [&](const std::string& v) {
        return std::vector<std::string>{"--size", "8x6", "--seed", "1", "--background", v, "--out", "@/a.png"};
    };
    // Serves the options whose value can be tried on a single picture, --pumps and --scale. The
    // --count rows are written out because their target must be a folder, "@/".
    auto option = [&](const std::string& name, const std::string& v) {
        return std::vector<std::string>{"--size", "8x6", "--seed", "1", name, v, "--out", "@/a.png"};
    };
    // Most bad spellings stand for a value that is in range: "0x10" is 16, "FormulaRoll=1e1" is 10
    // and "FormulaRoll=0x1p3" is 8, so only the spelling can be the reason for the refusal. The
    // row with "1,5" does not use Set, because a comma separates assignments: FormulaRoll=1 is
    // read first, and the "5" left over is what the message complains about, not FormulaRoll.
    std::vector<Case> weaver = {
        {seed("16"), 0, ""},        {seed("0"), 0, ""},          {seed("0x10"), 2, "--seed"},
        {seed("1e3"), 2, "--seed"}, {seed("1000.0"), 2, "--seed"}, {seed(" 16"), 2, "--seed"},
        {seed("16 "), 2, "--seed"}, {seed("+16"), 2, "--seed"},  {seed("016"), 2, "--seed"},
        {seed("00"), 2, "--seed"},  {seed("-0"), 2, "--seed"},   {seed(""), 2, "--seed"},
        {seed("inf"), 2, "--seed"}, {seed("nan"), 2, "--seed"},  {seed("1 6"), 2, "--seed"},
        {seed("99999999999999999999999"), 2, "--seed"},
        {size("100x100"), 0, ""},   {size("1e2x1e2"), 2, "--size"}, {size(" 10x10"), 2, "--size"},
        {size("10x10 "), 2, "--size"}, {size("+10x10"), 2, "--size"}, {size("10x+10"), 2, "--size"},
        {size("010x10"), 2, "--size"}, {size("10x-10"), 2, "--size"}, {size("10X10"), 2, "--size"},
        {size("10x10x10"), 2, "--size"}, {size("10x"), 2, "--size"}, {size("x10"), 2, "--size"},
        {size("10.0x10"), 2, "--size"}, {size("0x10"), 2, "--size"},
        {colour("00000a"), 0, ""},  {colour("00000A"), 0, ""},   {colour("-00001"), 2, "--background"},
        {colour(" 00001"), 2, "--background"}, {colour("+00001"), 2, "--background"},
        {colour("0x0001"), 2, "--background"}, {colour("00000g"), 2, "--background"},
        {option("--pumps", "10"), 0, ""}, {option("--pumps", "1e1"), 2, "--pumps"},
        {option("--pumps", "+10"), 2, "--pumps"}, {option("--pumps", "010"), 2, "--pumps"},
        {option("--scale", "2"), 0, ""}, {option("--scale", "02"), 2, "--scale"},
        {option("--scale", "2.0"), 2, "--scale"}, {option("--scale", "+2"), 2, "--scale"},
        {{"--size", "4x4", "--seed", "1", "--count", "0x2", "--out", "@/"}, 2, "--count"},
        {{"--size", "4x4", "--seed", "1", "--count", "2e0", "--out", "@/"}, 2, "--count"},
        // --set takes decimals, and a '-' where the range has negative values.
        Set("FormulaRoll=0.5", 0), Set("FormulaRoll=10", 0),   Set("SweepStep=-1", 0),
        Set("FormulaRoll=1e1", 2), Set("FormulaRoll=0x10", 2), Set("FormulaRoll=0x1p3", 2),
        Set("FormulaRoll=inf", 2), Set("FormulaRoll=nan", 2),  Set("FormulaRoll= 1", 2),
        Set("FormulaRoll=1 ", 2),  Set("FormulaRoll=1.", 2),   Set("FormulaRoll=.5", 2),
        Set("FormulaRoll=01", 2),  Set("FormulaRoll=+1", 2),   {{"--size", "8x6", "--set", "FormulaRoll=1,5", "--grid", grid}, 2, "'5' is not NAME=VALUE"},
        Set("FlipX=-0", 2),        Set("SweepStep=+1", 2),     Set("SweepStep=-01", 2),
        Set("FormulaRoll=", 2),
    };
    // If this program is missing, Check gives up on its own and the second half of the test still
    // runs.
    Check(WEAVER_RENDER, weaver);

    // zembrano-render: a value checked, then a refused later option shows it
    // was accepted; a refusal names the option itself.
    auto z = [](const std::string& option, const std::string& value) {
        // Every row ends in status 2, whether the value was accepted or not, so the name in the
        // message is all that tells them apart. "-6" must lead to a complaint about --speed, "-06"
        // to one about --slowdown. The two rows for --speed leave out the closing bad speed, which
        // would be refused under the same name.
        return std::vector<std::string>{option, value, "--dump", "@/d.txt", "--speed", "19"};
    };
    // As above, the bad spellings mostly have an allowed value: "5e0" and "0x5" are both 5, inside
    // -6..6, and "3e2" is 300, inside 0..360.
    const std::vector<Case> zembrano = {
        {z("--slowdown", "-6"), 2, "--speed"}, {z("--slowdown", "-06"), 2, "--slowdown"},
        {z("--slowdown", "+6"), 2, "--slowdown"}, {z("--slowdown", "-0"), 2, "--slowdown"},
        {z("--slowdown", "6.0"), 2, "--slowdown"}, {z("--slowdown", " 6"), 2, "--slowdown"},
        {z("--slowdown", "0x5"), 2, "--slowdown"}, {z("--slowdown", "5e0"), 2, "--slowdown"},
        {{"--speed", "+18", "--dump", "@/d.txt"}, 2, "--speed"},
        {{"--speed", "-018", "--dump", "@/d.txt"}, 2, "--speed"},
        {z("--arg-y", "300"), 2, "--speed"}, {z("--arg-y", "-300"), 2, "--arg-y"},
        {z("--arg-y", "3e2"), 2, "--arg-y"}, {z("--arg-y", "0300"), 2, "--arg-y"},
        {z("--steps", "1000000000"), 2, "--speed"}, {z("--steps", "1e9"), 2, "--steps"},
        {z("--size", "640x480"), 2, "--speed"}, {z("--size", "+640x480"), 2, "--size"},
        {z("--size", "640x 480"), 2, "--size"}, {z("--size", "6.4e2x480"), 2, "--size"},
        {z("--line-width", "2"), 2, "--speed"}, {z("--line-width", "+2"), 2, "--line-width"},
        {z("--line-width", "02"), 2, "--line-width"},
        {z("--font-scale", "1.5"), 2, "--speed"}, {z("--font-scale", "3"), 2, "--speed"},
        {z("--font-scale", "1e0"), 2, "--font-scale"}, {z("--font-scale", "1."), 2, "--font-scale"},
        {z("--font-scale", "+1.5"), 2, "--font-scale"}, {z("--font-scale", "01.5"), 2, "--font-scale"},
        {z("--font-scale", "inf"), 2, "--font-scale"}, {z("--font-scale", "nan"), 2, "--font-scale"},
        {z("--font-scale", "0x1p0"), 2, "--font-scale"}, {z("--font-scale", "1,5"), 2, "--font-scale"},
    };
    // No row here expects success, so Check wants each folder empty: the dump file named in the
    // rows must not appear, even where the first value was accepted.
    Check(ZEMBRANO_RENDER, zembrano);
}

}  // namespace
