#include "host/qt/guarded_timer.h"

#include "host/qt/platform.h"

namespace host::qt {

GuardedTimer::GuardedTimer(Platform& platform, std::function<void()> onTick, QObject* parent)
    : QObject(parent), platform_(platform), onTick_(std::move(onTick)) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &GuardedTimer::Fire);
}

void GuardedTimer::Restart() {
    if (Enabled() && !platform_.Ended())
        timer_.start(Interval());
    else
        timer_.stop();
}

void GuardedTimer::Fire() {
    // A tick due while a fill answers outside a tick is dropped too: the
    // engine must not draw on a surface being filled.
    if (inTick_ || !Enabled() || platform_.Ended() || platform_.Answering()) return;
    inTick_ = true;
    platform_.Answered();
    try {
        onTick_();
    } catch (const ProgramEnded&) {
        // The program was ended inside the tick: its loops are unwound, and
        // the event loop is already told to quit.
    }
    inTick_ = false;
    // A sweep or a run ends inside its tick: show it whole before the pause.
    platform_.PresentNow();
}

}  // namespace host::qt
