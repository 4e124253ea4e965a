#include "tools/weaver-render/video.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "carpet/origin.h"
#include "host/image/png.h"
#include "host/numeric.h"
#include "host/pace.h"
#include "host/video/progress.h"
#include "host/video/video_writer.h"
#include "tools/weaver-render/session.h"

namespace weaver_render {

namespace {

// Frames shown before time t: those at k / fps < t.
long long FramesBefore(double t, int fps) { return static_cast<long long>(std::ceil(t * fps)); }

// What a run of cycles tells its caller.
struct CycleHooks {
    // Before a cycle's first pump: its session, surface as the window left it.
    std::function<void(Session&, int cycle)> start;
    // At every pump point, with the time the ideal host reaches it.
    std::function<void(Session&, double due)> pump;
    // After a cycle's carpet is finished.
    std::function<void(Session&, int cycle)> end;
};

// The options' cycles one after the other, each on the surface the one before
// left, with the pace the window's pump keeps. Returns the time the last hold
// ends; "" in error or the reason no picture came.
double RunCycles(const RenderOptions& o, const CycleHooks& hooks, std::string& error) {
    host::Pace pace;
    double start = 0;
    for (int i = 0; i < std::max(o.count, 1); ++i) {
        RenderOptions one = o;
        one.seed = *o.seed + static_cast<std::uint32_t>(i);
        Session session(one);
        host::Raster& r = session.window.Surface();
        if (hooks.start) hooks.start(session, i);
        std::uint64_t before = r.PixelsPainted();
        double last = start;
        session.window.OnPump([&](int) {
            const std::uint64_t pixels = r.PixelsPainted();
            last = pace.Due(start, pixels - before);
            before = pixels;
            if (hooks.pump) hooks.pump(session, last);
        });
        session.engine.Cyclus();
        if (session.engine.GaveUp()) {
            error = "seed " + std::to_string(*one.seed) + ": no picture: " + std::to_string(kAttemptLimit) +
                    " attempts with these fixed parameters all came out in one colour";
            return 0;
        }
        if (hooks.end) hooks.end(session, i);
        const double hold = o.hold >= 0 ? o.hold : session.engine.State().WaitMs / 1000.0;
        start = last + hold;
    }
    return start;
}

// The text a PNG of the first carpet would carry, and the video's own options.
host::video::Settings VideoSettings(const RenderOptions& o, const carpet::Origin& made) {
    host::video::Settings settings;
    const int scale = std::max(o.scale, 1);
    settings.width = o.width * scale;
    settings.height = o.height * scale;
    settings.fps = o.fps;
    settings.quality = o.lossless ? host::video::Quality::Lossless : host::video::Quality::Normal;
    for (const host::png::Text& t : host::png::Provenance("weaver-render", host::png::CreationTime()))
        settings.metadata.emplace_back(t.key.toStdString(), t.value.toStdString());
    carpet::Origin whole = made;
    whole.complete = true;  // a video shows every sweep to its end
    for (const auto& chunk : carpet::OriginChunks(whole, o.background, FixedOptionsText(o)))
        settings.metadata.push_back(chunk);
    if (scale > 1) settings.metadata.emplace_back(carpet::chunk::kScale, std::to_string(scale));
    settings.metadata.emplace_back(kVideoChunk, VideoOptionsText(o));
    return settings;
}

}  // namespace

RenderOptions VideoDefaults(const RenderOptions& given) {
    RenderOptions o = given;
    if (o.fps == 0) o.fps = host::video::DefaultFps(*host::video::ContainerFor(o.video));
    return o;
}

int RunVideo(const RenderOptions& given, std::ostream& err, bool terminal, carpet::Origin* first,
             const host::video::Progress::Listener& listener) {
    RenderOptions o = VideoDefaults(given);
    std::string error;
    auto fail = [&](const std::string& message) {
        err << (terminal ? "\n" : "") << "weaver-render: " << message << '\n';
        return 1;
    };
    host::video::Progress progress(err, terminal, 0);
    if (listener) progress.SetListener(listener);
    const bool gif = host::video::ContainerFor(o.video) == host::video::Container::Gif;
    host::video::ColourSet colours;
    if (terminal || gif || listener) {
        // The length is known only once the sweeps have run, and a GIF's
        // palette once every colour has shown: a pass without frames tells
        // the bar how many there will be and the GIF its colours.
        CycleHooks dry;
        if (gif) {
            dry.start = [&](Session& session, int cycle) {
                host::Raster& r = session.window.Surface();
                if (cycle == 0) colours.Add(r.Pixels(), static_cast<std::size_t>(r.Width()) * r.Height());
                r.TakePainted([](const host::PixelRect&) {});
            };
            dry.pump = [&](Session& session, double) {
                host::Raster& r = session.window.Surface();
                r.TakePainted([&](const host::PixelRect& q) {
                    for (int y = q.y; y < q.y + q.height; ++y)
                        colours.Add(r.Pixels() + static_cast<std::size_t>(y) * r.Width() + q.x,
                                    static_cast<std::size_t>(q.width));
                });
            };
        }
        const double end = RunCycles(o, dry, error);
        if (!error.empty()) return fail(error);
        progress.SetTotal(FramesBefore(end, o.fps));
    }

    const int scale = std::max(o.scale, 1);
    host::video::Writer writer;
    bool open = false;
    std::vector<std::uint32_t> shown;  // the surface at the last pump point
    long long next = 0;
    bool changed = true;  // since the last frame
    auto emitUntil = [&](double t) {
        for (const long long target = FramesBefore(t, o.fps); next < target && error.empty(); ++next) {
            if (changed) {
                host::video::FillScaled(writer.Frame(), shown.data(), o.width, o.height,
                                        static_cast<std::size_t>(o.width), scale);
                error = writer.Submit();
                changed = false;
            } else {
                error = writer.Repeat();
            }
            progress.Update(next + 1);
            if (progress.Cancelled()) error = "stopped before the end";
        }
    };
    CycleHooks hooks;
    hooks.start = [&](Session& session, int cycle) {
        host::Raster& r = session.window.Surface();
        const std::size_t pixels = static_cast<std::size_t>(r.Width()) * static_cast<std::size_t>(r.Height());
        if (cycle == 0) {
            shown.assign(r.Pixels(), r.Pixels() + pixels);
            if (o.hold < 0) o.hold = session.engine.State().WaitMs / 1000.0;
        } else {
            // The window paints each carpet over the one before.
            std::copy(shown.begin(), shown.end(), r.Pixels());
        }
        r.TakePainted([](const host::PixelRect&) {});
    };
    hooks.pump = [&](Session& session, double due) {
        if (!open) {
            host::video::Settings settings = VideoSettings(o, session.engine.ImageOrigin());
            settings.palette = colours.Palette();
            error = writer.Open(o.video, settings);
            open = error.empty();
        }
        emitUntil(due);
        if (!error.empty()) throw host::ProgramEnded{};  // no further work
        host::Raster& r = session.window.Surface();
        r.TakePainted([&](const host::PixelRect& q) {
            for (int y = q.y; y < q.y + q.height; ++y) {
                const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(o.width) +
                                       static_cast<std::size_t>(q.x);
                std::copy_n(r.Pixels() + at, q.width, shown.data() + at);
            }
            changed = true;
        });
    };
    hooks.end = [&](Session& session, int cycle) {
        if (first && cycle == 0) *first = session.engine.ImageOrigin();
    };
    double end = 0;
    try {
        end = RunCycles(o, hooks, error);
    } catch (const host::ProgramEnded&) {
        // a write failed: error says why
    }
    if (error.empty()) emitUntil(end);
    if (error.empty()) error = writer.Finish();
    if (!error.empty()) return fail(error);
    progress.Done(next);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", static_cast<double>(next) / o.fps);
    err << "weaver-render: wrote " << o.video << " (" << next << " frames, " << seconds << " s)\n";
    return 0;
}

}  // namespace weaver_render
