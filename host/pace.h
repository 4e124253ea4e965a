#pragma once
// The speed of an ideal host: every pump point and every painted pixel takes
// a fixed share of a second, so a reveal or a light-clock run takes the same
// time on any machine and display server that can keep up. A host asks at each
// pump when the work done so far would be finished and waits until then; when
// it is behind, it goes on at once. A small lag (a timer that woke late) is
// made up; a larger one (idle time, a slow machine) is forgotten, so the host
// never rushes to catch up.

#include <algorithm>
#include <cstdint>

namespace host {

class Pace {
public:
    // Chosen so that, at 1920 x 1080, a straight sweep (2.1 to 2.9 million
    // pixels, 542 or 962 pump points) takes 0.65 to 0.95 s, an arc sweep (4.2
    // or 7.4 million pixels, 4,410 pump points) 2.0 or 2.8 s, leaving room
    // below 3 s for a loaded machine, and a light-clock run at the start-up
    // settings (1.6 million pixels, 2,000 pump points) about 0.8 s. The counts
    // and the measured times are in docs/performance.md.
    static constexpr double kSecondsPerPump = 200e-6;
    static constexpr double kSecondsPerPixel = 0.26e-6;
    // Work between two pump points cannot be shown bit by bit, so no more than
    // this is waited for after it (a diamond sweep has no pump point at all).
    static constexpr double kMaxSecondsPerPump = 0.05;
    // Being behind by more than this is not made up for.
    static constexpr double kMaxLag = 0.02;

    // A pump point at time now (seconds) after pixels painted since the last
    // one; returns the time at which the ideal host would reach it.
    double Due(double now, std::uint64_t pixels) noexcept {
        if (now - due_ > kMaxLag) due_ = now;
        due_ += Work(pixels);
        return due_;
    }
    // The seconds an ideal host takes for a pump point after pixels painted.
    static double Work(std::uint64_t pixels) noexcept {
        return std::min(kSecondsPerPump + static_cast<double>(pixels) * kSecondsPerPixel, kMaxSecondsPerPump);
    }

private:
    double due_ = -1e300;
};

// A pump's account of the pace, the same in every host: the raster counts
// every pixel it paints, each pump point takes those painted since the one
// before, and the ideal host's seconds for them add up (for the benchmarks).
class PumpPace {
public:
    // The pixels painted since the last call, given the raster's count so far.
    std::uint64_t Painted(std::uint64_t count) noexcept {
        const std::uint64_t pixels = count - counted_;
        counted_ = count;
        return pixels;
    }
    // A pump point at now after pixels painted: when the ideal host reaches it.
    double Due(double now, std::uint64_t pixels) noexcept {
        idealSeconds_ += Pace::Work(pixels);
        return pace_.Due(now, pixels);
    }
    // The ideal host's seconds for the pump points since the last reset.
    double IdealSeconds() const noexcept { return idealSeconds_; }
    void ResetIdealSeconds() noexcept { idealSeconds_ = 0; }

private:
    Pace pace_;
    std::uint64_t counted_ = 0;
    double idealSeconds_ = 0;
};

}  // namespace host
