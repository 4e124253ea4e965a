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
#include "carpet/memory_window.h"

namespace testing_support {

struct RenderRequest {
    int width = 0, height = 0;
    carpet::FixedParameters fixed;
};

// Reads "--size WxH" and "--set NAME=VALUE,..." (NAME one of the fields of
// carpet::FixedParameters). False with a message on anything else.
bool ParseRenderArguments(std::string_view args, RenderRequest& request, std::string& error);

// An engine on a memory window (no minimum size) with a fixed seed, sized by Form_Resize,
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
    carpet::MemoryWindow window_;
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
