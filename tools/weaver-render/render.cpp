#include "tools/weaver-render/render.h"

#include <QBuffer>
#include <QFile>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <vector>

#include "carpet/memory_window.h"
#include "host/io/file_output.h"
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

bool RenderImage(const RenderOptions& options, QImage& image, std::string& error, carpet::Origin* origin) {
    Session session(options);
    if (options.pumps > 0) {
        carpet::Carpet& engine = session.engine;
        session.window.OnPump([&engine, k = options.pumps](int) {
            // as a resize or a right click would
            if (engine.ImageOrigin().sweepPumps == k) engine.State().CycleState = 1;
        });
    }
    session.engine.Cyclus();
    if (session.engine.GaveUp()) {
        error = "no picture: " + std::to_string(kAttemptLimit) +
                " attempts with these fixed parameters all came out in one colour";
        return false;
    }
    image = host::qt::RasterImage(session.window.Surface()).copy();
    if (origin) *origin = session.engine.ImageOrigin();
    return true;
}

namespace {

// The picture as PNG bytes; empty when the encoder failed.
QByteArray EncodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return {};
    return bytes;
}

}  // namespace

int Run(const RenderOptions& o, std::ostream& out, std::ostream& err) {
    if (o.count == 0) {
        // The grid and the picture of one call land together or not at all.
        host::io::FileSet files;
        if (!o.gridFile.empty()) {
            const std::string text = GridText(o);
            files.Add(o.gridFile, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
        }
        if (!o.out.empty()) {
            QImage image;
            std::string error;
            if (!RenderImage(o, image, error)) {
                err << "weaver-render: " << error << '\n';
                return 1;
            }
            const QByteArray png = EncodePng(image);
            if (png.isEmpty()) {
                err << "weaver-render: cannot encode the picture as PNG\n";
                return 1;
            }
            files.Add(o.out, png);
        }
        if (const std::string error = files.WriteAll(); !error.empty()) {
            err << "weaver-render: " << error << '\n';
            return 1;
        }
        if (!o.gridFile.empty()) out << "wrote " << o.gridFile << '\n';
        if (!o.out.empty()) out << "wrote " << o.out << '\n';
        return 0;
    }

    // A series is written image by image, each whole; if one fails, the files
    // this run already wrote are removed again, so a failed run leaves none.
    namespace fs = std::filesystem;
    std::vector<std::string> written;
    bool madeDirectory = false;
    auto fail = [&](const std::string& message) {
        for (const std::string& path : written) QFile::remove(QString::fromStdString(path));
        std::error_code ec;
        if (madeDirectory) fs::remove(o.out, ec);  // only if it is empty
        err << "weaver-render: " << message << '\n';
        if (!written.empty()) err << "weaver-render: removed the " << written.size() << " files written before\n";
        return 1;
    };
    std::error_code ec;
    const fs::path directory = fs::path(o.out).parent_path();  // DIR/ names DIR
    if (fs::exists(directory, ec) && !fs::is_directory(directory, ec))
        return fail("cannot create the directory " + o.out + ": a file of that name is in the way");
    if (!fs::is_directory(o.out, ec)) {
        madeDirectory = fs::create_directories(o.out, ec);
        if (ec) return fail("cannot create the directory " + o.out + ": " + ec.message());
    }
    if (!o.gridFile.empty()) {
        const std::string text = GridText(o);
        if (const std::string error = host::io::WriteFile(o.gridFile, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
            !error.empty())
            return fail(error);
        written.push_back(o.gridFile);
        out << "wrote " << o.gridFile << '\n';
    }
    const std::uint32_t base = o.seed ? *o.seed : host::Random::SeedFromSeconds(host::SecondsSinceMidnight());
    for (int i = 0; i < o.count; ++i) {
        RenderOptions one = o;
        one.seed = base + static_cast<std::uint32_t>(i);
        const std::string path = o.out + "carpet-" + std::to_string(*one.seed) + ".png";
        QImage image;
        std::string error;
        if (!RenderImage(one, image, error)) return fail("seed " + std::to_string(*one.seed) + ": " + error);
        const QByteArray png = EncodePng(image);
        if (png.isEmpty()) return fail("cannot encode the picture of seed " + std::to_string(*one.seed) + " as PNG");
        if (error = host::io::WriteFile(path, png); !error.empty()) return fail(error);
        written.push_back(path);
        out << "wrote " << path << '\n';
    }
    return 0;
}

}  // namespace weaver_render
