#include "host/qt/platform.h"

#include <QApplication>
#include <QScreen>

#include "host/qt/canvas.h"
#include "host/qt/event_loop.h"

namespace host::qt {

namespace {
// Beeps closer together than this are counted but not sounded.
constexpr qint64 kBeepGapMs = 150;
// A pump ahead of the pace by less than this does not wait: a timer cannot
// wake it so precisely. The pace carries the difference to the next pump.
constexpr double kMinWait = 2e-3;

Clock* defaultClock = nullptr;

// Frames of a screen whose rate Qt does not know come at 60 per second.
double FrameIntervalOf(const QWidget& widget) {
    const QScreen* screen = widget.screen();
    const double rate = screen ? screen->refreshRate() : 0.0;
    return 1.0 / (rate >= 20.0 && rate <= 500.0 ? rate : 60.0);
}
}  // namespace

void Platform::SetDefaultClock(Clock* clock) noexcept { defaultClock = clock; }

Platform::Platform(Canvas& canvas)
    : canvas_(canvas), clock_(defaultClock ? defaultClock : &steady_), frameInterval_(FrameIntervalOf(canvas)) {
    canvas_.SetFillAnswer([this] { return AnswerFill(); });
}

void Platform::SetClock(Clock* clock) { clock_ = clock ? clock : &steady_; }

void Platform::PresentFrame(double now) {
    if (beforePresent_) beforePresent_();
    canvas_.Present();
    // Presents lie on a grid of whole display frames: one present per cell.
    nextPresent_ = (PresentCell(now) + 1.0) * PresentInterval();
}

void Platform::PresentNow() {
    if (!ended_) PresentFrame(clock_->Now());
}

// One sleep: what was painted before the wait is the work the ideal host
// finishes at its end, so it is shown then. Work within one display frame
// goes on without a wait (it is shown at the same frame either way), so the
// pump sleeps once a frame, and that one wake both lets the pace's work
// through and presents.
void Platform::WaitUntil(double until) {
    ++waits_;
    while (!ended_ && clock_->Now() < until) clock_->RunEventsUntil(until);
    const double now = clock_->Now();
    if (!ended_ && canvas_.Surface().HasPainted() && PresentDue(now)) PresentFrame(now);
}

void Platform::PumpEvents() {
    // What happened while the window was only answering comes first.
    RunHeld();
    Answered();
    if (!ended_) {
        ++pumps_;
        const double now = clock_->Now();
        if (canvas_.Surface().HasPainted() && PresentDue(now)) PresentFrame(now);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const std::uint64_t painted = pace_.Painted(canvas_.Surface().PixelsPainted());
        if (paced_ && !ended_) {
            const double due = pace_.Due(now, painted);
            const double at = clock_->Now();
            if (due - at >= kMinWait && PresentCell(due) > PresentCell(at)) WaitUntil(due);
        }
    }
    if (ended_) throw ProgramEnded{};
}

void Platform::RunHeld() {
    held_.Run([this] { return ended_; });
}

void Platform::KeepAnswering() {
    if (Answer()) throw ProgramEnded{};
}

bool Platform::Answer() { return AnswerEvents(false); }

bool Platform::AnswerEvents(bool nested) {
    if (ended_) return true;
    if (answering_ && !nested) return false;  // a long step inside an answer's own events
    if (!sinceAnswer_.isValid()) Answered();
    if (sinceAnswer_.elapsed() < answerIntervalMs_) return false;
    const bool outer = answering_;
    answering_ = true;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    answering_ = outer;
    Answered();
    return ended_;
}

void Platform::HandleAfter(std::size_t mark, std::function<void()> handler) {
    if (ended_) return;
    if (held_.Mark() <= mark) {
        Handle(std::move(handler));
        return;
    }
    held_.KeepAt(mark, std::move(handler));
    if (mark == 0 && !answering_) RunHeld();
}

void Platform::Handle(std::function<void()> handler) {
    if (ended_) return;
    // Once one is kept, those after it wait too, so that the order holds.
    if (answering_ || !held_.Empty())
        held_.Keep(std::move(handler));
    else
        handler();
}

void Platform::Beep() {
    ++beepsRequested_;
    if (sinceBeep_.isValid() && sinceBeep_.elapsed() < kBeepGapMs) return;
    sinceBeep_.start();
    ++beepsSounded_;
    QApplication::beep();
}

void Platform::EndProgram() {
    if (ended_) return;
    ended_ = true;
    clock_->Interrupt();
    if (onEnd_)
        onEnd_();
    else
        // Straight out of the loop: quit() would first ask every window to
        // close (a screen saver's daemon window among them), and a window
        // still visible would keep the program running.
        LeaveEventLoop(canvas_, [] { QCoreApplication::exit(0); });
}

}  // namespace host::qt
