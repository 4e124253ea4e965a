#pragma once
// The one pseudo-random sequence of a program: uniform single-precision draws
// in [0, 1), restarted from the time of day before every image.

#include <cstdint>
#include <functional>
#include <optional>
#include <random>

namespace host {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // The next draw, single precision, 0 <= r < 1.
    virtual float NextRandom() = 0;
    // Restarts the sequence from the seconds elapsed since midnight.
    virtual void ReseedFromClock() = 0;
    // The seed the sequence was last restarted from, where one seed makes the
    // whole sequence; none for a source that cannot be restarted that way.
    virtual std::optional<std::uint32_t> LastSeed() const { return std::nullopt; }
};

// Seconds since local midnight, with the clock's fraction (milliseconds).
double SecondsSinceMidnight();

// Mersenne Twister (mt19937): well known, well tested, and seedable with any
// 32-bit value. Each draw keeps the top 24 bits, so every value is exactly
// representable as a float and 1.0 can never come out.
class Random final : public RandomSource {
public:
    using Clock = std::function<double()>;

    explicit Random(Clock clock = SecondsSinceMidnight);

    float NextRandom() override;
    void ReseedFromClock() override;
    std::optional<std::uint32_t> LastSeed() const override { return seed_; }

    // Restarts the sequence from an explicit seed.
    void Seed(std::uint32_t seed);
    // From now on ReseedFromClock restarts from this seed instead of the clock,
    // so a tool or a test gets the same pictures every time.
    void FixSeed(std::uint32_t seed);

    static std::uint32_t SeedFromSeconds(double seconds);

private:
    Clock clock_;
    std::optional<std::uint32_t> fixed_;
    std::uint32_t seed_ = 0;
    std::mt19937 engine_;
};

}  // namespace host
