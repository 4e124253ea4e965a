#pragma once
// The browser host's timer (in the window: host/qt/guarded_timer.h, the same name):
//   GuardedTimer   Timer1, scheduled by the page; its tick is never
//                  re-entered (host/web/platform.h's Platform::Tick drops it)

#include "host/host.h"

namespace host::web {

// Timer1 in a page: the page schedules the ticks (a browser timer) and calls
// back into the program, which runs Platform::Tick. Setting the interval or
// enabling it starts the count again, as a desktop timer does.
class GuardedTimer final : public host::RestartingTimer {
public:
    // id names the timer to the page, which passes it back with each tick.
    explicit GuardedTimer(int id) : id_(id) {}

private:
    void Restart() override;
    int id_;
};

}  // namespace host::web
