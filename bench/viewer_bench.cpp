// The cost of one light-clock animation step without presentation: the engine
// on the in-memory window, whose pump only counts. Each iteration is one
// timer tick (a frame and a whole run); the "step" counter is the time per
// step, the frame's share included (one frame per some 2000 steps).

#include <benchmark/benchmark.h>

#include "viewer/memory_window.h"

namespace {

struct Setup {
    int speed;
    bool moving, view2D, lorentz, tracing;
};

void AnimationStep(benchmark::State& state, Setup setup) {
    viewer::MemoryWindow window(1024, 720);
    viewer::Viewer engine(window);
    window.Attach(engine);
    window.Start();
    window.Scroll(1, setup.speed);
    if (setup.moving) window.ClickOption(2);
    if (setup.view2D) window.ClickOption(4);
    if (setup.lorentz) window.ClickCheck(3);
    if (setup.tracing) window.ClickCheck(4);

    const int before = window.Pumps();
    for (auto _ : state) {
        window.Tick();
        benchmark::DoNotOptimize(engine.State().T);
    }
    const double steps = window.Pumps() - before;
    state.counters["steps/run"] = benchmark::Counter(steps / static_cast<double>(state.iterations()));
    state.counters["step"] = benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(AnimationStep, rest_3d_at_rest, Setup{0, false, false, false, false})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnimationStep, rest_3d_beta_09, Setup{18, false, false, false, false})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnimationStep, moving_3d_lorentz_tracing, Setup{12, true, false, true, true})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnimationStep, rest_2d_beta_06, Setup{12, false, true, false, false})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
