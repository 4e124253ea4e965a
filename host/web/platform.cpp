#include "host/web/platform.h"

#include <emscripten.h>

#include "host/web/clock.h"

// The page's side of these calls is Module.host, set up by host/web/host.js.

EM_JS(void, host_web_present, (const std::uint32_t* rgba, int width, int height, const std::int32_t* rects, int count),
      { Module.host.present(rgba, width, height, rects, count); });

EM_JS(void, host_web_beep, (), { Module.host.beep(); });

EM_ASYNC_JS(void, host_web_wait_frame, (), { await Module.host.nextFrame(); });

EM_ASYNC_JS(void, host_web_wait_turn, (), { await Module.host.nextTurn(); });

namespace host::web {

namespace {
// A suspended tick resumes after this long at the latest while it computes
// without pumps (an attempt's cells), or runs behind the pace, so that the
// page stays responsive: well below the 50 ms at which a task counts as long.
constexpr double kMaxBusySeconds = 0.012;
}  // namespace

void Platform::Handle(std::function<void()> handler) {
    if (ended_) return;
    if (inTick_) {
        held_.Keep(std::move(handler));
        return;
    }
    handler();
    // Nothing else shows what a handler painted between ticks (a new size's fill).
    PresentNow();
}

void Platform::Tick(const std::function<void()>& onTick) {
    if (inTick_ || ended_) return;
    inTick_ = true;
    const double start = lastYield_ = Now();
    const std::uint64_t pixels = raster_.PixelsPainted();
    pace_.ResetIdealSeconds();
    onTick();
    // Events that came during the last stretch of the tick.
    RunHeld();
    inTick_ = false;
    PresentNow();
    if (raster_.PixelsPainted() != pixels) {
        ++paintedTicks_;
        tickSeconds_ = Now() - start;
    }
}

void Platform::RunHeld() {
    held_.Run([this] { return ended_; });
}

void Platform::PumpEvents() {
    if (!ended_) {
        const double due = pace_.Due(Now(), pace_.Painted(raster_.PixelsPainted()));
        if (!paced_) {
            if (Now() - lastYield_ > kMaxBusySeconds) YieldTurn();
        } else if (due > Now()) {
            // Ahead of the pace: show the frame and wait for the next ones
            // (a pump may stand for up to 50 ms of work).
            do {
                PresentNow();
                YieldFrame();
            } while (!ended_ && due > Now());
        } else if (Now() - lastYield_ > kMaxBusySeconds) {
            PresentNow();
            YieldTurn();
        }
        RunHeld();
    }
    // An ended program's tick never resumes: nothing of its loop runs again.
    while (ended_) host_web_wait_frame();
}

void Platform::KeepAnswering() {
    if (Now() - lastYield_ > kMaxBusySeconds) YieldTurn();
}

void Platform::Idle() {
    if (ended_) return;
    PresentNow();
    YieldFrame();
    RunHeld();
}

void Platform::YieldFrame() {
    host_web_wait_frame();
    lastYield_ = Now();
}

void Platform::YieldTurn() {
    host_web_wait_turn();
    lastYield_ = Now();
}

void Platform::Beep() { host_web_beep(); }

void Platform::EndProgram() {
    ended_ = true;
    held_.Clear();
}

void Platform::PresentNow() {
    const int width = raster_.Width(), height = raster_.Height();
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (mirror_.size() != pixels) mirror_.assign(pixels, 0xFF000000u);
    raster_.TakePainted(rects_);
    if (rects_.empty()) return;
    // The canvas takes bytes R, G, B, A; the raster holds 0xAARRGGBB.
    const std::uint32_t* from = raster_.Pixels();
    sent_.clear();
    for (const PixelRect& r : rects_) {
        for (int y = r.y; y < r.y + r.height; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            for (int x = r.x; x < r.x + r.width; ++x) {
                const std::uint32_t p = from[row + static_cast<std::size_t>(x)];
                mirror_[row + static_cast<std::size_t>(x)] =
                    0xFF000000u | (p & 0x0000FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
            }
        }
        sent_.insert(sent_.end(), {r.x, r.y, r.width, r.height});
    }
    host_web_present(mirror_.data(), width, height, sent_.data(), static_cast<int>(rects_.size()));
}

}  // namespace host::web
