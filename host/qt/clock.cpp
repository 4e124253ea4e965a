#include "host/qt/clock.h"

#include <cmath>

namespace host::qt {

SteadyClock::SteadyClock() {
    elapsed_.start();
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wake_, &QTimer::timeout, &loop_, &QEventLoop::quit);
}

double SteadyClock::Now() { return static_cast<double>(elapsed_.nsecsElapsed()) * 1e-9; }

void SteadyClock::RunEventsUntil(double until) {
    // Timers count whole milliseconds: wake at the next one after until; the
    // pace takes the difference off the next wait.
    const auto ms = static_cast<int>(std::ceil((until - Now()) * 1000.0));
    if (ms <= 0) return;
    wake_.start(ms);
    loop_.exec();
    wake_.stop();
}

void SteadyClock::Interrupt() {
    if (loop_.isRunning()) loop_.quit();
}

}  // namespace host::qt
