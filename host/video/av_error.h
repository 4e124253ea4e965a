#pragma once
// FFmpeg's text for one of its error codes, for the writer's and the
// reader's messages.

extern "C" {
#include <libavutil/error.h>
}

#include <string>

namespace host::video {

inline std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace host::video
