#pragma once
// One pattern attempt of the carpet engine run in-process from weaver-render
// style arguments ("--size WxH --set NAME=VALUE,..."), and the reference grid
// files that record such attempts.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "carpet/carpet.h"

namespace testing_support {

// A carpet window with no screen behind it: its client area has exactly the
// size asked for (no frame, so no minimum outer size applies), it counts beeps
// and runs no events.
class OffscreenCarpetWindow final : public carpet::Window {
public:
    OffscreenCarpetWindow(int clientWidth, int clientHeight);

    int Beeps() const { return beeps_; }

    host::Raster& Surface() override { return raster_; }
    void PumpEvents() override {}
    void Beep() override { ++beeps_; }
    void EndProgram() override { throw host::ProgramEnded{}; }
    host::WindowState State() const override { return host::WindowState::Normal; }
    int ClientWidth() const override { return width_; }
    int ClientHeight() const override { return height_; }
    int OuterWidthTwips() const override { return width_ * host::kTwipsPerPixel; }
    int OuterHeightTwips() const override { return height_ * host::kTwipsPerPixel; }
    // Nothing to resize: the surface keeps its size.
    void SetOuterWidthTwips(int) override {}
    void SetOuterHeightTwips(int) override {}
    bool TextVisible() const override { return false; }
    void SetTextVisible(bool) override {}
    void SetText(const std::string&) override {}
    void SetTextSize(int, int) override {}
    host::Timer& Timer1() override { return timer_; }

private:
    class QuietTimer final : public host::Timer {
    public:
        void SetEnabled(bool e) override { enabled_ = e; }
        bool Enabled() const override { return enabled_; }
        void SetInterval(int ms) override { interval_ = ms; }
        int Interval() const override { return interval_; }

    private:
        bool enabled_ = false;
        int interval_ = 1;
    };

    int width_, height_;
    host::Raster raster_;
    QuietTimer timer_;
    int beeps_ = 0;
};

struct RenderRequest {
    int width = 0, height = 0;
    carpet::FixedParameters fixed;
};

// Reads "--size WxH" and "--set NAME=VALUE,..." (NAME one of the fields of
// carpet::FixedParameters). False with a message on anything else.
bool ParseRenderArguments(std::string_view args, RenderRequest& request, std::string& error);

// An engine with an off-screen window and a fixed seed, sized by Form_Resize,
// that runs single pattern attempts with the request's fixed parameters.
class PatternAttempt {
public:
    explicit PatternAttempt(const RenderRequest& request);

    // One attempt: a new grid, Parms, the fixed parameters (ImageKind 1),
    // the palette and every cell, exactly as the image cycle computes them.
    void Run();

    carpet::Carpet& Engine() { return *engine_; }
    const carpet::CarpetState& State() const { return engine_->State(); }
    // Failures (beeps) of the last Run.
    int Faults() const { return faults_; }

private:
    OffscreenCarpetWindow window_;
    std::unique_ptr<host::Random> random_;
    std::unique_ptr<carpet::Carpet> engine_;
    int faults_ = 0;
};

// A reference grid file: line 1 "# " and the render arguments, line 2
// "HalfW HalfH faults cellmax", then rows Y = 0..HalfH of Grid(0, Y)..Grid(HalfW, Y).
struct GridFixture {
    RenderRequest request;
    int halfW = 0, halfH = 0, faults = 0, cellMax = 0;
    std::vector<std::int16_t> cells;  // row by row: cells[Y * (halfW + 1) + X]

    std::int16_t At(int x, int y) const { return cells[static_cast<std::size_t>(y) * (halfW + 1) + x]; }
};

bool LoadGridFixture(const std::string& path, GridFixture& fixture, std::string& error);

// Compares the attempt's grid with the fixture cell by cell; empty when they
// agree, otherwise the number of differing cells and the first few of them.
std::string CompareGrid(const GridFixture& fixture, const carpet::Grid& grid);

}  // namespace testing_support
