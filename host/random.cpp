/*
 * Draws floats from a Mersenne Twister and restarts it from the time of day or a fixed seed; every
 * restart goes through Seed, so seed_ matches the running sequence.
 */
#include "host/random.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace host {

double SecondsSinceMidnight() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ms / 1000.0;
}

Random::Random(Clock clock) : clock_(std::move(clock)) { ReseedFromClock(); }

float Random::NextRandom() {
    constexpr float kScale = 1.0f / 16777216.0f;  // 2^-24
    // The shift leaves 0 to 16777215, so the largest draw is 16777215 / 16777216.
    return static_cast<float>(engine_() >> 8) * kScale;
}

// 1.5 s gives 1500, and a whole day, 86400000, fits in 32 bits.
std::uint32_t Random::SeedFromSeconds(double seconds) {
    // Milliseconds since midnight: two images started in the same second still
    // get different sequences.
    return static_cast<std::uint32_t>(std::llround(seconds * 1000.0));
}

void Random::ReseedFromClock() {
    Seed(fixed_ ? *fixed_ : SeedFromSeconds(clock_()));
}

void Random::Seed(std::uint32_t seed) {
    seed_ = seed;
    engine_.seed(seed);
}

// Seed alone lasts until the next ReseedFromClock; fixed_ makes this seed outlast it.
void Random::FixSeed(std::uint32_t seed) {
    fixed_ = seed;
    Seed(seed);
}

}  // namespace host
