#pragma once
// The Qt host's way out of the event loop (a page's ended program simply
// never resumes: host/web/platform.h):
//   LeaveEventLoop   leave the application's loop, also before it has started

#include <functional>

class QObject;

namespace host::qt {

// Runs leave (QCoreApplication::exit) at once inside the application's event
// loop, or as soon as that loop runs when it has not started yet (unless the
// context is gone by then): before exec() exit does nothing, and a close or a
// quit signal can come while the first fill of a large window answers inside
// show().
void LeaveEventLoop(QObject& context, std::function<void()> leave);

}  // namespace host::qt
