// Running short of memory in the render tools is an error with its reason,
// never an abort: status 1, "not enough memory for a WxH picture", and no
// file left. The shared allocation hook refuses the pictures in-process; a
// real address-space limit shows the same for the programs themselves.

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/memory.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tool_process.h"
#include "tools/weaver-render/render.h"
#include "tools/zembrano-render/run.h"

namespace {

namespace fs = std::filesystem;

// Clears the hook however a test ends.
struct AllocationLimit {
    explicit AllocationLimit(std::size_t bytes) { host::SetAllocationLimitForTests(bytes); }
    ~AllocationLimit() { host::SetAllocationLimitForTests(0); }
};

struct Case {
    std::vector<std::string> args;  // "@" at the start of an argument stands for the case's folder
    std::size_t limit;              // allocations of at least this many bytes fail
    std::string size;               // the picture the message names
};

std::vector<std::string> InFolder(const std::vector<std::string>& args, const fs::path& folder) {
    std::vector<std::string> out;
    for (const std::string& a : args) out.push_back(!a.empty() && a[0] == '@' ? folder.string() + a.substr(1) : a);
    return out;
}

TEST(ToolMemory, WeaverRenderReportsARefusedPictureAndLeavesNoFile) {
    const std::vector<Case> cases = {
        // The window's raster.
        {{"--size", "200x150", "--seed", "5", "--out", "@/a.png"}, host::PictureBytes(200, 150), "200x150"},
        {{"--size", "200x150", "--seed", "5", "--grid", "@/g.txt", "--out", "@/a.png"}, host::PictureBytes(200, 150),
         "200x150"},
        {{"--size", "200x150", "--seed", "5", "--grid", "@/g.txt"}, host::PictureBytes(200, 150), "200x150"},
        // The raster fits; the picture scaled from it does not.
        {{"--size", "200x150", "--seed", "5", "--scale", "4", "--grid", "@/g.txt", "--out", "@/a.png"},
         host::PictureBytes(800, 600), "800x600"},
        // A series: the folder it made is taken back too.
        {{"--size", "50x40", "--seed", "5", "--scale", "3", "--count", "3", "--out", "@/series/"},
         host::PictureBytes(150, 120), "150x120"},
    };
    for (const Case& c : cases) {
        test_support::ScratchDir scratch;
        const std::vector<std::string> args = InFolder(c.args, scratch.Path());
        SCOPED_TRACE(args[args.size() - 1]);
        weaver_render::RenderOptions options;
        std::string error;
        ASSERT_TRUE(weaver_render::ParseArguments(args, options, error)) << error;
        {
            AllocationLimit limit(c.limit);
            std::ostringstream out, err;
            EXPECT_EQ(weaver_render::Run(options, out, err), 1);
            EXPECT_NE(err.str().find("not enough memory for a " + c.size + " picture"), std::string::npos)
                << err.str();
            EXPECT_TRUE(scratch.Listing().empty()) << "a file was left: " << *scratch.Listing().begin();
        }
        // Without the limit the same call succeeds: it was the memory.
        std::ostringstream out, err;
        EXPECT_EQ(weaver_render::Run(options, out, err), 0) << err.str();
        EXPECT_FALSE(scratch.Listing().empty());
    }
}

TEST(ToolMemory, ZembranoRenderReportsARefusedPictureAndLeavesNoFile) {
    if (!QGuiApplication::instance()) {
        static int argc = 1;
        static char name[] = "tools_tests";
        static char* argv[] = {name, nullptr};
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
    }
    for (const char* picture : {"a.png", "a.svg"}) {
        test_support::ScratchDir scratch;
        SCOPED_TRACE(picture);
        viewer::RenderOptions options;
        options.width = 640;
        options.height = 480;
        options.out = scratch / picture;
        options.dump = scratch / "d.txt";
        std::string error;
        {
            AllocationLimit limit(host::PictureBytes(640, 480));
            EXPECT_EQ(zembrano_render::Run(options, error), 1);
            EXPECT_EQ(error, "not enough memory for a 640x480 picture");
            EXPECT_TRUE(scratch.Listing().empty());
        }
        EXPECT_EQ(zembrano_render::Run(options, error), 0) << error;
        EXPECT_EQ(scratch.Listing(), (std::set<std::string>{picture, "d.txt"}));
    }
}

// The programs under an address-space limit far below what a 10000x10000
// picture needs (400 MB for its pixels alone). AddressSanitizer reserves
// terabytes of address space, so under it no such limit can be set.
TEST(ToolMemory, BothToolsUnderARealMemoryLimitSayNotEnoughMemory) {
#ifdef WITH_SANITIZERS
    GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#else
    const std::string prlimit = "/usr/bin/prlimit";
    if (!fs::exists(prlimit)) GTEST_SKIP() << "no " << prlimit << " to limit the address space";
    // A saved carpet of that size, made without the limit, to be re-made under it.
    test_support::ScratchDir saved;
    ASSERT_EQ(test_support::RunTool(WEAVER_RENDER, {"--size", "2500x2500", "--scale", "4", "--seed", "1", "--out",
                                                    saved / "big.png"})
                  .status,
              0);
    test_support::ScratchDir scratch;
    const std::string limit = "--as=" + std::to_string(300L << 20);
    const std::vector<std::vector<std::string>> runs = {
        {limit, WEAVER_RENDER, "--size", "10000x10000", "--seed", "1", "--grid", scratch / "g.txt", "--out",
         scratch / "a.png"},
        {limit, WEAVER_RENDER, "--size", "2500x2500", "--scale", "4", "--seed", "1", "--out", scratch / "a.png"},
        {limit, ZEMBRANO_RENDER, "--size", "10000x10000", "--out", scratch / "a.png", "--dump", scratch / "d.txt"},
        {limit, WEAVER_RENDER, "--replay", saved / "big.png", "--out", scratch / "a.png"},
    };
    for (const std::vector<std::string>& args : runs) {
        SCOPED_TRACE(args[1] + " " + args[2] + " " + args[3]);
        const test_support::ToolRun run = test_support::RunTool(prlimit, args);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("not enough memory for a 10000x10000 picture"), std::string::npos) << run.err;
        EXPECT_TRUE(scratch.Listing().empty());
    }
#endif
}

}  // namespace
