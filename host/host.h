#pragma once
// What an engine needs of the platform besides the raster: a pump that lets
// pending events run, a beep, the end of the program, timers and window states.
// The Qt adapter and the scripted test host both implement it.

#include "host/raster.h"

namespace host {

// Thrown out of PumpEvents (or EndProgram) when the program has been ended, so
// that no code of the interrupted loop runs; caught where the loop was entered.
struct ProgramEnded {};

enum class WindowState { Normal, Minimized, Maximized };

// Twips per pixel at the usual density (96 dots per inch).
constexpr int kTwipsPerPixel = 15;

class Timer {
public:
    virtual ~Timer() = default;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetInterval(int ms) = 0;
    virtual int Interval() const = 0;
};

// A timer with no clock behind it: it holds its settings and never ticks on
// its own; whoever drives an engine without a display ticks it.
class MemoryTimer : public Timer {
public:
    explicit MemoryTimer(bool enabled = false) : enabled_(enabled) {}
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    bool Enabled() const override { return enabled_; }
    void SetInterval(int ms) override { interval_ = ms; }
    int Interval() const override { return interval_; }

private:
    bool enabled_;
    int interval_ = 1;
};

// A timer that holds its settings and starts its count again whenever one is
// set, as a desktop timer does; the platform's timers start and stop the count.
class RestartingTimer : public Timer {
public:
    void SetEnabled(bool enabled) final {
        enabled_ = enabled;
        Restart();
    }
    bool Enabled() const final { return enabled_; }
    void SetInterval(int ms) final {
        interval_ = ms;
        Restart();
    }
    int Interval() const final { return interval_; }

protected:
    // Starts the count again at the current settings, or stops it.
    virtual void Restart() = 0;

private:
    bool enabled_ = false;
    int interval_ = 1;
};

class Host {
public:
    virtual ~Host() = default;
    virtual Raster& Surface() = 0;
    // Presents what was painted since the last pump, then runs every pending
    // event; their handlers run inside this call. Throws ProgramEnded when one
    // of them ended the program.
    virtual void PumpEvents() = 0;
    // Called between rows of a long computation that draws nothing (an
    // attempt's cells), however fast they come: a window may repaint here and
    // honour a close, throwing ProgramEnded as PumpEvents does; every other
    // event's handler waits for the next PumpEvents, in order. Nothing else
    // may run, so the computation's state stays its own.
    virtual void KeepAnswering() {}
    virtual void Beep() = 0;
    // Ends the program at once: never returns into the caller's loop.
    virtual void EndProgram() = 0;
};

}  // namespace host
