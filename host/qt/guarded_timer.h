#pragma once
// The Qt host's timer (on a page: host/web/guarded_timer.h, the same name):
//   GuardedTimer   Timer1, whose tick is never re-entered and whose end of the
//                  program never reaches Qt

#include <QObject>
#include <QTimer>
#include <functional>

#include "host/host.h"

namespace host::qt {

class Platform;

// A timer whose tick handler is never re-entered: a tick that falls due while
// the handler runs (its loops pump events) is dropped. A tick handler that
// ends the program is unwound here, never into Qt.
class GuardedTimer : public QObject, public host::RestartingTimer {
    Q_OBJECT
public:
    GuardedTimer(Platform& platform, std::function<void()> onTick, QObject* parent = nullptr);

    bool Running() const noexcept { return inTick_; }
    // Runs one tick now, as the timer would (also used by tests).
    void Fire();

private:
    void Restart() override;

    Platform& platform_;
    std::function<void()> onTick_;
    QTimer timer_;
    bool inTick_ = false;
};

}  // namespace host::qt
