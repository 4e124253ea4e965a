#pragma once
// The Qt side of the drawing host. The canvas widget's backing image is the
// raster itself, so drawings survive repaints and covering windows; one raster
// pixel is one device pixel, which keeps pictures crisp on high-density screens.

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "host/host.h"

namespace host::qt {

class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);

    Raster& Surface() noexcept { return raster_; }
    // Size of the raster in device pixels.
    int DeviceWidth() const noexcept { return raster_.Width(); }
    int DeviceHeight() const noexcept { return raster_.Height(); }
    // Repaints exactly the region painted since the last call.
    void Present();
    // Brings the raster to the widget's current size in device pixels; true
    // when the size changed (the raster is then cleared).
    bool SyncSize();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Raster raster_;
};

// Pump, beep and the end of the program, shared by both programs' windows.
class Platform {
public:
    explicit Platform(Canvas& canvas) : canvas_(canvas) {}

    // Presents the painted region, runs the handlers held back while
    // answering (in their order), then every pending event, and throws
    // host::ProgramEnded when one of them ended the program.
    void PumpEvents();
    // During a long computation: at most once per answer interval, runs the
    // pending events with every engine handler but the close held back (see
    // Hold), so the window repaints and can be closed. Throws
    // host::ProgramEnded when the program was ended.
    void KeepAnswering();
    // How a window's event handler calls into its engine: at once, or while
    // answering kept for the next pump; never once the program has ended.
    void Handle(std::function<void()> handler);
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
    // the application's event loop).
    void SetOnEnd(std::function<void()> onEnd) { onEnd_ = std::move(onEnd); }

private:
    Canvas& canvas_;
    bool ended_ = false;
    long long beepsRequested_ = 0;
    long long beepsSounded_ = 0;
    QElapsedTimer sinceBeep_;
    std::function<void()> onEnd_;
    QElapsedTimer sinceAnswer_;
    int answerIntervalMs_ = 16;
    bool answering_ = false;
    std::vector<std::function<void()>> held_;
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

// Twips per device-independent pixel of a widget's screen.
double TwipsPerPixel(const QWidget& widget);

}  // namespace host::qt
