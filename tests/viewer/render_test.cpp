// zembrano-render's command line and its runs on the in-memory window.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "viewer/render.h"

namespace {

using viewer::ParseRenderArguments;

// Each row holds one mistake, and the parser has to report it through the returned error rather
// than by asking for help. Only the option's name is looked for in the message, so its wording may
// change freely as long as the name stays in it.
TEST(RenderArguments, BadArgumentsAreErrorsNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    // Several rows sit just outside a limit whose inner side is accepted further down: speed -19
    // against -18, slowdown 7 against 6, line width 5 against 4, font scale 3.01 against 3. The
    // font scale 1e0 equals 1 yet is refused, so the notation counts as well as the value. A lone
    // --lorentz is refused under the name --out because no output is given.
    const Case cases[] = {
        {{"--speed", "19", "--out", "a.png"}, "--speed"},
        {{"--speed", "-19", "--out", "a.png"}, "--speed"},
        {{"--slowdown", "7", "--dump", "a.txt"}, "--slowdown"},
        {{"--arg-y", "361", "--dump", "a.txt"}, "--arg-y"},
        {{"--mod-y", "9", "--dump", "a.txt"}, "--mod-y"},
        {{"--mod-y", "0.45", "--dump", "a.txt"}, "--mod-y"},
        {{"--speed", "3x", "--dump", "a.txt"}, "--speed"},
        {{"--speed", "", "--dump", "a.txt"}, "--speed"},
        {{"--runs", "0", "--dump", "a.txt"}, "--runs"},
        {{"--steps", "0", "--dump", "a.txt"}, "--steps"},
        {{"--steps", "99999999999", "--dump", "a.txt"}, "--steps"},
        {{"--size", "640", "--dump", "a.txt"}, "--size"},
        {{"--size", "0x480", "--dump", "a.txt"}, "--size"},
        {{"--size", "640x-1", "--dump", "a.txt"}, "--size"},
        {{"--size", "99999x480", "--dump", "a.txt"}, "--size"},
        {{"--view", "4d", "--dump", "a.txt"}, "--view"},
        {{"--standpoint", "sideways", "--dump", "a.txt"}, "--standpoint"},
        {{"--frobnicate", "--dump", "a.txt"}, "--frobnicate"},
        {{"--dump", "a.txt", "--speed"}, "--speed"},
        {{"--lorentz"}, "--out"},
        {{"--line-width", "0", "--dump", "a.txt"}, "--line-width"},
        {{"--line-width", "5", "--dump", "a.txt"}, "--line-width"},
        {{"--line-width", "2.5", "--dump", "a.txt"}, "--line-width"},
        {{"--font-scale", "0.9", "--dump", "a.txt"}, "--font-scale"},
        {{"--font-scale", "3.01", "--dump", "a.txt"}, "--font-scale"},
        {{"--font-scale", "nan", "--dump", "a.txt"}, "--font-scale"},
        {{"--font-scale", "1e0", "--dump", "a.txt"}, "--font-scale"},
        {{"--font-scale", "-2", "--dump", "a.txt"}, "--font-scale"},
        {{"--font-scale", "1.5.", "--dump", "a.txt"}, "--font-scale"},
        {{"--font-scale", "", "--dump", "a.txt"}, "--font-scale"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += a + ' ';
        SCOPED_TRACE(joined);
        const viewer::ParsedArguments parsed = ParseRenderArguments(c.args);
        EXPECT_FALSE(parsed.help);
        // Find returns npos when the name is absent, so an empty error, meaning the arguments were
        // accepted, fails here too.
        EXPECT_NE(parsed.error.find(c.named), std::string::npos) << parsed.error;
    }
}

TEST(RenderArguments, DefaultsAreTheStartUpSettings) {
    // An output has to be named even to see the defaults, since a command line without one is an
    // error.
    const viewer::ParsedArguments parsed = ParseRenderArguments({"--out", "a.png"});
    ASSERT_EQ(parsed.error, "");
    const viewer::RenderOptions& o = parsed.options;
    EXPECT_EQ(o.width, 1024);
    EXPECT_EQ(o.height, 720);
    EXPECT_EQ(o.speed, 0);
    EXPECT_EQ(o.slowdown, 0);
    EXPECT_EQ(o.argY, 300);
    EXPECT_EQ(o.modY, 45);
    EXPECT_FALSE(o.view2D || o.moving || o.lorentz || o.tracing);
    EXPECT_EQ(o.runs, 1);
    EXPECT_EQ(o.steps, 0);
    EXPECT_EQ(o.lineWidth, 1);
    EXPECT_EQ(o.fontScale, 1.0);
    EXPECT_EQ(o.out, "a.png");
}

TEST(RenderArguments, EveryOptionIsRead) {
    // The values differ from the defaults throughout, so an option that was parsed but not stored
    // would show up.
    const viewer::ParsedArguments parsed = ParseRenderArguments(
        {"--size", "800x600", "--speed", "-18", "--slowdown", "6", "--arg-y", "0", "--mod-y", "120", "--view", "2d",
         "--standpoint", "moving", "--lorentz", "--tracing", "--runs", "3", "--steps", "50", "--dump", "d.txt",
         "--line-width", "4", "--font-scale", "2.5"});
    ASSERT_EQ(parsed.error, "");
    const viewer::RenderOptions& o = parsed.options;
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.speed, -18);
    EXPECT_EQ(o.slowdown, 6);
    EXPECT_EQ(o.argY, 0);
    EXPECT_EQ(o.modY, 120);
    EXPECT_TRUE(o.view2D && o.moving && o.lorentz && o.tracing);
    EXPECT_EQ(o.runs, 3);
    EXPECT_EQ(o.steps, 50);
    EXPECT_EQ(o.dump, "d.txt");
    EXPECT_EQ(o.lineWidth, 4);
    EXPECT_EQ(o.fontScale, 2.5);
    // The upper limit itself belongs to the allowed range.
    EXPECT_EQ(ParseRenderArguments({"--font-scale", "3", "--out", "a.svg"}).options.fontScale, 3.0);
    EXPECT_TRUE(ParseRenderArguments({"--help"}).help);
    // Asking for the version needs no output option and must not be taken for a request for help.
    const viewer::ParsedArguments version = ParseRenderArguments({"--version"});
    EXPECT_TRUE(version.version && version.error.empty());
    EXPECT_FALSE(version.help);
}

TEST(Rendering, TheLastRunStopsAfterItsStepsAndTheDumpShowsItsState) {
    viewer::RenderOptions o;
    o.width = 640;
    o.height = 480;
    o.runs = 2;
    o.steps = 10;
    o.dump = "unused";
    viewer::Rendering rendering(o);
    rendering.Run();
    const viewer::ViewerState& s = rendering.State();
    double T = -95;
    // Ten separate additions repeat the rounding of a step-by-step sum, which the exact comparison
    // below depends on; adding 0.95 once could differ in the last bits. The result is about
    // -94.05, counted from -95 although this is the second run.
    for (int k = 0; k < 10; ++k) T = T + 95.0 / 1000;
    EXPECT_EQ(s.T, T);
    EXPECT_EQ(rendering.DrawingWidth(), 640 - 81);

    std::istringstream dump(rendering.DumpText());
    std::vector<std::string> lines;
    for (std::string line; std::getline(dump, line);) lines.push_back(line);
    // One line for T, 37 for the points 0 to 36 and one for the centre make 39. This has to stop
    // the test on failure, because lines up to index 38 are read below.
    ASSERT_EQ(lines.size(), 1u + 37u + 1u);
    EXPECT_EQ(std::stod(lines[0]), s.T);
    double u = 0, v = 0;
    std::istringstream(lines[1 + 18]) >> u >> v;
    EXPECT_EQ(u, s.PtU[18]);  // 17 digits read back exactly
    EXPECT_EQ(v, s.PtV[18]);
    std::istringstream(lines[38]) >> u >> v;
    EXPECT_EQ(u, s.CenU);
    EXPECT_EQ(v, s.CenV);
}

TEST(Rendering, KeepsTheFramesRecordOnlyForAnSvgPicture) {
    // The ending decides, in either case of letters: a bare svg without a dot does not count, and
    // in a.svg.png only the last ending matters.
    const std::pair<const char*, bool> cases[] = {
        {"a.png", false}, {"a.svg", true}, {"A.SVG", true}, {"svg", false}, {"", false}, {"a.svg.png", false},
    };
    for (const auto& [out, svg] : cases) {
        SCOPED_TRACE(out);
        EXPECT_EQ(viewer::IsSvgPath(out), svg);
        viewer::RenderOptions o;
        o.width = 640;
        o.height = 480;
        o.steps = 3;
        o.out = out;
        viewer::Rendering rendering(o);
        rendering.Run();
        // A missing record must end the test here, since the pointer is dereferenced next.
        ASSERT_EQ(rendering.Record() != nullptr, svg);
        if (svg) {
            EXPECT_GT(rendering.Record()->Size(), 0u);
        }
    }
}

TEST(Rendering, ATooSmallWindowIsHeldToItsMinimumSize) {
    viewer::RenderOptions o;
    o.width = 100;
    o.height = 100;
    o.steps = 1;
    viewer::Rendering rendering(o);
    rendering.Run();
    using viewer::MemoryWindow;
    // The sum 6612 is no multiple of 15, so the width can only be bounded from below: 441 pixels
    // give 6615. The height can be exact, as 392 times 15 is 5880.
    EXPECT_GE((rendering.Surface().Width() + MemoryWindow::kFrameWidth) * 15, 1212 + 5400);
    EXPECT_EQ((rendering.Surface().Height() + MemoryWindow::kFrameHeight) * 15, 5880);
}

}  // namespace
