/*
 * Checks how the time due for each pump is worked out from the pixels painted, and how lag is
 * treated. Pace is tested by itself first; PumpPace must then give the same due times while adding
 * up the ideal seconds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/pace.h"

namespace {

using host::Pace;
using host::PumpPace;

TEST(Pace, WorkIsAPumpPlusItsPixelsUpToTheCap) {
    struct Case {
        std::uint64_t pixels;
        double seconds;
    };
    // The pixel count at which the work reaches the cap. The table doubles it to be clearly past
    // that point, and UINT64_MAX shows that huge counts stay capped.
    const auto capPixels =
        static_cast<std::uint64_t>((Pace::kMaxSecondsPerPump - Pace::kSecondsPerPump) / Pace::kSecondsPerPixel);
    for (const Case& c : {Case{0, Pace::kSecondsPerPump}, Case{1000, Pace::kSecondsPerPump + 1000 * Pace::kSecondsPerPixel},
                          Case{capPixels * 2, Pace::kMaxSecondsPerPump}, Case{UINT64_MAX, Pace::kMaxSecondsPerPump}})
        EXPECT_DOUBLE_EQ(Pace::Work(c.pixels), c.seconds) << c.pixels << " pixels";
}

TEST(Pace, ASmallLagIsMadeUpALargeOneForgotten) {
    Pace pace;
    const double work = Pace::Work(0);
    EXPECT_DOUBLE_EQ(pace.Due(1.0, 0), 1.0 + work) << "the first pump starts the pace";
    EXPECT_DOUBLE_EQ(pace.Due(1.0, 0), 1.0 + 2 * work) << "ahead: the work adds up";
    // Behind by less than the allowed lag: still due on the old line.
    const double late = 1.0 + 2 * work + Pace::kMaxLag / 2;
    // Counted from the previous due time, 1 + 2 * work, and not from late, so the lost time is
    // caught up.
    EXPECT_DOUBLE_EQ(pace.Due(late, 0), 1.0 + 3 * work);
    // Behind by more: counted from now.
    const double idle = 5.0;
    EXPECT_DOUBLE_EQ(pace.Due(idle, 0), idle + work);
}

TEST(PumpPace, EachPumpTakesThePixelsSinceTheLast) {
    PumpPace pace;
    std::vector<std::uint64_t> taken;
    // Painted takes a running total and returns the growth since the last call: 250 after 100
    // gives 150, and a repeated 100 gives 0.
    for (std::uint64_t count : {0u, 100u, 100u, 250u, 1000u}) taken.push_back(pace.Painted(count));
    EXPECT_EQ(taken, (std::vector<std::uint64_t>{0, 100, 0, 150, 750}));
}

TEST(PumpPace, DueFollowsThePaceAndTheIdealSecondsAddUp) {
    PumpPace pumps;
    Pace reference;
    double ideal = 0;
    const double now = 2.0;
    for (std::uint64_t pixels : {0u, 500u, 20000u, 4000000u}) {
        // Both objects get the same calls in the same order, since each due time depends on the
        // ones before it.
        EXPECT_DOUBLE_EQ(pumps.Due(now, pixels), reference.Due(now, pixels));
        ideal += Pace::Work(pixels);
        EXPECT_DOUBLE_EQ(pumps.IdealSeconds(), ideal);
    }
    pumps.ResetIdealSeconds();
    EXPECT_EQ(pumps.IdealSeconds(), 0.0);
    pumps.Due(now, 10);
    EXPECT_DOUBLE_EQ(pumps.IdealSeconds(), Pace::Work(10));
}

}  // namespace
