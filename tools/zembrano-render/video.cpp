#include "tools/zembrano-render/video.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <vector>

#include "host/image/png.h"
#include "host/memory.h"
#include "host/numeric.h"
#include "host/pace.h"
#include "host/video/progress.h"
#include "host/video/video_writer.h"
#include "viewer/picture/picture.h"

namespace zembrano_render {

namespace {

// Runs the options' runs, calling at(due) at every step with the time the
// ideal host reaches it, counted from the first step.
void RunPaced(viewer::Rendering& rendering, const std::function<void(double)>& at) {
    host::Pace pace;
    host::Raster& r = rendering.Surface();
    std::uint64_t before = r.PixelsPainted();
    double first = -1;
    rendering.OnPump([&] {
        const std::uint64_t pixels = r.PixelsPainted();
        // Runs follow each other at the timer's next millisecond, well
        // within the pace's lag: the pace goes on across them.
        const double due = pace.Due(0, pixels - before);
        before = pixels;
        if (first < 0) first = due;
        at(due - first);
    });
    rendering.Run();
}

// Frames up to and including time t.
long long FramesUpTo(double t, int fps) { return static_cast<long long>(std::floor(t * fps)) + 1; }

host::video::Settings VideoSettings(const viewer::RenderOptions& o, const viewer::Rendering& rendering) {
    host::video::Settings settings;
    settings.width = rendering.DrawingWidth() * o.scale;
    settings.height = rendering.Surface().Height() * o.scale;
    settings.fps = o.fps;
    settings.quality = o.lossless ? host::video::Quality::Lossless : host::video::Quality::Normal;
    for (const host::png::Text& t : host::png::Provenance("zembrano-render", host::png::CreationTime()))
        settings.metadata.emplace_back(t.key.toStdString(), t.value.toStdString());
    for (const auto& setting : rendering.Settings()) settings.metadata.push_back(setting);
    settings.metadata.emplace_back("Zembrano Video", "--runs " + std::to_string(o.runs) +
                                                         (o.steps > 0 ? " --steps " + std::to_string(o.steps) : "") +
                                                         " --fps " + std::to_string(o.fps) + " --hold " +
                                                         host::ShortestFixedText(o.hold) + " --scale " +
                                                         std::to_string(o.scale) + " --quality " +
                                                         (o.lossless ? "lossless" : "normal"));
    return settings;
}

// The frames of the runs, each as the picture the window shows (the drawing
// area with the labels on it), handed to `sink` in order; `opened` runs
// once, at the first step. Returns the frames made; error says why it stopped.
long long Produce(const viewer::RenderOptions& o, const std::function<void(viewer::Rendering&)>& opened,
                  const std::function<std::string(const QImage&, bool same)>& sink, std::string& error) {
    viewer::Rendering rendering(o);
    host::Raster& r = rendering.Surface();
    std::vector<std::uint32_t> shown;  // the surface at the last step
    QImage picture;
    const QFont font = viewer::picture::LabelFont(o.fontScale);
    long long next = 0;
    bool changed = true;  // since the last frame
    auto emitUntil = [&](long long target) {
        for (; next < target && error.empty(); ++next) {
            if (!changed) {
                error = sink(picture, true);
                continue;
            }
            changed = false;
            const int w = picture.width(), h = picture.height();
            for (int y = 0; y < h; ++y)
                std::copy_n(shown.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(r.Width()), w,
                            reinterpret_cast<std::uint32_t*>(picture.scanLine(y)));
            {
                QPainter painter(&picture);
                viewer::picture::PaintLabels(painter, viewer::picture::RenderedLabels(rendering), font);
            }
            error = sink(picture, false);
        }
    };
    double last = 0;
    bool started = false;
    try {
        RunPaced(rendering, [&](double t) {
            if (!started) {
                started = true;
                shown.assign(r.Pixels(), r.Pixels() + static_cast<std::size_t>(r.Width()) * r.Height());
                picture = QImage(rendering.DrawingWidth(), r.Height(), QImage::Format_RGB32);
                if (picture.isNull()) throw std::bad_alloc();
                if (opened) opened(rendering);
            }
            emitUntil(static_cast<long long>(std::ceil(t * o.fps)));
            if (!error.empty()) throw host::ProgramEnded{};  // no further work
            r.TakePainted([&](const host::PixelRect& q) {
                for (int y = q.y; y < q.y + q.height; ++y) {
                    const std::size_t at =
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(r.Width()) + static_cast<std::size_t>(q.x);
                    std::copy_n(r.Pixels() + at, q.width, shown.data() + at);
                }
                changed = true;
            });
            last = t;
        });
    } catch (const host::ProgramEnded&) {
        // a write failed: error says why
    }
    if (!started && error.empty()) error = "the runs took no step, so there is nothing to show";
    if (error.empty()) emitUntil(FramesUpTo(last + o.hold, o.fps));
    return next;
}

}  // namespace

int RunVideo(const viewer::RenderOptions& given, std::string& error, std::ostream& progressOut, bool terminal,
             const host::video::Progress::Listener& listener) {
    viewer::RenderOptions o = given;
    const host::video::Container container = *host::video::ContainerFor(o.video);
    if (o.fps == 0) o.fps = host::video::DefaultFps(container);
    if (error = host::video::CheckFps(container, o.fps); !error.empty()) return 2;
    if (!host::AllocationAllowed(host::PictureBytes(o.width, o.height) * 2)) throw std::bad_alloc();

    host::video::Progress progress(progressOut, terminal, 0);
    if (listener) progress.SetListener(listener);
    host::video::ColourSet colours;
    const bool gif = container == host::video::Container::Gif;
    if (terminal || gif || listener) {
        // How long the runs take is known once they have run, and a GIF's
        // palette once every colour has shown: a pass without writing tells
        // the bar and the GIF.
        const long long total = Produce(o, {}, [&](const QImage& picture, bool same) {
            if (gif && !same)
                for (int y = 0; y < picture.height(); ++y)
                    colours.Add(reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y)),
                                static_cast<std::size_t>(picture.width()));
            return std::string();
        }, error);
        if (!error.empty()) return 1;
        progress.SetTotal(total);
    }

    host::video::Writer writer;
    long long done = 0;
    const auto opened = [&](viewer::Rendering& rendering) {
        host::video::Settings settings = VideoSettings(o, rendering);
        settings.palette = colours.Palette();
        error = writer.Open(o.video, settings);
    };
    const auto write = [&](const QImage& picture, bool same) {
        progress.Update(++done);
        if (progress.Cancelled()) return std::string("stopped before the end");
        if (same) return writer.Repeat();
        host::video::FillScaled(writer.Frame(), reinterpret_cast<const std::uint32_t*>(picture.constBits()),
                                picture.width(), picture.height(),
                                static_cast<std::size_t>(picture.bytesPerLine() / 4), o.scale);
        return writer.Submit();
    };
    Produce(o, opened, write, error);
    if (error.empty()) error = writer.Finish();
    if (!error.empty()) {
        if (terminal) progressOut << '\n';
        return 1;
    }
    progress.Done(done);
    return 0;
}

}  // namespace zembrano_render
