#pragma once
// zembrano-render --video: the runs as the window shows them at the ideal
// pace (host/pace.h). Every step of a run is a pump point, due when the ideal
// host finishes the work before it; the video starts at the first step, and
// frame k (at k / fps after it) shows the picture, labels included, as it was
// at the last step due by then. The last step stays for --hold seconds.
// Needs a QGuiApplication (for the labels' fonts).

#include <ostream>
#include <string>

#include "host/video/progress.h"
#include "viewer/render.h"

namespace zembrano_render {

// Returns the exit status (0 done, 1 failed with the reason in `error`); a
// bar on `progress` shows how far it is when `terminal`.
// `listener` hears of the progress too (and may stop the export).
int RunVideo(const viewer::RenderOptions& options, std::string& error, std::ostream& progress, bool terminal,
             const host::video::Progress::Listener& listener = {});

}  // namespace zembrano_render
