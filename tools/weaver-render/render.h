#pragma once
// weaver-render's work: the carpet engine on an in-memory window.

#include <QImage>
#include <iosfwd>
#include <string>

#include "tools/weaver-render/render_options.h"

namespace weaver_render {

// Attempts a cycle makes before it gives up on fixed parameters that never
// show more than one colour.
constexpr int kAttemptLimit = 1000;

// One pattern attempt (no repeat test, no sweep) as the text of --grid.
std::string GridText(const RenderOptions& options);

// One whole image cycle on a surface cleared to the background, and how it
// was made. False with a message when no attempt passed the repeat test.
bool RenderImage(const RenderOptions& options, QImage& image, std::string& error, carpet::Origin* origin = nullptr);

// Does what the options ask; returns the exit status (0 done, 1 failed, 2 a
// --replay file that cannot be made again). A picture for standard output
// goes to out, every message to err; progressInPlace rewrites the progress
// of --count on one line, as on a terminal.
int Run(const RenderOptions& options, std::ostream& out, std::ostream& err, bool progressInPlace = false);

}  // namespace weaver_render
