#pragma once
// V in the window: the carpet on screen as a video, made in the background as
// weaver-render --video makes it from the same seed, size and background
// (its reveal from the cleared surface, then the pause), saved beside the PNG
// saves and named as they are.

#include <QString>

#include "carpet/carpet.h"
#include "host/colour.h"
#include "host/qt/video_saver.h"

namespace carpet::qt {

// The path it is written to, or empty when there is no carpet to save (said in the title).
QString SaveCarpetVideo(host::qt::VideoSaver& saver, const Origin& origin, host::Colour background);

}  // namespace carpet::qt
