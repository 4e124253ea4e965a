#pragma once
// A clock for the pump that moves only when the pump waits: a wait runs the
// pending events and then jumps to its end. Tests see the pace in this clock's
// seconds and never sleep.

#include <QCoreApplication>
#include <functional>
#include <vector>

#include "host/qt/clock.h"

namespace testing_qt {

class ManualClock final : public host::qt::Clock {
public:
    double Now() override { return now_; }
    void RunEventsUntil(double until) override {
        waits.push_back(until - now_);
        if (onWait) onWait();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (until > now_) now_ = until;
    }
    void Advance(double seconds) { now_ += seconds; }

    std::vector<double> waits;  // the length of every wait asked for
    std::function<void()> onWait;  // runs at the start of every wait

private:
    double now_ = 1000.0;
};

}  // namespace testing_qt
