#pragma once
// The Qt host's clock (on a page: host/web/clock.h):
//   Clock         the pump's time and its wait in the event loop, injected by tests
//   SteadyClock   the monotonic clock, waiting in a nested event loop

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace host::qt {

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

}  // namespace host::qt
