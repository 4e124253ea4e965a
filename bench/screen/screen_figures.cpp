// On-screen figures: each sweep kind and a light-clock run in the real windows
// on the X display named by DISPLAY (a virtual server at 1920 x 1080 is meant;
// run-on-xvfb starts one), beside the engine alone on an in-memory window in
// the same run. Per case: the time until the picture is shown whole, the
// processor time of this program and of the X server, the frames presented,
// the pixels handed to Qt against the pixels painted, and how many display
// frames a click sent through the X server waits before its handler runs.
// Four ways of presenting run side by side: paced (as shipped: a present at
// every display frame), paced with a present every third frame (at least 50
// ms apart, as before), unpaced with presents as shipped, and unpaced with a
// present at every pump.
//
//   bench/screen/run-on-xvfb build-release/bench/screen/screen_figures [repeats] [case] [ways]
//
// case: a substring of the case names (tk1 ... tk9, "clock"); all by default.
// "input" instead: the time from an input to the frame that shows it, in
// weaver's window ("input:30" for 30 s a size), "clock-input" in Zembrano's.
// "minute" instead: a minute of weaver's ordinary running in each paced way
// ("minute:30" for 30 s), its processor share and presents a second;
// "clock-minute" the same for Zembrano. A case naming "clock" presents as
// Zembrano does, without shared memory; ./run bench screen without a case
// runs weaver's cases and Zembrano's in a process each.
// ways: some of the letters p (paced), o (paced, every third frame, the older
// way), f (unpaced, as shipped), e (unpaced, every pump); all four by default.

#include <xcb/xcb.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QScrollBar>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/patterned_carpet.h"
#include "carpet/carpet.h"
#include "carpet/memory_window.h"
#include "carpet/qt/weaver_window.h"
#include "host/random.h"
#include "viewer/memory_window.h"
#include "viewer/qt/form2.h"
#include "viewer/qt/presentation.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double CpuSeconds() { return Seconds(CLOCK_PROCESS_CPUTIME_ID); }

// Processor time of another process (the X server): its CPU clock where the
// kernel lends it, else user plus system time from /proc/<pid>/stat (in
// ticks of usually 10 ms, so summed over many images).
double CpuSecondsOf(long pid) {
    if (pid <= 0) return 0.0;
    clockid_t clock{};
    if (clock_getcpuclockid(static_cast<pid_t>(pid), &clock) == 0) {
        timespec t{};
        if (clock_gettime(clock, &t) == 0) return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) return 0.0;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i)
        if (i == 14 || i == 15) ticks += std::stod(field);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Clicks of the middle button sent to a window through the X server by a
// connection of its own, as another client's input would come, one at a time
// at random moments; the press is timed from its sending to its arrival at
// the window. The middle button only switches the pause between images.
class Clicker {
public:
    Clicker() {
        qApp->installEventFilter(&filter_);
        filter_.owner = this;
    }
    ~Clicker() {
        Stop();
        qApp->removeEventFilter(&filter_);
    }

    void Start(unsigned window) {
        latencies_.clear();
        running_ = true;
        thread_ = std::thread([this, window] { Run(window); });
    }
    // The latencies of the clicks that arrived, in seconds.
    std::vector<double> Stop() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
        std::lock_guard<std::mutex> lock(mutex_);
        return latencies_;
    }
    // The processor time of the sending thread in the last Start..Stop, not
    // the program's.
    double OwnCpu() const { return ownCpu_; }

private:
    using Clock = std::chrono::steady_clock;

    struct Filter : QObject {
        Clicker* owner = nullptr;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
                owner->Arrived();
            return false;
        }
    };

    void Arrived() {
        const auto now = Clock::now();
        std::lock_guard<std::mutex> lock(mutex_);
        if (!waiting_) return;  // the same press seen again by another widget
        waiting_ = false;
        latencies_.push_back(std::chrono::duration<double>(now - sent_).count());
    }

    void Run(unsigned window) {
        const double cpu = Seconds(CLOCK_THREAD_CPUTIME_ID);
        RunClicks(window);
        ownCpu_ = Seconds(CLOCK_THREAD_CPUTIME_ID) - cpu;
    }

    void RunClicks(unsigned window) {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            return;
        }
        std::mt19937 rng(12345);
        std::uniform_int_distribution<int> gapMs(15, 45);
        while (running_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(gapMs(rng)));
            if (!running_) break;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                waiting_ = true;
                sent_ = Clock::now();
            }
            Send(c, window, XCB_BUTTON_PRESS);
            Send(c, window, XCB_BUTTON_RELEASE);
            xcb_flush(c);
            // The next click only after this one arrived (or was lost).
            for (int i = 0; i < 2000 && running_; ++i) {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    if (!waiting_) break;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        }
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_ = false;
        xcb_disconnect(c);
    }

    static void Send(xcb_connection_t* c, unsigned window, std::uint8_t type) {
        xcb_button_press_event_t e{};
        e.response_type = type;
        e.detail = 2;  // the middle button
        e.event = window;
        e.root = 0;
        e.child = XCB_NONE;
        e.event_x = e.root_x = 40;
        e.event_y = e.root_y = 40;
        e.same_screen = 1;
        e.state = type == XCB_BUTTON_RELEASE ? XCB_BUTTON_MASK_2 : 0;
        const std::uint32_t mask = type == XCB_BUTTON_PRESS ? XCB_EVENT_MASK_BUTTON_PRESS : XCB_EVENT_MASK_BUTTON_RELEASE;
        xcb_send_event(c, 0, window, mask, reinterpret_cast<const char*>(&e));
    }

    Filter filter_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::mutex mutex_;
    bool waiting_ = false;
    Clock::time_point sent_;
    std::vector<double> latencies_;
    double ownCpu_ = 0;
};

// Inputs sent through the X server by a connection of its own, one every 1.5
// s as a user's would come, each timed from its sending to the first paint
// that shows its effect: a paint over the watched widget's place (the widget
// itself, or what lies under it once it is hidden) after what `state` reads
// off the window has changed since the input arrived. The pages' figure is
// taken the same way: from the input to the frame after the element it changes.
class InputProbe : public QObject {
public:
    // send(connection, window): sends one input; arrived(event): the input
    // as the window receives it; state(): what the input changes.
    InputProbe(QWidget& window, QWidget& watched, std::function<void(xcb_connection_t*, unsigned)> send,
               std::function<bool(QEvent*)> arrived, std::function<QString()> state)
        : window_(window), watched_(watched), send_(std::move(send)), arrived_(std::move(arrived)),
          state_(std::move(state)) {
        qApp->installEventFilter(this);
    }
    ~InputProbe() override {
        Stop();
        qApp->removeEventFilter(this);
    }

    void Start() {
        running_ = true;
        thread_ = std::thread([this, id = static_cast<unsigned>(window_.winId())] { Run(id); });
    }
    void Stop() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
    }
    // Seconds from each input to the paint that showed it; inputs whose effect
    // was not painted before the next was sent are counted apart.
    const std::vector<double>& Latencies() const { return latencies_; }
    int Lost() const { return lost_; }

private:
    using Clock = std::chrono::steady_clock;

    bool eventFilter(QObject* object, QEvent* event) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!waiting_) return false;
        if (!hasArrived_) {
            // Before the window handles it: the state the input changes.
            if (arrived_(event)) {
                hasArrived_ = true;
                before_ = state_();
            }
            return false;
        }
        if (event->type() != QEvent::Paint || !object->isWidgetType()) return false;
        const QRect r = static_cast<QPaintEvent*>(event)->rect();
        const QRect painted(static_cast<QWidget*>(object)->mapToGlobal(r.topLeft()), r.size());
        const QRect place(watched_.mapToGlobal(QPoint(0, 0)), watched_.size());
        if (!painted.intersects(place) || state_() == before_) return false;
        waiting_ = false;
        latencies_.push_back(std::chrono::duration<double>(Clock::now() - sent_).count());
        return false;
    }

    void Run(unsigned window) {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        while (running_ && !xcb_connection_has_error(c)) {
            for (int i = 0; i < 1500 && running_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!running_) break;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (waiting_) ++lost_;
                waiting_ = true;
                hasArrived_ = false;
                sent_ = Clock::now();
            }
            send_(c, window);
            xcb_flush(c);
        }
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_ = false;
        xcb_disconnect(c);
    }

    QWidget& window_;
    QWidget& watched_;
    std::function<void(xcb_connection_t*, unsigned)> send_;
    std::function<bool(QEvent*)> arrived_;
    std::function<QString()> state_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::mutex mutex_;
    bool waiting_ = false, hasArrived_ = false;
    QString before_;
    Clock::time_point sent_;
    std::vector<double> latencies_;
    int lost_ = 0;
};

enum class Mode { Paced, PacedEveryFewFrames, PerFrame, EveryPump };
const char* Name(Mode m) {
    switch (m) {
        case Mode::Paced: return "paced";
        case Mode::PacedEveryFewFrames: return "paced, every third frame";
        case Mode::PerFrame: return "unpaced";
        default: return "unpaced, every pump";
    }
}

struct Figures {
    double seconds = 0, cpu = 0, server = 0;
    long long frames = 0, pumps = 0;
    double painted = 0, handed = 0;
    std::vector<double> clicks;  // seconds
};

void Configure(host::qt::Platform& p, Mode mode, double frameInterval) {
    p.SetPaced(mode == Mode::Paced || mode == Mode::PacedEveryFewFrames);
    // A microsecond's frames: a present at every pump.
    p.SetFrameInterval(mode == Mode::EveryPump ? 1e-6 : frameInterval);
    // The gap presents kept before they came at every frame.
    p.SetMinPresentGap(mode == Mode::PacedEveryFewFrames ? 0.05 : 0.0);
}

// The engine alone takes 5 to 120 ms, and single runs on a shared machine
// scatter by a third: its median is taken over more runs than the windows'.
int EngineRuns(int repeats) { return std::max(9, 3 * repeats); }

double EngineSweep(int sweep) {
    carpet::MemoryWindow window(kWidth, kHeight);
    host::Random random;
    carpet::Carpet engine(window, random);
    engine.Form_Resize();
    bench_support::PreparePatternedCarpet(engine);
    engine.Opts().forcedSweep = sweep;
    const double cpu = CpuSeconds();
    engine.RunSweep();
    return CpuSeconds() - cpu;
}

// With SCREEN_PERF_CONTROL naming the control fifo of a `perf record
// --control fifo:...` started with -D -1, only the measured images are
// profiled.
void PerfControl(const char* command) {
    static const char* fifo = std::getenv("SCREEN_PERF_CONTROL");
    if (!fifo) return;
    std::ofstream(fifo) << command << '\n';
}

// Waits until the display server has handled everything that was sent.
void Settle() {
    QApplication::processEvents();
    QApplication::sync();
}

template <class Run>
// clicker: nullptr for an image without input, whose processor time is the
// one that counts (the clicks cost the program and the X server time of their
// own: some 20 to 60 press and release pairs an image).
Figures Measure(QWidget& window, host::qt::Canvas& canvas, host::qt::Platform& platform, long serverPid, Clicker* clicker,
                Run run) {
    platform.PresentNow();  // what was painted before (a cleared surface) is not this case's
    Settle();
    const long long frames = canvas.Presents(), handed = canvas.PresentedPixels(), pumps = platform.Pumps();
    const auto painted = canvas.Surface().PixelsPainted();
    const double cpu = CpuSeconds(), server = CpuSecondsOf(serverPid);
    QElapsedTimer wall;
    wall.start();
    if (clicker) clicker->Start(static_cast<unsigned>(window.winId()));
    if (!clicker) PerfControl("enable");  // the images without input only
    run();
    platform.PresentNow();
    Settle();
    if (!clicker) PerfControl("disable");
    Figures f;
    f.seconds = static_cast<double>(wall.nsecsElapsed()) * 1e-9;
    if (clicker) f.clicks = clicker->Stop();
    f.cpu = CpuSeconds() - cpu - (clicker ? clicker->OwnCpu() : 0.0);
    f.server = CpuSecondsOf(serverPid) - server;
    f.frames = canvas.Presents() - frames;
    f.pumps = platform.Pumps() - pumps;
    f.painted = static_cast<double>(canvas.Surface().PixelsPainted() - painted);
    f.handed = static_cast<double>(canvas.PresentedPixels() - handed);
    return f;
}

// Each image twice: without input (the processor time that counts), then with
// clicks (their wait, and the processor time with them).
void Header() {
    std::printf(
        "| case | presenting | shown after | CPU, program | CPU, X server | (program + server) / engine | frames | "
        "frames/s | program + server, share of a core | handed / painted | clicks | click wait, median / worst (frames) | "
        "with the clicks: ratio |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
}

void Print(const std::string& name, Mode mode, const Figures& f, const Figures& clicked, double engine,
           double frameInterval) {
    const auto ratio = [engine](const Figures& x) { return engine > 0 ? (x.cpu + x.server) / engine : 0.0; };
    const std::vector<double>& clicks = clicked.clicks;
    const double worst = clicks.empty() ? 0.0 : *std::max_element(clicks.begin(), clicks.end());
    std::printf("| %s | %s | %.2f s | %.1f ms | %.1f ms | %.2f | %lld | %.0f | %.1f %% | %.2f | %zu | %.2f / %.2f | %.2f |\n",
                name.c_str(), Name(mode), f.seconds, f.cpu * 1e3, f.server * 1e3, ratio(f), f.frames,
                static_cast<double>(f.frames) / f.seconds, 100 * (f.cpu + f.server) / f.seconds,
                f.painted > 0 ? f.handed / f.painted : 0.0, clicks.size(),
                Median(clicks) / frameInterval, worst / frameInterval, ratio(clicked));
    std::fflush(stdout);
}

std::vector<Mode> modes = {Mode::Paced, Mode::PacedEveryFewFrames, Mode::PerFrame, Mode::EveryPump};

bool Wanted(const std::string& name, const std::string& filter) {
    return filter.empty() || name.find(filter) != std::string::npos;
}

void Sweeps(long serverPid, int repeats, const std::string& filter, Clicker& clicker) {
    carpet::qt::WeaverWindow w;
    w.move(0, 0);
    w.resize(kWidth, kHeight);
    w.show();
    w.Text1().hide();
    Settle();
    const double frameInterval = w.Platform().FrameInterval();
    std::printf("weaver: client area %d x %d, frame interval %.1f ms\n\n", w.ClientWidth(), w.ClientHeight(),
                frameInterval * 1e3);
    Header();
    for (int sweep = 1; sweep <= 9; ++sweep) {
        const std::string name = "tk" + std::to_string(sweep);
        if (!Wanted(name, filter)) continue;
        std::vector<double> engine;
        for (int i = 0; i < EngineRuns(repeats); ++i) engine.push_back(EngineSweep(sweep));
        std::printf("| %s | engine alone | | %.1f ms | | | | | | | | | |\n", name.c_str(), Median(engine) * 1e3);
        for (Mode mode : modes) {
            Configure(w.Platform(), mode, frameInterval);
            for (int i = 0; i < repeats; ++i) {
                Figures f[2];
                for (int clicked = 0; clicked < 2; ++clicked) {
                    w.Surface().ClearSurface();
                    bench_support::PreparePatternedCarpet(w.Engine());
                    w.Engine().Opts().forcedSweep = sweep;
                    f[clicked] = Measure(w, w.Canvas(), w.Platform(), serverPid, clicked ? &clicker : nullptr,
                                         [&] { w.Engine().RunSweep(); });
                }
                Print(name, mode, f[0], f[1], Median(engine), frameInterval);
            }
        }
    }
    Configure(w.Platform(), Mode::Paced, frameInterval);
}

// A light-clock frame and run at the start-up settings; the window at its
// opening size, or resized to fill the screen.
void Runs(long serverPid, int repeats, bool fullScreen, Clicker& clicker) {
    viewer::qt::Form2 form;
    form.Timer1().SetInterval(1 << 30);  // frames by hand
    form.move(0, 0);
    if (fullScreen) form.resize(kWidth, kHeight);
    form.show();
    Settle();
    const int w = form.Canvas().Surface().Width(), h = form.Canvas().Surface().Height();
    const double frameInterval = form.Platform().FrameInterval();
    std::printf("\nZembrano: light clock, start-up settings, window %d x %d, canvas %d x %d\n\n", form.width(),
                form.height(), w, h);
    Header();
    std::vector<double> engine;
    for (int i = 0; i < EngineRuns(repeats); ++i) {
        viewer::MemoryWindow twin(w, h);
        viewer::Viewer eng(twin);
        twin.Attach(eng);
        twin.Start();
        const double cpu = CpuSeconds();
        twin.Tick();
        engine.push_back(CpuSeconds() - cpu);
    }
    std::printf("| frame and run | engine alone | | %.1f ms | | | | | | | | | |\n", Median(engine) * 1e3);
    for (Mode mode : modes) {
        Configure(form.Platform(), mode, frameInterval);
        for (int i = 0; i < repeats; ++i) {
            Figures f[2];
            for (int clicked = 0; clicked < 2; ++clicked)
                f[clicked] = Measure(form, form.Canvas(), form.Platform(), serverPid, clicked ? &clicker : nullptr,
                                      [&] { form.Timer().Fire(); });
            Print("frame and run", mode, f[0], f[1], Median(engine), frameInterval);
        }
    }
}

// A stretch of a program's own running, as a user sees it: weaver's image
// cycle at 1920 x 1080 (random images, the pause between them included), or
// Zembrano's light clocks at its opening size, for `seconds` in each way of
// presenting. Per way: the processor share of program and X server, and the
// presents a second while something moves (presents less than 50 ms apart
// make a stretch of motion; its presents after the first over its length).
struct Stretch {
    double seconds = 0, cpu = 0, server = 0;
    long long presents = 0;
    double moving = 0;
    long long movingPresents = 0;
};

template <class Start, class Stop>
Stretch RunStretch(host::qt::Platform& platform, long serverPid, double seconds, Start start, Stop stop) {
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(seconds * 100));
    QElapsedTimer clock;
    clock.start();
    const std::function<void()> before = platform.BeforePresent();
    platform.SetBeforePresent([&, before] {
        times.push_back(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
        if (before) before();
    });
    Stretch s;
    double cpu0 = 0, server0 = 0, wall0 = 0;
    std::size_t first = 0;
    bool done = false;
    start();
    // A few seconds to settle, then the measured stretch; both ends are taken
    // inside the program's own loops, wherever they are.
    QTimer::singleShot(3000, [&] {
        cpu0 = CpuSeconds();
        server0 = CpuSecondsOf(serverPid);
        wall0 = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
        first = times.size();
    });
    QTimer::singleShot(3000 + static_cast<int>(seconds * 1000), [&] {
        s.cpu = CpuSeconds() - cpu0;
        s.server = CpuSecondsOf(serverPid) - server0;
        s.seconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9 - wall0;
        s.presents = static_cast<long long>(times.size() - first);
        for (std::size_t i = first + 1; i < times.size(); ++i)
            if (times[i] - times[i - 1] < 0.05) {
                s.moving += times[i] - times[i - 1];
                ++s.movingPresents;
            }
        done = true;
        stop();
    });
    while (!done) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    platform.SetBeforePresent(before);
    return s;
}

void PrintStretch(const char* name, Mode mode, const Stretch& s) {
    std::printf("| %s | %s | %.0f s | %.2f %% | %.2f %% | **%.2f %%** | %.0f | %.1f |\n", name, Name(mode), s.seconds,
                100 * s.cpu / s.seconds, 100 * s.server / s.seconds, 100 * (s.cpu + s.server) / s.seconds,
                s.moving > 0 ? static_cast<double>(s.movingPresents) / s.moving : 0.0,
                static_cast<double>(s.presents) / s.seconds);
    std::fflush(stdout);
}

void Stretches(long serverPid, double seconds, bool zembrano) {
    std::printf("\nStretches of ordinary running, %.0f s each (load %s)\n\n", seconds, LoadAverage().c_str());
    std::printf("| program | presenting | measured | program | X server | together, share of a core | "
                "presents/s while moving | presents/s overall |\n|---|---|---|---|---|---|---|---|\n");
    for (Mode mode : modes) {
        if (zembrano || (mode != Mode::Paced && mode != Mode::PacedEveryFewFrames)) continue;
        carpet::qt::WeaverWindow w;
        w.move(0, 0);
        w.resize(kWidth, kHeight);
        w.show();
        Settle();
        Configure(w.Platform(), mode, w.Platform().FrameInterval());
        const Stretch s = RunStretch(
            w.Platform(), serverPid, seconds,
            [&] {
                // The right button: the info text goes, the images start.
                QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 40), QPointF(40, 40), Qt::RightButton,
                                  Qt::RightButton, Qt::NoModifier);
                QApplication::sendEvent(&w, &press);
            },
            [&] { w.Timer().SetEnabled(false); });
        PrintStretch("weaver, 1920 x 1080", mode, s);
    }
    for (Mode mode : modes) {
        if (!zembrano || (mode != Mode::Paced && mode != Mode::PacedEveryFewFrames)) continue;
        viewer::qt::Form2 form;
        form.move(0, 0);
        form.show();
        Settle();
        Configure(form.Platform(), mode, form.Platform().FrameInterval());
        const Stretch s = RunStretch(form.Platform(), serverPid, seconds, [] {},
                                     [&] { form.Timer().SetEnabled(false); });
        PrintStretch("Zembrano, opening size", mode, s);
    }
}

// Sends a press and release of a mouse button at (40, 40), or of a key.
void SendButton(xcb_connection_t* c, unsigned window, std::uint8_t button) {
    for (const std::uint8_t type : {std::uint8_t{XCB_BUTTON_PRESS}, std::uint8_t{XCB_BUTTON_RELEASE}}) {
        xcb_button_press_event_t e{};
        e.response_type = type;
        e.detail = button;
        e.event = window;
        e.child = XCB_NONE;
        e.event_x = e.root_x = 40;
        e.event_y = e.root_y = 40;
        e.same_screen = 1;
        const std::uint32_t mask = type == XCB_BUTTON_PRESS ? XCB_EVENT_MASK_BUTTON_PRESS : XCB_EVENT_MASK_BUTTON_RELEASE;
        xcb_send_event(c, 0, window, mask, reinterpret_cast<const char*>(&e));
    }
}

void SendKey(xcb_connection_t* c, unsigned window, xcb_keycode_t key) {
    for (const std::uint8_t type : {std::uint8_t{XCB_KEY_PRESS}, std::uint8_t{XCB_KEY_RELEASE}}) {
        xcb_key_press_event_t e{};
        e.response_type = type;
        e.detail = key;
        e.root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        e.event = window;
        e.child = XCB_NONE;
        e.same_screen = 1;
        const std::uint32_t mask = type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE;
        xcb_send_event(c, 0, window, mask, reinterpret_cast<const char*>(&e));
    }
}

// The key that types `symbol` in the server's keyboard map, or 0.
xcb_keycode_t KeyOf(xcb_connection_t* c, xcb_keysym_t symbol) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr);
    if (!map) return 0;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(map);
    const int n = xcb_get_keyboard_mapping_keysyms_length(map);
    xcb_keycode_t key = 0;
    for (int i = 0; i < n && map->keysyms_per_keycode > 0; ++i)
        if (symbols[i] == symbol) {
            key = static_cast<xcb_keycode_t>(setup->min_keycode + i / map->keysyms_per_keycode);
            break;
        }
    std::free(map);
    return key;
}

// Runs the event loop for `seconds` with the probe sending, after 3 s for the
// program to settle; prints a row.
void ProbeFor(InputProbe& probe, double seconds, const char* name, int width, int height) {
    bool done = false;
    QTimer::singleShot(3000, [&] { probe.Start(); });
    QTimer::singleShot(3000 + static_cast<int>(seconds * 1000), [&] { done = true; });
    while (!done) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    probe.Stop();
    std::vector<double> l = probe.Latencies();
    std::sort(l.begin(), l.end());
    std::printf("| %s | %dx%d | %zu | %.0f | %.0f | %d |\n", name, width, height, l.size(),
                l.empty() ? 0.0 : l[l.size() / 2] * 1e3, l.empty() ? 0.0 : l.back() * 1e3, probe.Lost());
    std::fflush(stdout);
}

// The time from an input to the frame that shows it, in the windows as the
// pages' figures take it: weaver running images, its right button (images
// stop and the info text shows, or the reverse); Zembrano at speed 12 with the
// Lorentz diagram and tracing, the arrow keys on the speed scroll bar (its
// caption shows the new v/c).
void Inputs(double seconds, bool zembrano) {
    std::printf("\nInput to frame in the windows, %.0f s each, an input every 1.5 s (load %s)\n\n", seconds,
                LoadAverage().c_str());
    std::printf("| window | size | inputs shown | median (ms) | worst (ms) | not shown within 1.5 s |\n"
                "|---|---|---|---|---|---|\n");
    for (const auto& [width, height] : {std::pair{1366, 768}, std::pair{kWidth, kHeight}}) {
        if (!zembrano) {
            carpet::qt::WeaverWindow w;
            w.move(0, 0);
            w.resize(width, height);
            w.show();
            Settle();
            // The right button: the info text goes, the images start.
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 40), QPointF(40, 40), Qt::RightButton,
                              Qt::RightButton, Qt::NoModifier);
            QApplication::sendEvent(&w, &press);
            InputProbe probe(
                w, w.Text1(), [](xcb_connection_t* c, unsigned window) { SendButton(c, window, 3); },
                [](QEvent* e) {
                    return e->type() == QEvent::MouseButtonPress &&
                           static_cast<QMouseEvent*>(e)->button() == Qt::RightButton;
                },
                [&] { return QString(w.Text1().isVisible() ? "shown" : "hidden"); });
            ProbeFor(probe, seconds, "weaver", width, height);
            w.Timer().SetEnabled(false);
            continue;
        }
        viewer::qt::Form2 form;
        form.move(0, 0);
        form.resize(width, height);
        form.show();
        Settle();
        auto* speed = form.findChild<QScrollBar*>(QStringLiteral("HScroll1"));
        auto* caption = form.findChild<QLabel*>(QStringLiteral("Label1"));
        if (!speed || !caption) {
            std::printf("| Zembrano | %dx%d | the speed scroll bar or its caption is missing | | | |\n", width, height);
            return;
        }
        speed->setValue(12);
        for (const char* check : {"Check3", "Check4"})
            if (auto* box = form.findChild<QCheckBox*>(QString::fromLatin1(check))) box->click();
        form.activateWindow();
        speed->setFocus();
        Settle();
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        const xcb_keycode_t right = KeyOf(c, 0xff53), left = KeyOf(c, 0xff51);
        xcb_disconnect(c);
        int sent = 0;
        InputProbe probe(
            form, *caption,
            [&](xcb_connection_t* con, unsigned window) { SendKey(con, window, sent++ % 2 ? left : right); },
            [](QEvent* e) {
                if (e->type() != QEvent::KeyPress) return false;
                const int key = static_cast<QKeyEvent*>(e)->key();
                return key == Qt::Key_Right || key == Qt::Key_Left;
            },
            [&] { return caption->text(); });
        ProbeFor(probe, seconds, "Zembrano", width, height);
        form.Timer().SetEnabled(false);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string filter = argc > 2 ? argv[2] : "";
    // Zembrano's cases alone present as Zembrano does, without shared memory
    // (set before the application exists, so for the whole process).
    const bool zembranoOnly = filter.find("clock") != std::string::npos;
    if (zembranoOnly) viewer::qt::PresentWithoutSharedMemory();
    QApplication app(argc, argv);
    const long serverPid = std::getenv("SERVER_PID") ? std::atol(std::getenv("SERVER_PID")) : 0;
    if (argc > 3) {
        const std::string ways = argv[3];
        modes.clear();
        if (ways.find('p') != std::string::npos) modes.push_back(Mode::Paced);
        if (ways.find('o') != std::string::npos) modes.push_back(Mode::PacedEveryFewFrames);
        if (ways.find('f') != std::string::npos) modes.push_back(Mode::PerFrame);
        if (ways.find('e') != std::string::npos) modes.push_back(Mode::EveryPump);
    }
    std::printf("load average at the start: %s\n\n", LoadAverage().c_str());
    // "minute" (or "minute:SECONDS"): stretches of weaver's ordinary running
    // only; "clock-minute[:SECONDS]" the same of Zembrano's.
    const auto minute = filter.find("minute");
    if (minute != std::string::npos) {
        const std::string rest = filter.substr(minute + 6);
        const double seconds = rest.size() > 1 ? std::atof(rest.c_str() + 1) : 60.0;
        Stretches(serverPid, seconds > 0 ? seconds : 60.0, zembranoOnly);
        std::printf("\nload average at the end: %s\n", LoadAverage().c_str());
        return 0;
    }
    // "input" (or "input:SECONDS"): weaver's input to frame; "clock-input" Zembrano's.
    const auto input = filter.find("input");
    if (input != std::string::npos) {
        const std::string rest = filter.substr(input + 5);
        const double seconds = rest.size() > 1 ? std::atof(rest.c_str() + 1) : 60.0;
        Inputs(seconds > 0 ? seconds : 60.0, zembranoOnly);
        std::printf("\nload average at the end: %s\n", LoadAverage().c_str());
        return 0;
    }
    Clicker clicker;
    Sweeps(serverPid, repeats, filter, clicker);
    if (Wanted("clock", filter)) {
        Runs(serverPid, repeats, false, clicker);
        Runs(serverPid, repeats, true, clicker);
    }
    std::printf("\nload average at the end: %s\n", LoadAverage().c_str());
    return 0;
}
