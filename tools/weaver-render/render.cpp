#include "tools/weaver-render/render.h"

#include <sched.h>

#include <QFile>
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>
#include <ostream>
#include <sstream>
#include <thread>
#include <vector>

#include "carpet/memory_window.h"
#include "carpet/origin.h"
#include "host/arguments.h"
#include "host/image/png.h"
#include "host/memory.h"
#include "host/io/file_output.h"
#include "host/qt/raster_image.h"
#include "host/random.h"
#include "tools/weaver-render/replay.h"
#include "tools/weaver-render/session.h"
#include "tools/weaver-render/video.h"
#include "host/video/video_writer.h"

namespace weaver_render {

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

namespace {

bool RenderOn(Session& session, const RenderOptions& options, QImage& image, std::string& error,
              carpet::Origin* origin) {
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
    if (image.isNull()) throw std::bad_alloc();  // Qt's way of saying so
    if (origin) *origin = session.engine.ImageOrigin();
    return true;
}

}  // namespace

bool RenderImage(const RenderOptions& options, QImage& image, std::string& error, carpet::Origin* origin) {
    Session session(options);
    return RenderOn(session, options, image, error, origin);
}

namespace {

// Each pixel an N x N block.
QImage Scaled(const QImage& image, int n) {
    if (n <= 1) return image;
    MayAllocatePicture(static_cast<long long>(image.width()) * n, static_cast<long long>(image.height()) * n);
    QImage big(image.width() * n, image.height() * n, QImage::Format_RGB32);
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    if (big.isNull() || source.isNull()) throw std::bad_alloc();
    for (int y = 0; y < source.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* row = reinterpret_cast<QRgb*>(big.scanLine(y * n));
        for (int x = 0; x < source.width(); ++x) std::fill_n(row + x * n, n, from[x]);
        for (int k = 1; k < n; ++k) std::copy_n(row, big.width(), reinterpret_cast<QRgb*>(big.scanLine(y * n + k)));
    }
    return big;
}

// Compression for speed: at full HD this takes some 40 % less time than the
// default for files some 20 % larger (docs/performance.md, "Series").
constexpr int kPngQuality = 60;

// The PNG of a carpet, at the options' scale, with the chunks that make it again.
bool CarpetPng(const QImage& image, const carpet::Origin& origin, const RenderOptions& o, QByteArray& png,
               std::string& error) {
    const int scale = std::max(o.scale, 1);
    const QImage picture = Scaled(image, scale);
    host::png::Texts texts = host::png::Provenance("weaver-render", host::png::CreationTime());
    for (const auto& [key, value] : carpet::OriginChunks(origin, o.background, FixedOptionsText(o)))
        texts.push_back({QString::fromStdString(key), QString::fromStdString(value)});
    if (scale > 1) texts.push_back({carpet::chunk::kScale, QString::number(scale)});
    QString problem;
    if (!host::png::Encode(picture, texts, png, problem, kPngQuality)) {
        error = problem.toStdString();
        return false;
    }
    return true;
}

// Pixels in which two pictures differ; -1 when their sizes differ.
long long DifferentPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    if (x.isNull() || y.isNull()) throw std::bad_alloc();
    long long n = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) n += p[col] != q[col];
    }
    return n;
}

// Whether the grid file is one of the images of the series (seeds from
// *o.seed on, counting round past 2^32 - 1 as the series does).
bool GridIsInSeries(const RenderOptions& o) {
    const std::string name = std::filesystem::path(o.gridFile).filename().string();
    const std::string prefix = "carpet-", suffix = ".png";
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    long long seed = 0;
    if (host::args::Whole(name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()), 0, 4294967295LL,
                          seed) != host::args::Status::Ok)
        return false;
    const std::uint32_t offset = static_cast<std::uint32_t>(seed) - *o.seed;
    return offset < static_cast<std::uint32_t>(o.count) && host::io::SameFile(o.out + name, o.gridFile);
}

QByteArray Bytes(const std::string& text) { return QByteArray(text.data(), static_cast<qsizetype>(text.size())); }

// Processors this process may run on (as `taskset` leaves them), at least 1.
int UsableProcessors() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
    return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
}

// The images of a series, made on several threads at once and handed out in
// the order of their seeds. Each image has its own engine, window and random
// sequence, so it comes out the same whichever thread makes it and when. The
// makers run at most a few images ahead of the writer, which bounds the
// pictures held at once.
class Series {
public:
    struct Image {
        std::uint32_t seed = 0;
        QByteArray png;
        std::string error;                // "" when png holds the picture
        std::exception_ptr thrown;        // e.g. std::bad_alloc, met by the writer as if it made the image
    };

    Series(const RenderOptions& o, int workers) : o_(o), ahead_(2 * workers) {
        for (int k = 0; k < workers; ++k) threads_.emplace_back([this, workers] { Make(workers > 1); });
    }
    ~Series() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    // Waits for image i (0, 1, 2, ... in turn) and hands it over.
    Image Take(int i) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return done_.count(i) != 0; });
        Image image = std::move(done_[i]);
        done_.erase(i);
        taken_ = i + 1;
        lock.unlock();
        changed_.notify_all();
        return image;
    }

private:
    void Make(bool parallel) {
        while (true) {
            int i;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stop_ || next_ >= o_.count || next_ < taken_ + ahead_; });
                if (stop_ || next_ >= o_.count) return;
                i = next_++;
            }
            Image image;
            try {
                RenderOptions one = o_;
                one.seed = *o_.seed + static_cast<std::uint32_t>(i);
                image.seed = *one.seed;
                // Several images at once already keep every core busy.
                Session session(one, !parallel);
                QImage picture;
                carpet::Origin origin;
                if (RenderOn(session, one, picture, image.error, &origin))
                    CarpetPng(picture, origin, one, image.png, image.error);
            } catch (...) {
                image.thrown = std::current_exception();
            }
            {
                std::lock_guard lock(mutex_);
                done_[i] = std::move(image);
            }
            changed_.notify_all();
        }
    }

    const RenderOptions& o_;
    const int ahead_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int next_ = 0, taken_ = 0;
    bool stop_ = false;
    std::map<int, Image> done_;
    std::vector<std::thread> threads_;
};

}  // namespace

namespace {

// "not enough memory for a WxH picture", the size of the picture asked for.
std::string NotEnoughMemory(const RenderOptions& o) {
    const long long scale = std::max(o.scale, 1);
    return "not enough memory for a " + std::to_string(o.width * scale) + "x" + std::to_string(o.height * scale) +
           " picture";
}

// Run without the memory check; `o` is the options as far as they are known,
// for the message about memory.
int RunWith(RenderOptions& o, const RenderOptions& given, std::ostream& out, std::ostream& err, bool progressInPlace);

}  // namespace

int Run(const RenderOptions& given, std::ostream& out, std::ostream& err, bool progressInPlace) {
    RenderOptions o = given;
    try {
        return RunWith(o, given, out, err, progressInPlace);
    } catch (const std::bad_alloc&) {
        // Before any file was put in place: a series takes its own back.
        err << "weaver-render: " << NotEnoughMemory(o) << '\n';
        return 1;
    }
}

namespace {

int RunWith(RenderOptions& o, const RenderOptions& given, std::ostream& out, std::ostream& err, bool progressInPlace) {
    Replay replay;
    std::string error;
    if (!given.replay.empty()) {
        bool read = false;
        try {
            read = ReadReplay(given.replay, replay, error);
        } catch (const std::bad_alloc&) {
            o.width = replay.options.width;  // the stored picture, for the message
            o.height = replay.options.height;
            o.scale = 1;
            throw;
        }
        if (!read) {
            err << "weaver-render: " << error << '\n';
            return 2;
        }
        o = replay.options;
        o.out = given.out;
        o.replay = given.replay;
        if (given.scale) o.scale = given.scale;
        o.video = given.video;
        if (o.video.empty()) {
            o.count = 0;  // a video's first carpet
        } else {
            o.pumps = 0;
            if (given.fps) o.fps = given.fps;
            if (given.hold >= 0) o.hold = given.hold;
            if (given.lossless) o.lossless = true;
            // A rate the new format cannot keep gives way to its default.
            if (!host::video::CheckFps(*host::video::ContainerFor(o.video), o.fps).empty()) o.fps = 0;
        }
        if (!OutputSizeAllowed(o, error)) {
            err << "weaver-render: " << o.replay << ": " << error << '\n';
            return 2;
        }
    } else if (!o.seed) {
        // The clock's seed, as a cycle would take it, but known and told.
        o.seed = host::Random::SeedFromSeconds(host::SecondsSinceMidnight());
        if (o.count == 0 || !o.video.empty()) err << "weaver-render: seed " << *o.seed << '\n';
    }
    const bool toStdout = o.out == "-";
    const bool gridToStdout = o.gridFile == "-";
    // Standard output takes its part only once every file is in place.
    auto print = [&](const QByteArray& bytes, const std::string& what) -> std::string {
        out.write(bytes.constData(), bytes.size());
        out.flush();
        return out ? "" : "cannot write the " + what + " to standard output";
    };

    if (!o.video.empty()) {
        if (!o.replay.empty()) {
            QImage image;
            carpet::Origin origin;
            if (!RenderImage(o, image, error, &origin) || !MatchesRecord(replay, origin, error)) {
                err << "weaver-render: " << o.replay << ": " << error << '\n';
                return 2;
            }
        }
        return RunVideo(o, err, progressInPlace);
    }
    if (o.count == 0) {
        // The grid and the picture of one call land together or not at all.
        host::io::FileSet files;
        QByteArray grid;
        if (!o.gridFile.empty()) grid = Bytes(GridText(o));
        if (!o.gridFile.empty() && !gridToStdout) files.Add(o.gridFile, grid);
        QByteArray png;
        if (!o.out.empty()) {
            QImage image;
            carpet::Origin origin;
            if (!RenderImage(o, image, error, &origin)) {
                err << "weaver-render: " << (o.replay.empty() ? "" : o.replay + ": ") << error << '\n';
                return o.replay.empty() ? 1 : 2;
            }
            if (!o.replay.empty() && !MatchesRecord(replay, origin, error)) {
                err << "weaver-render: " << o.replay << ": " << error << '\n';
                return 2;
            }
            if (!CarpetPng(image, origin, o, png, error)) {
                err << "weaver-render: " << error << '\n';
                return 1;
            }
            if (!o.replay.empty() && !replay.picture.isNull()) {
                const long long differ = DifferentPixels(Scaled(image, std::max(replay.options.scale, 1)), replay.picture);
                if (differ != 0)
                    err << "weaver-render: note: the picture stored in " << o.replay
                        << (differ < 0 ? " has another size" : " differs in " + std::to_string(differ) + " pixels")
                        << " (a sweep that had not reached them showed an earlier carpet there)\n";
            }
            if (!toStdout) files.Add(o.out, png);
        }
        if (error = files.WriteAll(); !error.empty()) {
            err << "weaver-render: " << error << '\n';
            return 1;
        }
        if (toStdout) error = print(png, "picture");
        if (gridToStdout && error.empty()) error = print(grid, "grid");
        if (!error.empty()) {
            err << "weaver-render: " << error << '\n';
            return 1;
        }
        if (!o.gridFile.empty() && !gridToStdout) err << "weaver-render: wrote " << o.gridFile << '\n';
        if (!o.out.empty() && !toStdout) err << "weaver-render: wrote " << o.out << '\n';
        return 0;
    }

    if (!o.gridFile.empty() && !gridToStdout && GridIsInSeries(o)) {
        err << "weaver-render: --grid and --out name the same file " << o.gridFile << "\n";
        return 2;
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
        if (progressInPlace) err << '\n';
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
    if (gridToStdout) {
        if (error = print(Bytes(GridText(o)), "grid"); !error.empty()) return fail(error);
    } else if (!o.gridFile.empty()) {
        if (error = host::io::WriteFile(o.gridFile, Bytes(GridText(o))); !error.empty()) return fail(error);
        written.push_back(o.gridFile);
        err << "weaver-render: wrote " << o.gridFile << '\n';
    }
    const std::uint32_t base = *o.seed;
    err << "weaver-render: " << o.count << " carpets, seeds " << base << " to "
        << static_cast<std::uint32_t>(base + static_cast<std::uint32_t>(o.count - 1)) << ", into " << o.out << '\n';
    Series series(o, std::clamp(o.jobs > 0 ? o.jobs : UsableProcessors(), 1, o.count));
    for (int i = 0; i < o.count; ++i) try {
        Series::Image image = series.Take(i);
        if (image.thrown) std::rethrow_exception(image.thrown);
        if (!image.error.empty()) return fail("seed " + std::to_string(image.seed) + ": " + image.error);
        const std::string path = o.out + "carpet-" + std::to_string(image.seed) + ".png";
        if (error = host::io::WriteFile(path, image.png); !error.empty()) return fail(error);
        written.push_back(path);
        // Progress: in place on a terminal, one line per image elsewhere.
        err << (progressInPlace ? "\r" : "") << (i + 1) << '/' << o.count << (progressInPlace ? "" : "\n");
        err.flush();
    } catch (const std::bad_alloc&) {
        return fail(NotEnoughMemory(o));
    }
    if (progressInPlace) err << '\n';
    return 0;
}

}  // namespace

}  // namespace weaver_render
