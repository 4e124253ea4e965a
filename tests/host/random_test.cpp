/*
 * Checks the range and repeatability of the random numbers. The clock is passed in as a function,
 * so tests set the time of day themselves.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/random.h"

namespace {

TEST(Random, DrawsStayInTheUnitIntervalAndNeverReachOne) {
    host::Random r([] { return 0.0; });
    r.Seed(12345);
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        const float x = r.NextRandom();
        ASSERT_GE(x, 0.0f);
        ASSERT_LT(x, 1.0f);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    // About 200 of the 200000 draws should fall below 0.001, and the fixed seed makes the outcome
    // the same on every run.
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    host::Random a([] { return 0.0; }), b([] { return 0.0; });
    a.Seed(7);
    b.Seed(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.NextRandom(), b.NextRandom());
}

TEST(Random, ReseedFromClockRestartsFromTheTimeOfDay) {
    double now = 3600.25;
    // The clock reads now by reference, so assigning to it later moves the time.
    host::Random r([&] { return now; });
    r.ReseedFromClock();
    const float first = r.NextRandom();
    // Moves the sequence on, so that a match after reseeding proves a restart.
    r.NextRandom();
    r.ReseedFromClock();
    EXPECT_EQ(r.NextRandom(), first) << "the same time restarts the same sequence";
    now = 3600.5;  // half a second later: another sequence
    r.ReseedFromClock();
    EXPECT_NE(r.NextRandom(), first);
}

TEST(Random, AFixedSeedReplacesTheClock) {
    double now = 10;
    host::Random r([&] { return now; });
    r.FixSeed(99);
    const float first = r.NextRandom();
    now = 20;
    r.ReseedFromClock();
    // Reseeding still restarts the sequence, but from 99 and not from the new time.
    EXPECT_EQ(r.NextRandom(), first);
}

}  // namespace
