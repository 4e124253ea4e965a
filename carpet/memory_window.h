#pragma once
// A carpet window with no screen behind it, for weaver-render, tests and the
// page (which derives its window from this one): its client area has exactly
// the size asked for (no frame, so no minimum outer size applies), it counts
// beeps and pumps, and lets a caller act at a pump.

#include <functional>

#include "carpet/window.h"

namespace carpet {

class MemoryWindow : public Window {
public:
    MemoryWindow(int clientWidth, int clientHeight) : width_(clientWidth), height_(clientHeight) {
        raster_.Resize(width_, height_);
    }

    // A new client area: the raster takes the size (and is cleared).
    void ResizeClient(int clientWidth, int clientHeight) {
        width_ = clientWidth;
        height_ = clientHeight;
        raster_.Resize(width_, height_);
    }

    int Beeps() const noexcept { return beeps_; }
    int Pumps() const noexcept { return pumps_; }
    // Runs inside every pump, with the pump's number (1 for the first).
    void OnPump(std::function<void(int)> action) { onPump_ = std::move(action); }
    // Runs at every KeepAnswering.
    void OnKeepAnswering(std::function<void()> action) { onKeepAnswering_ = std::move(action); }

    host::Raster& Surface() override { return raster_; }
    void PumpEvents() override {
        ++pumps_;
        if (onPump_) onPump_(pumps_);
    }
    void KeepAnswering() override {
        if (onKeepAnswering_) onKeepAnswering_();
    }
    void Beep() override { ++beeps_; }
    void EndProgram() override { throw host::ProgramEnded{}; }
    host::WindowState State() const override { return host::WindowState::Normal; }
    int ClientWidth() const override { return width_; }
    int ClientHeight() const override { return height_; }
    int OuterWidthTwips() const override { return width_ * host::kTwipsPerPixel; }
    int OuterHeightTwips() const override { return height_ * host::kTwipsPerPixel; }
    // There is no frame to enforce a minimum on: the surface keeps its size.
    void SetOuterWidthTwips(int) override {}
    void SetOuterHeightTwips(int) override {}
    bool TextVisible() const override { return textVisible_; }
    void SetTextVisible(bool v) override { textVisible_ = v; }
    void SetText(const std::string&) override {}
    void SetTextSize(int, int) override {}
    host::Timer& Timer1() override { return timer_; }

private:
    int width_, height_;
    host::Raster raster_;
    host::MemoryTimer timer_;
    std::function<void(int)> onPump_;
    std::function<void()> onKeepAnswering_;
    int beeps_ = 0;
    int pumps_ = 0;
    bool textVisible_ = false;
};

}  // namespace carpet
