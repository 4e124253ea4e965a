// What the raster holds: storage given back when the surface shrinks well
// below it, and a size that memory cannot hold answered by the largest
// surface of the same shape (a window) or by std::bad_alloc (a tool).

#include <gtest/gtest.h>

#include <new>

#include "host/memory.h"
#include "tests/support/allocation_limit.h"
#include "host/raster.h"

namespace {

using host::PictureBytes;
using host::Raster;

using testing_support::AllocationLimit;

TEST(RasterMemory, ShrinkingWellBelowTheStorageGivesItBackAndSmallChangesKeepIt) {
    Raster r;
    r.Resize(3000, 2000);
    const std::size_t big = r.BytesHeld();
    EXPECT_GE(big, PictureBytes(3000, 2000));
    r.Resize(2900, 1950);  // a little smaller: the storage stays
    EXPECT_EQ(r.BytesHeld(), big);
    r.Resize(800, 600);
    EXPECT_LT(r.BytesHeld(), 2 * PictureBytes(800, 600));
    r.Resize(3000, 2000);
    EXPECT_EQ(r.Width(), 3000);
    EXPECT_EQ(r.PixelAt(2999, 1999), r.Background());
}

TEST(RasterMemory, ASizeMemoryCannotHoldGivesTheLargestOfTheSameShapeInAWindow) {
    Raster r;
    r.SetUserScale(-10, 10, 10, -10);
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{4000, 2000}, Case{1000, 3000}, Case{5000, 5000}}) {
        const AllocationLimit limit(PictureBytes(1000, 1000));
        EXPECT_FALSE(r.ResizeWithin(c.width, c.height));
        EXPECT_LT(PictureBytes(r.Width(), r.Height()), PictureBytes(1000, 1000)) << c.width;
        // One step larger in the longer side would not fit.
        const bool wide = c.width >= c.height;
        const int longer = (wide ? r.Width() : r.Height()) + 1;
        const long long shorter = static_cast<long long>(longer) * (wide ? c.height : c.width) / (wide ? c.width : c.height);
        EXPECT_GE(wide ? PictureBytes(longer, shorter) : PictureBytes(shorter, longer), PictureBytes(1000, 1000));
        // The same shape, to a pixel.
        EXPECT_NEAR(static_cast<double>(r.Width()) / r.Height(), static_cast<double>(c.width) / c.height, 0.01);
        EXPECT_LE(r.BytesHeld(), 2 * PictureBytes(1000, 1000));
        // The user scale maps onto what the surface has, cleared.
        EXPECT_EQ(r.PixelColumn(10), r.Width());
        EXPECT_EQ(r.PixelAt(r.Width() - 1, r.Height() - 1), r.Background());
    }
    // Memory enough again: the next size is had whole.
    EXPECT_TRUE(r.ResizeWithin(4000, 2000));
    EXPECT_EQ(r.Width(), 4000);
    EXPECT_EQ(r.Height(), 2000);
}

TEST(RasterMemory, ASizeMemoryCannotHoldThrowsForAToolAndLeavesNothingHeld) {
    Raster r(500, 500);
    {
        const AllocationLimit limit(PictureBytes(1000, 1000));
        EXPECT_THROW(r.Resize(2000, 2000), std::bad_alloc);
        EXPECT_EQ(r.Width(), 0);
        EXPECT_EQ(r.Height(), 0);
        EXPECT_EQ(r.BytesHeld(), 0u);
        // Nothing at all can be had: an empty surface, no abort.
        const AllocationLimit none(1);
        EXPECT_FALSE(r.ResizeWithin(10, 10));
        EXPECT_EQ(r.Width(), 0);
        r.ClearSurface();
        r.PlotPoint(0, 0, 0xFF);
        EXPECT_FALSE(r.Shrink());
    }
    r.Resize(2000, 2000);
    EXPECT_EQ(r.Width(), 2000);
}

}  // namespace
