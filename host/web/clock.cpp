/*
 * Reads the page's clock through inline JavaScript, turning milliseconds into seconds.
 */
#include "host/web/clock.h"

#include <emscripten.h>

EM_JS(double, host_web_now, (), { return performance.now() / 1000; });

namespace host::web {

double Now() { return host_web_now(); }

}  // namespace host::web
