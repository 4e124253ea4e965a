#pragma once
// zembrano-render's work once its arguments are read: the frames and runs,
// then the picture and the dump, all written or none. Needs a
// QGuiApplication (for the labels' fonts).

#include <string>

#include "viewer/render.h"

namespace zembrano_render {

// Returns the exit status (0 done, 1 failed); on failure `error` says why.
int Run(const viewer::RenderOptions& options, std::string& error);

}  // namespace zembrano_render
