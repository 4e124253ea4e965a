#pragma once
// The browser host's clock (in the window: host/qt/clock.h):
//   Now   seconds on the page's monotonic clock (performance.now)

namespace host::web {

double Now();

}  // namespace host::web
