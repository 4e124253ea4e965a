#pragma once
// The Qt side of the drawing host. The canvas widget's backing image is the
// raster itself, so drawings survive repaints and covering windows; one raster
// pixel is one device pixel at every scale factor, which keeps pictures crisp.
// What is painted reaches the screen once per display frame while something
// moves, and the pump lets work through at the pace of an ideal host
// (host/pace.h), waking once per frame to do both.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "host/held_events.h"
#include "host/host.h"
#include "host/pace.h"

namespace host::qt {

class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);

    Raster& Surface() noexcept { return raster_; }
    // Size of the raster in device pixels.
    int DeviceWidth() const noexcept { return raster_.Width(); }
    int DeviceHeight() const noexcept { return raster_.Height(); }
    // Hands the region painted since the last call to Qt, which paints it at
    // its next update; false when nothing was painted.
    bool Present();
    // Brings the raster to the widget's current size in device pixels; true
    // when the size changed (the raster is then cleared). When memory for
    // that size runs short, the raster takes the largest size of the same
    // shape it can hold, shown at the top-left corner with the rest of the
    // widget in the background colour; the next new size tries again.
    bool SyncSize();
    // Called between the bands of a new size's fill (Raster::ResizeWithin).
    void SetFillAnswer(std::function<bool()> answer) { fillAnswer_ = std::move(answer); }
    // A paint to the screen larger than the raster's AnswerPixels() is done in
    // bands of an eighth of that for up to this long, and the rest at the
    // next turns of the event loop, which hears a close in between (writing
    // a new backing store of that size is slow). Tests set 0: one band a turn.
    void SetPaintSliceMs(int ms) noexcept { paintSliceMs_ = ms; }
    // Bands painted so far, and paints that left a part for a later turn.
    long long PaintBands() const noexcept { return paintBands_; }
    long long PaintsSplit() const noexcept { return paintsSplit_; }
    // Memory for what goes with the raster ran short: about half the pixels.
    bool ShrinkRaster() { return raster_.Shrink(); }
    // The raster is smaller than the widget because memory ran short.
    bool Reduced() const noexcept { return raster_.Width() != asked_.width() || raster_.Height() != asked_.height(); }

    // What the presents handed to Qt so far: their count, the device pixels
    // they covered, and the last one's region in logical pixels.
    long long Presents() const noexcept { return presents_; }
    long long PresentedPixels() const noexcept { return presentedPixels_; }
    const QRegion& LastPresented() const noexcept { return lastPresented_; }

    // The logical region whose device pixels cover the given device pixels
    // at this device pixel ratio.
    static QRegion LogicalRegion(const std::vector<PixelRect>& deviceRects, qreal dpr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Painted to the backing store on the screen, not rendered into an image.
    bool OnScreen() const;
    void PaintBand(QPainter& painter, const QRegion& band, qreal dpr);
    bool CopyRows(QPainter& painter, const QRegion& band);

    Raster raster_;
    std::function<bool()> fillAnswer_;
    int paintSliceMs_ = 8;
    long long paintBands_ = 0;
    long long paintsSplit_ = 0;
    QSize asked_{-1, -1};  // device pixels of the last size synced to
    std::vector<PixelRect> painted_;
    QRegion lastPresented_;
    long long presents_ = 0;
    long long presentedPixels_ = 0;
};

// Time for the pump, in seconds, and waiting in the event loop. Injected by
// tests, so that no test sleeps.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() = 0;
    // Runs events until Now() reaches until, or until Interrupt().
    virtual void RunEventsUntil(double until) = 0;
    virtual void Interrupt() {}
};

// The monotonic clock, waiting in a nested event loop woken by a timer.
class SteadyClock final : public Clock {
public:
    SteadyClock();
    double Now() override;
    void RunEventsUntil(double until) override;
    void Interrupt() override;

private:
    QElapsedTimer elapsed_;
    QEventLoop loop_;
    QTimer wake_;
};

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

// A timer whose tick handler is never re-entered: a tick that falls due while
// the handler runs (its loops pump events) is dropped. A tick handler that
// ends the program is unwound here, never into Qt.
class GuardedTimer : public QObject, public host::Timer {
    Q_OBJECT
public:
    GuardedTimer(Platform& platform, std::function<void()> onTick, QObject* parent = nullptr);

    void SetEnabled(bool enabled) override;
    bool Enabled() const override { return enabled_; }
    void SetInterval(int ms) override;
    int Interval() const override { return interval_; }
    bool Running() const noexcept { return inTick_; }
    // Runs one tick now, as the timer would (also used by tests).
    void Fire();

private:
    void Restart();

    Platform& platform_;
    std::function<void()> onTick_;
    QTimer timer_;
    bool enabled_ = false;
    int interval_ = 1;
    bool inTick_ = false;
};

// Runs leave (QCoreApplication::exit) at once inside the application's event
// loop, or as soon as that loop runs when it has not started yet (unless the
// context is gone by then): before exec() exit does nothing, and a close or a
// quit signal can come while the first fill of a large window answers inside
// show().
void LeaveEventLoop(QObject& context, std::function<void()> leave);

// Twips per device-independent pixel of a widget's screen.
double TwipsPerPixel(const QWidget& widget);

}  // namespace host::qt
