/*
 * Turns a saved carpet back into the options that made it and compares a newly made carpet with
 * the recorded one. ReadReplay fills one map of keys and texts from a PNG's chunks or a video's
 * metadata, checks the format version, then passes the values through ParseArguments and
 * SetParameter, so the command line's ranges hold here too. The recorded sweep and parameters stay
 * apart from the options: they are results, which MatchesRecord compares once the caller has made
 * the carpet again.
 */
#include "tools/weaver-render/replay.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <map>
#include <new>
#include <sstream>

#include "carpet/origin.h"
#include "host/arguments.h"
#include "host/image/png.h"
#include "host/memory.h"
#include "host/video/video_reader.h"
#include "host/video/video_writer.h"

namespace weaver_render {

namespace {

using Chunks = std::map<QString, QString>;

// Parses one chunk's value with the option that takes the same value, so
// that both keep to one set of ranges.
bool ParseChunk(const Chunks& chunks, const char* key, std::vector<std::string> args, RenderOptions& into,
                std::string& error, bool required = true) {
    const auto found = chunks.find(key);
    if (found == chunks.end()) {
        // An absent optional chunk succeeds without parsing, so `into` keeps the values it had.
        if (required) error = std::string("its ") + key + " chunk is missing";
        return !required;
    }
    const std::string value = found->second.toStdString();
    if (args.empty()) {
        std::istringstream words(value);  // a list of options as typed
        for (std::string w; words >> w;) args.push_back(w);
        // Options and values alternate: "--sweep tk8 --direction out" gives four words, of which 0
        // and 2 must be names from this list. The list also keeps a first word such as --seed from
        // reaching the copies below, where it would replace the recorded seed.
        for (std::size_t i = 0; i < args.size(); i += 2) {
            if (args[i] != "--set" && args[i] != "--sweep" && args[i] != "--direction") {
                error = std::string("chunk ") + key + ": '" + args[i] + "' is not an option it may hold";
                return false;
            }
        }
    } else {
        args.push_back(value);
    }
    // The scale alone: the picture it makes with the recorded size is
    // checked against the size limit once both are known.
    if (args[0] == "--scale") args.insert(args.end(), {"--size", "1x1"});
    args.insert(args.end(), {"--out", "unused.png"});
    RenderOptions parsed;
    if (!ParseArguments(args, parsed, error)) {
        error = std::string("chunk ") + key + ": " + error;
        return false;
    }
    // Only the fields this chunk stands for are copied. The rest of `parsed` holds defaults: after
    // "--pumps 3" its width is 1920, and copying that would undo a recorded size of 800x600. The
    // 1x1 that goes with --scale stays behind for the same reason.
    if (args[0] == "--seed") into.seed = parsed.seed;
    if (args[0] == "--size") {
        into.width = parsed.width;
        into.height = parsed.height;
    }
    if (args[0] == "--background") into.background = parsed.background;
    if (args[0] == "--pumps") into.pumps = parsed.pumps;
    if (args[0] == "--scale") into.scale = parsed.scale;
    // This chunk is told by its key, as its first word may be any of the three options it can
    // hold.
    if (std::string(key) == carpet::chunk::kOptions) {
        into.fixed = parsed.fixed;
        into.sweep = parsed.sweep;
        into.direction = parsed.direction;
    }
    return true;
}

// A video's own options: frame rate, hold, cycles, quality.
bool ParseVideoChunk(const Chunks& chunks, RenderOptions& into, std::string& error) {
    const auto found = chunks.find(kVideoChunk);
    // A file without this chunk is no error: fps stays 0 and hold -1, which stand for the
    // defaults.
    if (found == chunks.end()) return true;
    std::vector<std::string> args;
    std::istringstream words(found->second.toStdString());
    for (std::string w; words >> w;) args.push_back(w);
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (args[i] != "--fps" && args[i] != "--hold" && args[i] != "--count" && args[i] != "--quality") {
            error = std::string("chunk ") + kVideoChunk + ": '" + args[i] + "' is not an option it may hold";
            return false;
        }
    }
    args.insert(args.end(), {"--video", "unused.mp4"});
    RenderOptions parsed;
    if (!ParseArguments(args, parsed, error)) {
        error = std::string("chunk ") + kVideoChunk + ": " + error;
        return false;
    }
    into.fps = parsed.fps;
    into.hold = parsed.hold;
    into.count = parsed.count;
    into.lossless = parsed.lossless;
    return true;
}

// Reads a comma-separated list of NAME=VALUE and then requires a value for every entry of
// carpet::Parameters(). --set may fix just a few, but a record has to be whole because
// MatchesRecord compares them all. Each item is split at its first '=', so "A=1=2" hands "1=2" to
// SetParameter as the value. After a failure `p` may hold the items read so far.
bool ParseRecordedParameters(const QString& text, carpet::FixedParameters& p, std::string& error) {
    std::istringstream list(text.toStdString());
    for (std::string item; std::getline(list, item, ',');) {
        const std::size_t eq = item.find('=');
        if (eq == std::string::npos || !SetParameter(item.substr(0, eq), item.substr(eq + 1), p, error)) {
            error = std::string("chunk ") + carpet::chunk::kParameters + ": " +
                    (eq == std::string::npos ? "'" + item + "' is not NAME=VALUE" : error);
            return false;
        }
    }
    for (const carpet::ParameterInfo& info : carpet::Parameters()) {
        if (!(p.*info.field)) {
            error = std::string("chunk ") + carpet::chunk::kParameters + ": " + info.name + " is missing";
            return false;
        }
    }
    return true;
}

}  // namespace

namespace {

// The text a video of weaver-render's holds, as chunks.
bool ReadVideoChunks(const std::string& path, Chunks& chunks, std::string& error) {
    // The tags go into the same kind of map as PNG chunks, so ReadReplay looks up both alike. A
    // video leaves replay.picture null.
    std::map<std::string, std::string> tags;
    if (!host::video::ReadMetadata(path, tags, error)) return false;
    for (const auto& [key, value] : tags) chunks[QString::fromStdString(key)] = QString::fromStdString(value);
    return true;
}

// Loads the whole file and takes both the picture and the chunks from that one buffer. Lack of
// memory leaves as std::bad_alloc, while other problems return false with a message.
bool ReadPngChunks(const std::string& path, Replay& replay, Chunks& chunks, std::string& error) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        error = "cannot read " + path + ": " + file.errorString().toStdString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    // readAll cannot report a failure itself; it just returns fewer bytes. Without this check a
    // read error would look like a broken PNG.
    if (file.error() != QFileDevice::NoError) {
        error = "cannot read " + path + ": " + file.errorString().toStdString();
        return false;
    }
    // Qt refuses pictures beyond 128 MB by default; ours go up to the size limit.
    QImageReader::setAllocationLimit(static_cast<int>(host::PictureBytes(host::args::kMaxPixels, 1) >> 20) + 1);
    // The stored picture's size, for telling a picture too big for the memory
    // from a broken file: the decoder says only that it could not read.
    QSize stored;
    {
        // size() reads the header without decoding the pixels. If it fails, the size is invalid,
        // both memory tests below are skipped and Decode names the problem.
        QBuffer header;
        header.setData(bytes);
        header.open(QIODevice::ReadOnly);
        stored = QImageReader(&header, "png").size();
    }
    const auto outOfMemory = [&] {
        // No chunk has been parsed yet, so without these two lines the options would still say
        // 1920x1080.
        replay.options.width = stored.width();
        replay.options.height = stored.height();
        throw std::bad_alloc();
    };
    if (stored.isValid() && !host::AllocationAllowed(host::PictureBytes(stored.width(), stored.height())))
        outOfMemory();
    QString problem;
    if (!host::png::Decode(bytes, replay.picture, chunks, problem)) {
        // A null QImage means that its pixels could not be allocated. At four bytes a pixel, a
        // 10000x10000 picture asks for 400,000,000 bytes here. If the trial succeeds, the file is
        // reported as broken instead.
        if (stored.isValid() && QImage(stored, QImage::Format_ARGB32).isNull()) outOfMemory();
        error = path + ": " + problem.toStdString();
        return false;
    }
    return true;
}

}  // namespace

// The replay is reset first, so nothing of an earlier call remains. On false it may be partly
// filled.
bool ReadReplay(const std::string& path, Replay& replay, std::string& error) {
    replay = Replay{};
    Chunks chunks;
    if (!(host::video::IsVideoPath(path) ? ReadVideoChunks(path, chunks, error)
                                         : ReadPngChunks(path, replay, chunks, error)))
        return false;
    const auto format = chunks.find(carpet::chunk::kFormat);
    if (format == chunks.end()) {
        error = path + ": no carpet chunks (" + carpet::chunk::kFormat +
                " and the rest): not a carpet saved by weaver or weaver-render";
        return false;
    }
    // Only an exact match passes, and it is tested before any value is parsed.
    if (format->second != carpet::chunk::kFormatVersion) {
        error = path + ": its chunks are of another version (" + carpet::chunk::kFormat + " " +
                format->second.toStdString() + "; this version reads " + carpet::chunk::kFormatVersion + ")";
        return false;
    }
    RenderOptions& o = replay.options;
    // The chain stops at the first failure, so `error` names that chunk. Seed, size and background
    // are required; `false` marks those that may be absent.
    const bool read = ParseChunk(chunks, carpet::chunk::kSeed, {"--seed"}, o, error) &&
                      ParseChunk(chunks, carpet::chunk::kSize, {"--size"}, o, error) &&
                      ParseChunk(chunks, carpet::chunk::kBackground, {"--background"}, o, error) &&
                      ParseChunk(chunks, carpet::chunk::kOptions, {}, o, error, false) &&
                      ParseChunk(chunks, carpet::chunk::kPumps, {"--pumps"}, o, error, false) &&
                      ParseChunk(chunks, carpet::chunk::kScale, {"--scale"}, o, error, false) &&
                      ParseVideoChunk(chunks, o, error);
    if (!read) {
        error = path + ": " + error;
        return false;
    }
    const auto sweep = chunks.find(carpet::chunk::kSweep);
    const auto parameters = chunks.find(carpet::chunk::kParameters);
    if (sweep == chunks.end() || parameters == chunks.end()) {
        error = path + ": its " + (sweep == chunks.end() ? carpet::chunk::kSweep : carpet::chunk::kParameters) +
                " chunk is missing";
        return false;
    }
    // Kept as text, since MatchesRecord compares it with what SweepText writes; a change in that
    // wording would count as another carpet.
    replay.sweep = sweep->second.toStdString();
    if (!ParseRecordedParameters(parameters->second, replay.parameters, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Expects a replay for which ReadReplay returned true, so that every parameter has a recorded
// value. The sweep is compared first.
bool MatchesRecord(const Replay& replay, const carpet::Origin& made, std::string& error) {
    const std::string sweep = carpet::SweepText(made.sweep, made.direction);
    if (sweep != replay.sweep) {
        error = "this version makes another carpet from these chunks: the sweep is " + sweep + ", not " + replay.sweep;
        return false;
    }
    for (const carpet::ParameterInfo& info : carpet::Parameters()) {
        if (made.parameters.*info.field != replay.parameters.*info.field) {
            // Holds the differing parameter alone, so the message is about that one and not the
            // whole set.
            carpet::FixedParameters one;
            one.*info.field = made.parameters.*info.field;
            error = "this version makes another carpet from these chunks: it rolls " + carpet::ParametersText(one);
            return false;
        }
    }
    return true;
}

}  // namespace weaver_render
