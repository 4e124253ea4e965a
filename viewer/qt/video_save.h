#pragma once
// V in the window: the current set-up's next runs as a video, made in the
// background as zembrano-render --video makes them from the same settings
// and size, saved beside the PNG saves and named as they are.

#include <QString>

#include "host/qt/video_saver.h"

namespace viewer::qt {

class Form2;

// Runs a video holds.
inline constexpr int kVideoRuns = 2;

// The path it is written to, or empty when it cannot be (said in the title).
QString SaveClockVideo(host::qt::VideoSaver& saver, Form2& form);

}  // namespace viewer::qt
