#pragma once
// A started viewer on the scripted host, and helpers to run ticks and to
// record the animation step by step.

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/fake_viewer_window.h"
#include "viewer/viewer.h"

namespace viewer_tests {

// What one animation step left behind, read right after its pump.
struct StepRecord {
    double T = 0;
    viewer::ClockArray PtU{}, PtV{};
    double CenU = 0, CenV = 0;
    double Slope = 0;
};

// Form2 loaded and shown (its first resize has run), no tick yet.
struct StartedViewer {
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    explicit StartedViewer(int width = kWidth, int height = kHeight) : window(width, height), engine(window) {
        window.Attach(engine);
        window.Start();
    }

    viewer::ViewerState& S() { return engine.State(); }
    host::Raster& Surface() { return window.Surface(); }

    // One tick (frame and run); returns the number of steps the run took.
    int RunOnce() {
        const int before = window.Pumps();
        window.Tick();
        return window.Pumps() - before;
    }

    // One tick, recording every step.
    std::vector<StepRecord> Record() {
        std::vector<StepRecord> steps;
        window.EachPump([&] {
            const viewer::ViewerState& s = engine.State();
            steps.push_back({s.T, s.PtU, s.PtV, s.CenU, s.CenV, s.Slope});
        });
        window.Tick();
        window.EachPump({});
        return steps;
    }

    // Only the frame and the first step: the program is closed in the first
    // pump of the run, so nothing of the run goes on.
    void FrameAndFirstStep() {
        window.After(1, [this] { window.Close(); });
        EXPECT_THROW(window.Tick(), host::ProgramEnded);
    }

    // The number of pixels of one colour on the surface.
    int Count(host::Colour c) {
        int n = 0;
        for (int y = 0; y < Surface().Height(); ++y)
            for (int x = 0; x < Surface().Width(); ++x) n += Surface().PixelAt(x, y) == c;
        return n;
    }

    int Pixels() { return Surface().Width() * Surface().Height(); }

    // The colour at a user point, as the host maps it.
    host::Colour At(double u, double v) {
        return Surface().PixelAt(Surface().PixelColumn(static_cast<float>(u)),
                                 Surface().PixelRow(static_cast<float>(v)));
    }

    testing_support::FakeViewerWindow window;
    viewer::Viewer engine;
};

class ViewerTest : public ::testing::Test, public StartedViewer {};

}  // namespace viewer_tests
