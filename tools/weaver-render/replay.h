#pragma once
// A saved carpet made again: its text chunks read back into the options that
// made it, and a check that this version still makes the carpet they name.

#include <QImage>
#include <string>

#include "carpet/carpet.h"
#include "tools/weaver-render/render_options.h"

namespace weaver_render {

struct Replay {
    RenderOptions options;               // seed, size, background, fixed options, pumps, scale
    carpet::FixedParameters parameters;  // after the roll, as recorded
    std::string sweep;                   // "tk8 out", as recorded
    QImage picture;                      // the picture the file holds
};

// Reads a PNG that weaver or weaver-render saved. False with a message that
// names the problem: no such file, not a PNG, truncated, no carpet chunks,
// a chunk missing or with a value out of range, a format this version does
// not know. Throws std::bad_alloc when the picture it holds does not fit in
// memory, with the picture's size in replay.options.
bool ReadReplay(const std::string& path, Replay& replay, std::string& error);

// True when a carpet made from the replay's options has the recorded sweep
// and parameters; otherwise false, naming the first difference.
bool MatchesRecord(const Replay& replay, const carpet::Origin& made, std::string& error);

}  // namespace weaver_render
