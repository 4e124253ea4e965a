#pragma once
// weaver-render --video: image cycles as the window shows them at the ideal
// pace (host/pace.h). Every pump point of a cycle is due when the ideal host
// finishes the work before it; frame k (at k / fps) shows the surface as it
// was at the last pump point due by then. A cycle starts on the surface the
// one before left (cleared for the first), runs to its finished carpet and
// holds it for the pause between images.

#include <ostream>

#include "carpet/carpet.h"
#include "host/video/progress.h"
#include "tools/weaver-render/render_options.h"

namespace weaver_render {

// Writes o.video; returns the exit status (0, or 1 with a message on err).
// `first` gets how the first carpet was made. A bar on err shows progress
// when it is a terminal.
// `listener` hears of the progress too (and may stop the export).
int RunVideo(const RenderOptions& o, std::ostream& err, bool terminal, carpet::Origin* first = nullptr,
             const host::video::Progress::Listener& listener = {});

// The frame rate and hold the options come to (their defaults filled in).
RenderOptions VideoDefaults(const RenderOptions& o);

}  // namespace weaver_render
