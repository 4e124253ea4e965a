#include "host/web/guarded_timer.h"

#include <emscripten.h>

#include <algorithm>

// The page's side is Module.host.timer, set up by host/web/host.js.
EM_JS(void, host_web_timer, (int id, int enabled, int ms), { Module.host.timer(id, enabled, ms); });

namespace host::web {

void GuardedTimer::Restart() { host_web_timer(id_, Enabled() ? 1 : 0, std::max(Interval(), 0)); }

}  // namespace host::web
