// The cost of one light-clock animation step in the real window: the engine
// drawing into Form2's canvas, each pump presenting the painted region through
// Qt (repaint of the dirty tiles, copy into the backing store) and running the
// event loop once. Same cases as viewer_bench, whose figures are the engine
// alone. Each iteration is one timer tick (a frame and a whole run); the
// "step" counter is the time per step, the frame's share included. The number
// of steps per run comes from a twin engine on the in-memory window with the
// same settings.
//
//   ./run bench AnimationStepQt      (QT_QPA_PLATFORM=offscreen)

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QScrollBar>

#include "viewer/memory_window.h"
#include "viewer/qt/form2.h"

namespace {

constexpr int kWidth = 1024, kHeight = 720;  // client area, panel included
constexpr int kNeverMs = 1 << 30;            // ticks only by hand

struct Setup {
    int speed;
    bool moving, view2D, lorentz, tracing;
};

template <class T>
void Click(viewer::qt::Form2& form, const char* name) {
    form.findChild<T*>(QString::fromLatin1(name))->click();
}

int StepsPerRun(const Setup& setup) {
    viewer::MemoryWindow twin(kWidth, kHeight);
    viewer::Viewer engine(twin);
    twin.Attach(engine);
    twin.Start();
    twin.Scroll(1, setup.speed);
    if (setup.moving) twin.ClickOption(2);
    if (setup.view2D) twin.ClickOption(4);
    const int before = twin.Pumps();
    twin.Tick();
    return twin.Pumps() - before;
}

void AnimationStepQt(benchmark::State& state, Setup setup) {
    viewer::qt::Form2 form;
    form.Timer1().SetInterval(kNeverMs);
    form.Platform().SetPaced(false);  // the cost of presenting, not the pace
    form.resize(kWidth, kHeight);
    form.show();
    QCoreApplication::processEvents();
    form.findChild<QScrollBar*>(QStringLiteral("HScroll1"))->setValue(setup.speed);
    if (setup.moving) Click<QRadioButton>(form, "Option2");
    if (setup.view2D) Click<QRadioButton>(form, "Option4");
    if (setup.lorentz) Click<QCheckBox>(form, "Check3");
    if (setup.tracing) Click<QCheckBox>(form, "Check4");

    for (auto _ : state) {
        form.Timer().Fire();
        benchmark::DoNotOptimize(form.Engine().State().T);
    }
    const double steps = static_cast<double>(StepsPerRun(setup)) * static_cast<double>(state.iterations());
    state.counters["steps/run"] = benchmark::Counter(steps / static_cast<double>(state.iterations()));
    state.counters["step"] = benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(AnimationStepQt, rest_3d_at_rest, Setup{0, false, false, false, false})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnimationStepQt, rest_3d_beta_09, Setup{18, false, false, false, false})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnimationStepQt, moving_3d_lorentz_tracing, Setup{12, true, false, true, true})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnimationStepQt, rest_2d_beta_06, Setup{12, false, true, false, false})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
