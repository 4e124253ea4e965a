// Videos from the render tools, in-process: a full-HD reveal at 60 frames a
// second against the time it plays for (below 1: exported faster than it
// plays), the engine alone on the same cycle as the baseline of the same run,
// a 640 x 360 GIF of one light-clock run, and the memory an export holds above
// what the process held before, in frames, for a short and a long video.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/weaver-render/render.h"
#include "tools/weaver-render/video.h"
#include "tools/zembrano-render/video.h"

namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Kilobytes from /proc/self/status (VmRSS, VmHWM).
long StatusKb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    return 0;
}

// Starts a new peak of the resident set (Linux: 5 to clear_refs).
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

const std::string kDir = "/tmp";

weaver_render::RenderOptions Reveal(double hold, const std::string& name) {
    weaver_render::RenderOptions o;
    o.width = 1920;
    o.height = 1080;
    o.seed = 1;
    o.sweep = 8;  // an arc sweep: the longest reveal, some 2 to 3 s
    o.hold = hold;
    o.fps = 60;
    o.video = kDir + "/" + name + "-" + std::to_string(getpid()) + ".mp4";
    return o;
}

void Report(benchmark::State& state, double wall, double cpu, double played, long peakKb, long beforeKb,
            double frameBytes) {
    state.counters["played_s"] = played;
    state.counters["wall_s"] = wall;
    state.counters["wall/played"] = played > 0 ? wall / played : 0;
    state.counters["cores"] = cpu / wall;
    state.counters["held_frames"] = static_cast<double>(peakKb - beforeKb) * 1024.0 / frameBytes;
}

void RevealVideo(benchmark::State& state, double hold) {
    const weaver_render::RenderOptions o = Reveal(hold, "reveal");
    for (auto _ : state) {
        std::ostringstream err;
        const long before = StatusKb("VmRSS");
        ResetPeak();
        const double cpu0 = CpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        if (weaver_render::RunVideo(o, err, false) != 0) state.SkipWithError(err.str().c_str());
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // "wrote FILE (N frames, S s)"
        const std::string text = err.str();
        const double played = std::stod(text.substr(text.rfind(", ") + 2));
        Report(state, wall, CpuSeconds() - cpu0, played, StatusKb("VmHWM"), before, 1920.0 * 1080 * 4);
        state.SetIterationTime(wall);
    }
    std::remove(o.video.c_str());
}

// The baseline: the same cycle without frames, as --out makes it.
void RevealEngineOnly(benchmark::State& state) {
    const weaver_render::RenderOptions o = Reveal(0, "unused");
    for (auto _ : state) {
        QImage image;
        std::string error;
        const auto t0 = std::chrono::steady_clock::now();
        if (!weaver_render::RenderImage(o, image, error)) state.SkipWithError(error.c_str());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
}

void ClockGif(benchmark::State& state) {
    viewer::RenderOptions o;
    o.width = 640;
    o.height = 360;
    o.video = kDir + "/clock-" + std::to_string(getpid()) + ".gif";
    for (auto _ : state) {
        std::ostringstream progress;
        std::string error;
        const long before = StatusKb("VmRSS");
        ResetPeak();
        const double cpu0 = CpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        if (zembrano_render::RunVideo(o, error, progress, false) != 0) state.SkipWithError(error.c_str());
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        Report(state, wall, CpuSeconds() - cpu0, 0, StatusKb("VmHWM"), before, 640.0 * 360 * 4);
        state.SetIterationTime(wall);
    }
    std::remove(o.video.c_str());
}

BENCHMARK(RevealEngineOnly)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RevealVideo, full_hd_60fps, 0.0)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
// Twenty more seconds of the finished carpet: memory must not grow with length.
BENCHMARK_CAPTURE(RevealVideo, full_hd_60fps_hold_20s, 20.0)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ClockGif)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The labels need fonts, which need a GUI application; no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char name[] = "video_bench";
    char* qtArgv[] = {name, nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
