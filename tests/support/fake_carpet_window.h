#pragma once
// The scripted host of the carpet engine: an in-memory window with a raster,
// a recorded timer and beep count, and events (clicks, resizes, close) that a
// test schedules at chosen pump points.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "carpet/carpet.h"

namespace testing_support {

// Records every interval set, in order.
class FakeTimer final : public host::MemoryTimer {
public:
    void SetInterval(int ms) override {
        MemoryTimer::SetInterval(ms);
        intervals.push_back(ms);
    }
    std::vector<int> intervals;
};

class FakeCarpetWindow final : public carpet::Window {
public:
    // Frame around the client area, in pixels, as a window manager would add.
    static constexpr int kFrameWidth = 8;
    static constexpr int kFrameHeight = 30;

    FakeCarpetWindow(int clientWidth, int clientHeight);

    // The engine whose handlers the scripted events call.
    void Attach(carpet::Carpet& engine) { engine_ = &engine; }

    // Scheduling: the action runs inside the pump with this number (1 = the
    // first pump after the schedule's start).
    void At(int pump, std::function<void()> action) { script_.emplace(pump, std::move(action)); }
    void ClickAt(int pump, int button);
    void ResizeAt(int pump, int width, int height);
    void CloseAt(int pump);

    // What the user does between pumps (the idle event loop).
    void Click(int button);
    void ResizeClient(int width, int height);
    void SetState(host::WindowState s);
    void Close();
    // One tick of the timer if it is enabled: calls Timer1_Timer.
    bool Tick();

    int Pumps() const { return pumps_; }
    int Beeps() const { return beeps_; }
    bool Ended() const { return ended_; }
    FakeTimer& Timer() { return timer_; }
    const std::string& Text() const { return text_; }
    int TextWidth() const { return textW_; }
    int TextHeight() const { return textH_; }
    int Resizes() const { return resizes_; }

    // carpet::Window
    host::Raster& Surface() override { return raster_; }
    void PumpEvents() override;
    void Beep() override { ++beeps_; }
    void EndProgram() override;
    host::WindowState State() const override { return state_; }
    // The client area the surface covers: smaller than the window when
    // memory for the window's size ran short, as in the Qt window.
    int ClientWidth() const override { return raster_.Width(); }
    int ClientHeight() const override { return raster_.Height(); }
    bool ShrinkSurface() override { return raster_.Shrink(); }
    int OuterWidthTwips() const override { return (clientW_ + kFrameWidth) * host::kTwipsPerPixel; }
    int OuterHeightTwips() const override { return (clientH_ + kFrameHeight) * host::kTwipsPerPixel; }
    void SetOuterWidthTwips(int twips) override;
    void SetOuterHeightTwips(int twips) override;
    bool TextVisible() const override { return textVisible_; }
    void SetTextVisible(bool v) override { textVisible_ = v; }
    void SetText(const std::string& t) override { text_ = t; }
    void SetTextSize(int w, int h) override {
        textW_ = w;
        textH_ = h;
    }
    host::Timer& Timer1() override { return timer_; }

private:
    void ApplyClientSize(int w, int h);

    carpet::Carpet* engine_ = nullptr;
    host::Raster raster_;
    FakeTimer timer_;
    std::multimap<int, std::function<void()>> script_;
    host::WindowState state_ = host::WindowState::Normal;
    int clientW_ = 0, clientH_ = 0;
    int pumps_ = 0;
    int beeps_ = 0;
    int resizes_ = 0;
    bool ended_ = false;
    bool textVisible_ = false;
    std::string text_;
    int textW_ = 0, textH_ = 0;
};

}  // namespace testing_support
