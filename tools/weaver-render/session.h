#pragma once
// The engine as weaver-render runs it: on an in-memory window of the asked
// size, seeded and fixed as the options say.

#include <new>

#include "carpet/memory_window.h"
#include "host/memory.h"
#include "host/random.h"
#include "tools/weaver-render/render.h"

namespace weaver_render {

// A picture of w x h pixels may be made, or std::bad_alloc: the test limit
// refuses it the way the allocator would.
inline void MayAllocatePicture(long long w, long long h) {
    if (!host::AllocationAllowed(host::PictureBytes(w, h))) throw std::bad_alloc();
}

// The engine as the window would hold it after its load and first resize,
// with the info text hidden.
struct Session {
    explicit Session(const RenderOptions& o, bool cellsOnTwoCores = true)
        : window((MayAllocatePicture(o.width, o.height), o.width), o.height), engine(window, random) {
        if (o.seed) random.FixSeed(*o.seed);
        window.Surface().SetBackground(o.background);
        carpet::Options& opts = engine.Opts();
        opts.fixed = o.fixed;
        opts.forcedSweep = o.sweep;
        opts.forcedDirection = o.direction;
        opts.attemptLimit = kAttemptLimit;
        opts.twoCores = cellsOnTwoCores;
        engine.Form_Load();
        engine.Form_Resize();
        window.SetTextVisible(false);
    }

    carpet::MemoryWindow window;
    host::Random random;
    carpet::Carpet engine;
};

}  // namespace weaver_render
