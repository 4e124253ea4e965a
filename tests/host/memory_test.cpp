/*
 * Pins down the byte count of a picture, including the sizes that must come out as zero, and the
 * allocation ceiling that tests can set.
 */
#include "host/memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(Memory, PictureBytesIsFourBytesAPixelAndZeroWhenItCannotBeSized) {
    EXPECT_EQ(host::PictureBytes(1, 1), 4u);
    EXPECT_EQ(host::PictureBytes(800, 600), 1920000u);
    EXPECT_EQ(host::PictureBytes(32766, 32766), std::size_t{32766} * 32766 * 4);
    // The last pair is 2^62 pixels; times four that is 2^64, which would wrap to 0 in 64 bits.
    for (const auto& [w, h] : {std::pair<long long, long long>{0, 10}, {10, 0}, {-1, 10}, {10, -5},
                               {std::numeric_limits<long long>::max(), 2},
                               {std::numeric_limits<long long>::max(), std::numeric_limits<long long>::max()},
                               {1LL << 32, 1LL << 30}}) {
        EXPECT_EQ(host::PictureBytes(w, h), 0u) << w << "x" << h;
    }
    // Just below the overflow: size_t max / 4 pixels in one row still fits.
    const auto most = static_cast<long long>(std::numeric_limits<std::size_t>::max() / 4 / 2);
    // With a 64-bit size_t, most is 2^61 - 1, so two rows take 2^64 - 8 bytes; one more column
    // reaches 2^64.
    EXPECT_EQ(host::PictureBytes(most, 2), static_cast<std::size_t>(most) * 8);
    EXPECT_EQ(host::PictureBytes(most + 1, 2), 0u);
}

TEST(Memory, TheTestLimitRefusesAllocationsOfAtLeastItsSizeUntilCleared) {
    EXPECT_TRUE(host::AllocationAllowed(std::numeric_limits<std::size_t>::max()));
    host::SetAllocationLimitForTests(1000);
    EXPECT_TRUE(host::AllocationAllowed(999));
    EXPECT_FALSE(host::AllocationAllowed(1000));
    EXPECT_FALSE(host::AllocationAllowed(1u << 30));
    // Zero lifts the limit, which would otherwise carry over into later tests.
    host::SetAllocationLimitForTests(0);
    EXPECT_TRUE(host::AllocationAllowed(1u << 30));
}

}  // namespace
