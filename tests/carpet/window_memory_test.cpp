// The carpet engine under the scripted host when the window's size outgrows
// memory or shrinks: the surface and the grid give storage back, a size that
// cannot be held weaves the carpet at the largest size that can, and the
// next resize recovers.

#include <gtest/gtest.h>

#include <algorithm>
#include <new>

#include "carpet/carpet.h"
#include "carpet/memory_window.h"
#include "host/memory.h"
#include "tests/support/allocation_limit.h"
#include "tests/support/fake_carpet_window.h"
#include "tests/support/scripted_random.h"

namespace {

using host::PictureBytes;
using testing_support::FakeCarpetWindow;
using testing_support::ScriptedRandom;

constexpr int kRight = 2;
constexpr host::Colour kUnpainted = host::ColourRgb(1, 2, 3);

using testing_support::AllocationLimit;

std::size_t GridBytes(int clientWidth, int clientHeight) {
    return static_cast<std::size_t>(clientWidth / 2 + 2) * static_cast<std::size_t>(clientHeight / 2 + 2) * 2;
}

// Pixels other than the background in the surface.
long long Painted(const host::Raster& r) {
    long long n = 0;
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) n += r.PixelAt(x, y) != kUnpainted;
    return n;
}

class CarpetMemory : public ::testing::Test {
protected:
    void SetUp() override {
        window.Attach(engine);
        window.Surface().SetBackground(kUnpainted);
        engine.Form_Load();
        window.ResizeClient(200, 100);
        engine.Opts().forcedSweep = 1;  // columns: every pixel of the window painted
        window.Click(kRight);
    }
    // One whole image at the window's size; true when one was woven.
    bool Image() {
        if (!window.Tick()) return false;
        return engine.State().CycleState == 1 && !engine.State().grid.Empty();
    }
    const carpet::CarpetState& S() const { return engine.State(); }

    FakeCarpetWindow window{200, 100};
    ScriptedRandom random{7};
    carpet::Carpet engine{window, random};
};

TEST_F(CarpetMemory, AfterAShrinkTheSurfaceAndTheGridHoldOnlyWhatTheSmallSizeNeeds) {
    window.ResizeClient(2400, 1600);
    ASSERT_TRUE(Image());
    EXPECT_GE(window.Surface().BytesHeld(), PictureBytes(2400, 1600));
    EXPECT_GE(S().grid.BytesHeld(), GridBytes(2400, 1600));
    window.ResizeClient(600, 400);
    EXPECT_LT(window.Surface().BytesHeld(), 2 * PictureBytes(600, 400));
    ASSERT_TRUE(Image());
    EXPECT_LE(S().grid.BytesHeld(), 2 * GridBytes(600, 400));
    EXPECT_EQ(Painted(window.Surface()), 600LL * 400);
}

TEST_F(CarpetMemory, ASizeMemoryCannotHoldWeavesAtTheLargestItCanAndTheNextResizeRecovers) {
    {
        const AllocationLimit limit(PictureBytes(800, 800));
        window.ResizeClient(3000, 1500);
        const host::Raster& r = window.Surface();
        ASSERT_GT(r.Width(), 0);
        EXPECT_LT(r.Width(), 3000);
        EXPECT_LT(PictureBytes(r.Width(), r.Height()), PictureBytes(800, 800));
        EXPECT_NEAR(static_cast<double>(r.Width()) / r.Height(), 2.0, 0.01);
        // The engine sees the surface's size as the client area.
        EXPECT_EQ(S().HalfW, r.Width() / 2 + 1);
        EXPECT_EQ(S().HalfH, r.Height() / 2 + 1);
        EXPECT_TRUE(window.Timer().Enabled());
        ASSERT_TRUE(Image());
        EXPECT_EQ(S().grid.Columns(), r.Width() / 2 + 2);
        EXPECT_EQ(Painted(r), static_cast<long long>(r.Width()) * r.Height()) << "the whole carpet at that size";
    }
    window.ResizeClient(1200, 900);
    EXPECT_EQ(window.Surface().Width(), 1200);
    EXPECT_EQ(window.Surface().Height(), 900);
    EXPECT_EQ(S().HalfW, 601);
    ASSERT_TRUE(Image());
    EXPECT_EQ(Painted(window.Surface()), 1200LL * 900);
}

TEST(CarpetMemoryGrid, AGridMemoryCannotHoldShrinksTheSurfaceUntilItFits) {
    // The surface was had before memory ran short; now its grid cannot be.
    FakeCarpetWindow window(2000, 1000);
    ScriptedRandom random(7);
    carpet::Carpet engine(window, random);
    window.Attach(engine);
    window.Surface().SetBackground(kUnpainted);
    engine.Form_Load();
    engine.Opts().forcedSweep = 1;
    {
        const AllocationLimit limit(GridBytes(2000, 1000) / 4);
        engine.Form_Resize();
        const host::Raster& r = window.Surface();
        EXPECT_LT(r.Width(), 2000);
        EXPECT_GT(r.Width(), 0);
        EXPECT_LT(GridBytes(r.Width(), r.Height()), GridBytes(2000, 1000) / 4);
        EXPECT_EQ(engine.State().HalfW, r.Width() / 2 + 1);
        window.Click(kRight);
        ASSERT_TRUE(window.Tick());
        EXPECT_EQ(engine.State().grid.Columns(), r.Width() / 2 + 2);
        EXPECT_EQ(Painted(r), static_cast<long long>(r.Width()) * r.Height());
    }
    // A tool's window cannot make its picture smaller: the shortage is an error.
    carpet::MemoryWindow tool(2000, 1000);
    carpet::Carpet toolEngine(tool, random);
    const AllocationLimit limit(GridBytes(2000, 1000) / 4);
    EXPECT_THROW(toolEngine.Form_Resize(), std::bad_alloc);
    EXPECT_EQ(tool.Surface().Width(), 2000);
}

TEST(CarpetGrid, AGridMemoryCannotHoldIsRefusedAndASmallOneGivesStorageBack) {
    carpet::Grid g;
    g.Create(1000, 1000);
    EXPECT_GE(g.BytesHeld(), 1001u * 1001 * 2);
    g.Create(100, 100);
    EXPECT_LT(g.BytesHeld(), 2u * 101 * 101 * 2);
    {
        const AllocationLimit limit(1001u * 1001 * 2);
        EXPECT_FALSE(g.Reserve(1000, 1000));
        EXPECT_THROW(g.Create(1000, 1000), std::bad_alloc);
        EXPECT_TRUE(g.Reserve(500, 500));
    }
    g.Cell(3, 4) = 9;
    EXPECT_TRUE(g.Reserve(1000, 1000));
    EXPECT_EQ(g.Cell(3, 4), 9) << "reserving keeps the cells a running sweep reads";
    EXPECT_EQ(g.Columns(), 101);
}

// A grid of more than a million cells is zeroed in bands with the window's
// answer between them (an answer that ends the program stops it there).
TEST(CarpetGrid, ALargeGridIsZeroedInBandsOfAMillionCellsWithAnAnswerBetween) {
    carpet::Grid g;
    g.Create(10, 10);
    g.Cell(5, 5) = 7;
    int answers = 0;
    g.Create(2500, 999, [&] { ++answers; });  // 2501 x 1000 cells: two bands of 2^20 and a part
    EXPECT_EQ(answers, 2);
    ASSERT_EQ(g.Cells().size(), 2501u * 1000);
    EXPECT_EQ(std::count(g.Cells().begin(), g.Cells().end(), 0), 2501 * 1000);
    g.Create(999, 999, [&] { ++answers; });  // a million: one band
    EXPECT_EQ(answers, 2);
    struct Ended {};
    EXPECT_THROW(g.Create(2500, 999, [] { throw Ended{}; }), Ended);
    EXPECT_EQ(g.Cells().size(), std::size_t{1} << 20) << "the first band only";
}

}  // namespace
