#pragma once
// The Qt host's platform (on a page: host/web/platform.h, the same name):
//   Platform   the pump, the held events (host/held_events.h), the presents
//              once per display frame at the pace of an ideal host
//              (host/pace.h), the answers during long work, the beep and the
//              end of the program, shared by both programs' windows

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "host/held_events.h"
#include "host/host.h"
#include "host/pace.h"
#include "host/qt/clock.h"

namespace host::qt {

class Canvas;

// Pump, beep and the end of the program, shared by both programs' windows.
class Platform {
public:
    explicit Platform(Canvas& canvas);

    // Presents the painted region when a display frame has begun since the
    // last present, runs every pending event, and when the pace's work reaches
    // into a later frame, waits in the event loop until it is done and
    // presents then (one wake per frame); throws host::ProgramEnded when an
    // event ended the program.
    void PumpEvents();
    // Presents whatever is painted now, whole: at the end of a timer tick, so
    // a finished sweep or run is shown before the pause after it.
    void PresentNow();
    // Pacing is on unless switched off; frames are gathered either way.
    void SetPaced(bool paced) noexcept { paced_ = paced; }
    bool Paced() const noexcept { return paced_; }
    // nullptr: the monotonic clock. The clock must outlive the platform.
    void SetClock(Clock* clock);
    // Seconds between display frames: from the refresh rate of the canvas's
    // screen where Qt knows it, else 60 Hz. (QWindow::requestUpdate is no
    // frame clock on X11: there it is a 5 ms timer.) Zero,
    // negative or not a number: a frame at every pump (the frame grid needs a
    // positive cell).
    double FrameInterval() const noexcept { return frameInterval_; }
    void SetFrameInterval(double seconds) noexcept {
        frameInterval_ = seconds > kMinFrameInterval ? seconds : kMinFrameInterval;
    }
    // Presents lie on a grid of display frames, one at most per cell. A gap
    // (seconds) makes each cell the fewest whole frames that span it: the way
    // presents were spaced before they came at every frame, kept so that the
    // on-screen benchmark can set the two side by side. Zero: every frame.
    void SetMinPresentGap(double seconds) noexcept { minPresentGap_ = seconds > 0 ? seconds : 0.0; }
    // Seconds between presents: a whole number of display frames.
    double PresentInterval() const noexcept {
        const double frames = std::max(1.0, std::ceil(minPresentGap_ / frameInterval_ - 1e-6));
        return frames * frameInterval_;
    }
    // Runs before every present: for widgets that show the state of a running
    // loop, which need not change more often than the screen.
    void SetBeforePresent(std::function<void()> update) { beforePresent_ = std::move(update); }
    const std::function<void()>& BeforePresent() const noexcept { return beforePresent_; }
    long long Pumps() const noexcept { return pumps_; }
    long long Waits() const noexcept { return waits_; }
    // Every platform made after this call uses this clock (nullptr: the
    // monotonic one); for test programs that run whole windows.
    static void SetDefaultClock(Clock* clock) noexcept;

    // During a long computation: at most once per answer interval, runs the
    // pending events with every engine handler but the close held back (see
    // Hold), so the window repaints and can be closed. Throws
    // host::ProgramEnded when the program was ended.
    void KeepAnswering();
    // The same without the throw, for long work inside an event's handler,
    // which must return into Qt: true when the program has ended.
    bool Answer();
    // The canvas's fill of a new size answers this way, also outside a tick
    // and inside an answer's own events (a resize that came while the cells
    // answered), so that a close is heard there too.
    bool AnswerFill() { return AnswerEvents(true); }
    // A window event whose handler follows a new size of the canvas: Mark()
    // before the size is synced, HandleAfter() with the handler after it. The
    // handler keeps its place before what came during the fill's answers,
    // which then runs after it (at once, unless Handle would have kept it).
    std::size_t Mark() const noexcept { return held_.Mark(); }
    void HandleAfter(std::size_t mark, std::function<void()> handler);
    // How a window's event handler calls into its engine: at once, or while
    // answering (and after, until they ran) kept for the next pump or
    // RunHeld, in order; never once the program has ended.
    void Handle(std::function<void()> handler);
    // Runs the handlers kept while answering, in the order they came.
    void RunHeld();
    // A frame by default; tests set 0 to answer at every call.
    void SetAnswerInterval(int ms) { answerIntervalMs_ = ms; }
    bool Answering() const noexcept { return answering_; }
    // The event loop has just run (a tick starts): the next answer is due a
    // whole interval later.
    void Answered() { sinceAnswer_.start(); }
    // Coalesced: a burst of thousands of beeps sounds a few times at most.
    void Beep();
    // Ends the program: no further event reaches the engine, the event loop
    // quits, and a running loop is unwound at its next pump.
    void EndProgram();
    bool Ended() const noexcept { return ended_; }
    long long BeepsRequested() const noexcept { return beepsRequested_; }
    long long BeepsSounded() const noexcept { return beepsSounded_; }
    // Called once when the program ends (tests observe it; the default quits
    // the application's event loop, see LeaveEventLoop).
    void SetOnEnd(std::function<void()> onEnd) { onEnd_ = std::move(onEnd); }

private:
    bool AnswerEvents(bool nested);
    bool PresentDue(double now) const noexcept { return now >= nextPresent_; }
    // The cell of the present grid that holds time t (a time on a cell's
    // edge, give or take rounding, starts that cell).
    double PresentCell(double t) const noexcept { return std::floor(t / PresentInterval() + 1e-6); }
    void PresentFrame(double now);
    // Runs events until the clock reaches until, then presents if a present
    // is due.
    void WaitUntil(double until);

    Canvas& canvas_;
    SteadyClock steady_;
    Clock* clock_;
    PumpPace pace_;
    bool paced_ = true;
    static constexpr double kMinFrameInterval = 1e-9;
    double frameInterval_;
    double minPresentGap_ = 0;
    double nextPresent_ = 0;
    long long pumps_ = 0;
    long long waits_ = 0;
    bool ended_ = false;
    long long beepsRequested_ = 0;
    long long beepsSounded_ = 0;
    QElapsedTimer sinceBeep_;
    std::function<void()> onEnd_;
    std::function<void()> beforePresent_;
    QElapsedTimer sinceAnswer_;
    int answerIntervalMs_ = 16;
    bool answering_ = false;
    HeldEvents held_;
};

}  // namespace host::qt
