#include "tools/weaver-render/render.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "carpet/memory_window.h"
#include "host/qt/raster_image.h"
#include "host/random.h"

namespace weaver_render {

namespace {

// The engine as the window would hold it after its load and first resize,
// with the info text hidden.
struct Session {
    explicit Session(const RenderOptions& o) : window(o.width, o.height), engine(window, random) {
        if (o.seed) random.FixSeed(*o.seed);
        window.Surface().SetBackground(o.background);
        carpet::Options& opts = engine.Opts();
        opts.fixed = o.fixed;
        opts.forcedSweep = o.sweep;
        opts.forcedDirection = o.direction;
        opts.attemptLimit = kAttemptLimit;
        engine.Form_Load();
        engine.Form_Resize();
        window.SetTextVisible(false);
    }

    carpet::MemoryWindow window;
    host::Random random;
    carpet::Carpet engine;
};

}  // namespace

std::string GridText(const RenderOptions& options) {
    RenderOptions o = options;
    if (!o.fixed.ImageKind) o.fixed.ImageKind = 1;  // a pattern attempt
    Session session(o);
    carpet::CarpetState& s = session.engine.State();
    s.CycleState = 0;  // as while a cycle computes cells
    const int beepsBefore = session.window.Beeps();
    session.engine.Attempt();
    const int faults = session.window.Beeps() - beepsBefore;

    std::ostringstream text;
    text << static_cast<long long>(s.HalfW) << ' ' << static_cast<long long>(s.HalfH) << ' ' << faults << ' '
         << static_cast<long long>(s.CellMax) << '\n';
    for (int y = 0; y < s.grid.Rows(); ++y) {
        for (int x = 0; x < s.grid.Columns(); ++x) text << (x ? " " : "") << s.grid.Cell(x, y);
        text << '\n';
    }
    return text.str();
}

bool RenderImage(const RenderOptions& options, QImage& image, std::string& error) {
    Session session(options);
    if (options.pumps > 0) {
        carpet::CarpetState& s = session.engine.State();
        session.window.OnPump([&s, k = options.pumps](int pump) {
            if (pump == k) s.CycleState = 1;  // as a resize or a right click would
        });
    }
    session.engine.Cyclus();
    if (session.engine.GaveUp()) {
        error = "no picture: " + std::to_string(kAttemptLimit) +
                " attempts with these fixed parameters all came out in one colour";
        return false;
    }
    image = host::qt::RasterImage(session.window.Surface()).copy();
    return true;
}

int Run(const RenderOptions& o, std::ostream& out, std::ostream& err) {
    if (!o.gridFile.empty()) {
        std::ofstream file(o.gridFile);
        file << GridText(o);
        if (!file.good()) {
            err << "weaver-render: cannot write " << o.gridFile << '\n';
            return 1;
        }
        out << "wrote " << o.gridFile << '\n';
    }
    if (o.out.empty()) return 0;

    if (o.count == 0) {
        QImage image;
        std::string error;
        if (!RenderImage(o, image, error)) {
            err << "weaver-render: " << error << '\n';
            return 1;
        }
        if (!image.save(QString::fromStdString(o.out), "PNG")) {
            err << "weaver-render: cannot write " << o.out << '\n';
            return 1;
        }
        out << "wrote " << o.out << '\n';
        return 0;
    }

    std::error_code ec;
    std::filesystem::create_directories(o.out, ec);
    const std::uint32_t base = o.seed ? *o.seed : host::Random::SeedFromSeconds(host::SecondsSinceMidnight());
    for (int i = 0; i < o.count; ++i) {
        RenderOptions one = o;
        one.seed = base + static_cast<std::uint32_t>(i);
        const std::string path = o.out + "carpet-" + std::to_string(*one.seed) + ".png";
        QImage image;
        std::string error;
        if (!RenderImage(one, image, error)) {
            err << "weaver-render: seed " << *one.seed << ": " << error << '\n';
            return 1;
        }
        if (!image.save(QString::fromStdString(path), "PNG")) {
            err << "weaver-render: cannot write " << path << '\n';
            return 1;
        }
        out << "wrote " << path << '\n';
    }
    return 0;
}

}  // namespace weaver_render
