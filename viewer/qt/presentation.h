#pragma once
// How Zembrano's frames reach an X server. A light-clock frame changes few
// pixels (about a fourteenth of those a run paints reach the screen), and
// every frame overlaps the one before (the signals erase their previous
// places). Through shared memory Qt then waits for the X server at every frame
// before painting over pixels it may still be reading: a round trip that cost
// more than sending the few pixels through the socket. At a present every
// display frame, program and X server together took about 6 % of a core with
// shared memory and 5 % without (docs/performance.md). weaver keeps shared
// memory: its sweeps hand over whole columns and rings, which through the
// socket cost the X server three times as much.

#include <QtGlobal>

namespace viewer::qt {

// Before the application exists; a choice already in the environment stays.
inline void PresentWithoutSharedMemory() {
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
}

}  // namespace viewer::qt
