/*
 * Sizes a picture in bytes and says whether an allocation may be tried, against one shared limit
 * that starts at 0, meaning none.
 */
#include "host/memory.h"

#include <atomic>
#include <cstdint>
#include <limits>

namespace host {

namespace {
// Read from any thread that allocates (the count workers), set by tests only.
std::atomic<std::size_t> g_limit{0};
}  // namespace

std::size_t PictureBytes(long long w, long long h) {
    if (w <= 0 || h <= 0) return 0;
    constexpr std::size_t kPixel = sizeof(std::uint32_t);
    constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
    const auto uw = static_cast<unsigned long long>(w);
    const auto uh = static_cast<unsigned long long>(h);
    // Divides so the check itself cannot wrap: with a 64-bit size_t, 2^31 x 2^31 needs 2^64 bytes,
    // one past kMax, and gives 0.
    if (uw > kMax / kPixel || uh > kMax / kPixel / uw) return 0;
    return static_cast<std::size_t>(uw * uh) * kPixel;
}

void SetAllocationLimitForTests(std::size_t bytes) { g_limit.store(bytes, std::memory_order_relaxed); }

bool AllocationAllowed(std::size_t bytes) {
    const std::size_t limit = g_limit.load(std::memory_order_relaxed);
    // A size of 0, PictureBytes' failure answer, passes here, so it needs its own test.
    return limit == 0 || bytes < limit;
}

}  // namespace host
