#include "host/qt/event_loop.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

namespace host::qt {

void LeaveEventLoop(QObject& context, std::function<void()> leave) {
    if (QThread::currentThread()->loopLevel() > 0) {
        leave();
        return;
    }
    // Asked again at every turn until the loop runs: events processed before
    // exec() (the rest of a fill, a paint) would otherwise take the request.
    QMetaObject::invokeMethod(
        &context, [&context, leave = std::move(leave)]() mutable { LeaveEventLoop(context, std::move(leave)); },
        Qt::QueuedConnection);
}

}  // namespace host::qt
