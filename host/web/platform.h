#pragma once
// The browser host's platform (in the window: host/qt/platform.h, the same name):
//   Platform   the pump, the held events (host/held_events.h), the presents to
//              the <canvas> at the pace of an ideal host (host/pace.h), the
//              beep and the end of the program (in the window, the presents
//              go through host/qt/canvas.h's Canvas)
// The page's half of it is host/web/host.js.
//
// The engines run unchanged inside a page: their loops block and pump, so each
// timer tick runs as an asynchronous call (Asyncify) that the pump suspends
// whenever the page must run, and resumes where it stopped. The page's events
// never enter the engine while a tick is suspended: their handlers wait for
// the next pump, in order, as a desktop window's pending events do. What is
// painted reaches the <canvas> at most once per animation frame, only the
// painted region, so a reveal takes the same time here as in the window.

#include <cstdint>
#include <functional>
#include <vector>

#include "host/held_events.h"
#include "host/host.h"
#include "host/pace.h"

namespace host::web {

class Platform {
public:
    explicit Platform(Raster& raster) : raster_(raster) {}

    Raster& Surface() noexcept { return raster_; }

    // A page event's handler: run at once while no tick runs (and what it
    // painted shown), otherwise kept for the next pump. Never once the
    // program has ended.
    void Handle(std::function<void()> handler);
    // The timer's tick: runs onTick unless one is running (a tick that falls
    // due meanwhile is dropped) or the program has ended, then shows what it
    // painted whole. Must be entered as an asynchronous call.
    void Tick(const std::function<void()>& onTick);
    bool InTick() const noexcept { return inTick_; }

    // host::Host's side, for the engine's window.
    void PumpEvents();
    void KeepAnswering();
    // Inside a pump that holds its tick (a paused run): shows what is
    // painted, lets the page run until its next frame, then runs the events
    // that came meanwhile.
    void Idle();
    void Beep();
    void EndProgram();
    bool Ended() const noexcept { return ended_; }
    // Hands everything painted so far to the canvas.
    void PresentNow();
    // Unpaced, the pumps neither wait for the pace nor show anything: the
    // page still gets a turn now and then and the events run at every pump,
    // and the tick shows its picture whole when it ends.
    void SetPaced(bool paced) noexcept { paced_ = paced; }
    // The canvas's pixels as R, G, B, A bytes, as of the last present.
    const std::uint32_t* Pixels() const noexcept { return mirror_.data(); }

    // Ticks that painted something: the images shown, for whoever drives the page.
    long long PaintedTicks() const noexcept { return paintedTicks_; }
    // Seconds the last tick took, and what an ideal host of the same pace
    // would have taken for its pump points (for the benchmarks).
    double TickSeconds() const noexcept { return tickSeconds_; }
    double IdealTickSeconds() const noexcept { return pace_.IdealSeconds(); }

private:
    // The page runs meanwhile: until its next animation frame, or for one
    // turn of its event loop (input, timers) without waiting for a frame.
    void YieldFrame();
    void YieldTurn();
    void RunHeld();

    Raster& raster_;
    PumpPace pace_;
    double lastYield_ = 0;
    bool inTick_ = false;
    bool paced_ = true;
    bool ended_ = false;
    long long paintedTicks_ = 0;
    double tickSeconds_ = 0;
    HeldEvents held_;
    // The canvas's copy of the raster, in its byte order (RGBA), and the
    // painted rectangles as x, y, width, height.
    std::vector<std::uint32_t> mirror_;
    std::vector<PixelRect> rects_;
    std::vector<std::int32_t> sent_;
};

}  // namespace host::web
