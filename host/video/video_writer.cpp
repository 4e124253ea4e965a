#include "host/video/video_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/video/av_error.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace host::video {

namespace {

// The comment block of a GIF: "key: value" lines in sub-blocks of at most 255
// bytes. FFmpeg's GIF muxer writes no metadata, so the block is put after the
// header and global colour table once the file is complete.
std::string GifComment(const Settings& s) {
    std::string text;
    for (const auto& [key, value] : s.metadata) text += key + ": " + value + "\n";
    std::string block = "\x21\xFE";
    for (std::size_t at = 0; at < text.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, text.size() - at);
        block += static_cast<char>(n);
        block += text.substr(at, n);
    }
    block += '\0';
    return block;
}

std::string InsertGifComment(const std::string& file, const std::string& comment) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return std::strerror(errno);
    if (bytes.size() < 13 || bytes.compare(0, 6, "GIF89a") != 0) return "the GIF encoder wrote no header";
    const auto flags = static_cast<unsigned char>(bytes[10]);
    const std::size_t table = (flags & 0x80) ? 3u << ((flags & 7) + 1) : 0;
    if (bytes.size() < 13 + table) return "the GIF encoder wrote a short header";
    bytes.insert(13 + table, comment);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return out ? "" : std::strerror(errno);
}

}  // namespace

void FillScaled(std::uint32_t* frame, const std::uint32_t* picture, int w, int h, std::size_t stride, int n) {
    const std::size_t wide = static_cast<std::size_t>(w) * static_cast<std::size_t>(n);
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = frame + static_cast<std::size_t>(y) * static_cast<std::size_t>(n) * wide;
        const std::uint32_t* from = picture + static_cast<std::size_t>(y) * stride;
        if (n == 1) {
            std::copy_n(from, w, row);
            continue;
        }
        for (int x = 0; x < w; ++x) std::fill_n(row + static_cast<std::size_t>(x) * static_cast<std::size_t>(n), n, from[x]);
        for (int k = 1; k < n; ++k) std::copy_n(row, wide, row + static_cast<std::size_t>(k) * wide);
    }
}

void ColourSet::Add(const std::uint32_t* pixels, std::size_t n) {
    std::uint32_t last = 0;
    for (std::size_t i = 0; i < n && Fits(); ++i) {
        const std::uint32_t c = pixels[i] | 0xFF000000u;
        if (i > 0 && c == last) continue;
        last = c;
        if (colours_.insert(c).second) order_.push_back(c);
    }
}

struct Writer::State {
    std::string path, temp;
    Settings settings;
    Container container = Container::Mp4;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    SwsContext* sws = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    bool opened = false, finished = false;

    std::vector<std::uint32_t> slots[kSlots];
    std::vector<std::uint32_t> even;  // an odd or narrow frame, as the converter can read it
    static constexpr int kNarrow = 16;  // pixels
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<int> items;       // what the encoder takes next: a slot, or -1 for the frame before again
    int busyHead = 0, busy = 0;  // slots submitted and not yet encoded, a ring from busyHead
    bool stop = false;
    std::string error;  // the encoder's first failure
    std::thread thread;
    long long encoded = 0;

    // GIF: the palette of the last frame and where each colour sits in it.
    std::vector<std::uint32_t> palette;
    std::unordered_map<std::uint32_t, std::uint8_t> index;

    std::string Failure(const std::string& reason) const { return "cannot write " + path + ": " + reason; }

    ~State() {
        if (thread.joinable()) {
            {
                std::lock_guard lock(mutex);
                stop = true;
            }
            changed.notify_all();
            thread.join();
        }
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        if (format) {
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
        if (!temp.empty() && !finished) std::remove(temp.c_str());
    }

    std::string OpenCodec();
    std::string Encode(const std::uint32_t* pixels);
    std::string EncodeGifFrame(const std::uint32_t* pixels);
    std::string Drain();
    void Run();
};

std::string Writer::State::OpenCodec() {
    const Settings& s = settings;
    const bool lossless = s.quality == Quality::Lossless;
    const char* name = container == Container::Gif    ? "gif"
                       : container == Container::Webm ? "libvpx-vp9"
                       : lossless                     ? "libx264rgb"
                                                      : "libx264";
    const AVCodec* encoder = avcodec_find_encoder_by_name(name);
    if (!encoder) return std::string("this FFmpeg has no ") + name + " encoder";
    codec = avcodec_alloc_context3(encoder);
    if (!codec) throw std::bad_alloc();
    AVPixelFormat pixels = AV_PIX_FMT_YUV420P;
    if (container == Container::Gif)
        pixels = AV_PIX_FMT_PAL8;
    else if (lossless)
        pixels = container == Container::Webm ? AV_PIX_FMT_GBRP : AV_PIX_FMT_BGR0;
    codec->pix_fmt = pixels;
    // 4:2:0 H.264 needs even sides: an odd one gains a copy of its last row or column.
    const bool even = container == Container::Mp4 && !lossless;
    codec->width = even ? (s.width + 1) & ~1 : s.width;
    codec->height = even ? (s.height + 1) & ~1 : s.height;
    codec->time_base = AVRational{1, s.fps};
    codec->framerate = AVRational{s.fps, 1};
    codec->sample_aspect_ratio = AVRational{1, 1};
    if (container != Container::Gif) {
        codec->gop_size = 4 * s.fps;  // a key frame every 4 s: seeking stays quick
        codec->color_primaries = AVCOL_PRI_BT709;
        codec->color_trc = AVCOL_TRC_IEC61966_2_1;
        codec->colorspace = lossless ? AVCOL_SPC_RGB : AVCOL_SPC_SMPTE170M;
        codec->color_range = lossless ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    }
    if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    if (container == Container::Mp4) {
        // The fastest preset, without look-ahead or reordering: a full-HD
        // reveal encodes faster than it plays on two cores, and the encoder
        // holds a few frames instead of dozens; files are some three times
        // larger than at "veryfast" (docs/performance.md, "Videos").
        av_dict_set(&options, "preset", "ultrafast", 0);
        av_dict_set(&options, "tune", "zerolatency", 0);
        av_dict_set(&options, lossless ? "qp" : "crf", lossless ? "0" : "18", 0);
    } else if (container == Container::Webm) {
        av_dict_set(&options, "deadline", "realtime", 0);
        av_dict_set(&options, "cpu-used", "8", 0);
        av_dict_set(&options, "row-mt", "1", 0);
        if (lossless) {
            av_dict_set(&options, "lossless", "1", 0);
        } else {
            av_dict_set(&options, "crf", "30", 0);
            av_dict_set(&options, "b", "0", 0);
        }
    }
    const int opened = avcodec_open2(codec, encoder, &options);
    av_dict_free(&options);
    if (opened < 0) return std::string("the ") + name + " encoder refused the settings: " + AvError(opened);

    stream = avformat_new_stream(format, nullptr);
    if (!stream) throw std::bad_alloc();
    stream->time_base = codec->time_base;
    stream->avg_frame_rate = codec->framerate;
    if (const int e = avcodec_parameters_from_context(stream->codecpar, codec); e < 0) return AvError(e);

    frame = av_frame_alloc();
    packet = av_packet_alloc();
    if (!frame || !packet) throw std::bad_alloc();
    frame->format = codec->pix_fmt;
    frame->width = codec->width;
    frame->height = codec->height;
    if (av_frame_get_buffer(frame, 0) < 0) throw std::bad_alloc();
    if (container != Container::Gif && pixels != AV_PIX_FMT_BGR0) {
        // Same size: the flags choose only how chroma is averaged; bilinear
        // has the converter's fast paths (RGB to RGB planes is exact anyway).
        sws = sws_getContext(s.width, s.height, AV_PIX_FMT_BGR0, s.width, s.height, pixels, SWS_BILINEAR, nullptr,
                             nullptr, nullptr);
        if (!sws) return "the colour converter refused the frame size";
    }
    return {};
}

std::string Writer::State::EncodeGifFrame(const std::uint32_t* pixels) {
    const int w = settings.width, h = settings.height;
    // Keep the last palette while the frame's colours fit in it (so most
    // frames share the global one); otherwise start one from this frame.
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool fits = true;
        std::uint32_t last = 0;
        int lastIndex = -1;
        for (int y = 0; y < h && fits; ++y) {
            const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
            std::uint8_t* out = frame->data[0] + static_cast<std::ptrdiff_t>(y) * frame->linesize[0];
            for (int x = 0; x < w; ++x) {
                const std::uint32_t c = row[x] | 0xFF000000u;
                if (lastIndex < 0 || c != last) {
                    auto found = index.find(c);
                    if (found == index.end()) {
                        if (palette.size() == 256) {
                            fits = false;
                            break;
                        }
                        found = index.emplace(c, static_cast<std::uint8_t>(palette.size())).first;
                        palette.push_back(c);
                    }
                    last = c;
                    lastIndex = found->second;
                }
                out[x] = static_cast<std::uint8_t>(lastIndex);
            }
        }
        if (fits) {
            // Entries left unused are transparent: the encoder draws only
            // what changed, with one of them.
            auto* table = reinterpret_cast<std::uint32_t*>(frame->data[1]);
            std::fill_n(table, 256, 0u);
            std::copy(palette.begin(), palette.end(), table);
            return {};
        }
        palette.clear();
        index.clear();
    }
    return "a frame has more than 256 colours, which a GIF cannot hold; write .mp4 or .webm";
}

std::string Writer::State::Encode(const std::uint32_t* pixels) {
    const int w = settings.width, h = settings.height;
    // No pixels: the frame before again, as converted then (a copy on
    // write keeps it while the encoder holds it).
    if (pixels && av_frame_make_writable(frame) < 0) throw std::bad_alloc();
    if (!pixels) {
        // nothing to convert
    } else if (container == Container::Gif) {
        if (std::string e = EncodeGifFrame(pixels); !e.empty()) return e;
    } else if (!sws) {
        for (int y = 0; y < h; ++y)
            std::memcpy(frame->data[0] + static_cast<std::ptrdiff_t>(y) * frame->linesize[0],
                        pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(w),
                        static_cast<std::size_t>(w) * 4);
    } else {
        const auto* source = reinterpret_cast<const std::uint8_t*>(pixels);
        int stride = w * 4;
        if (w % 2 != 0 || w < kNarrow) {
            // 4:2:0 averages pixels in pairs, and the converter reads an odd
            // width's last partner from beyond the row: the next row's first
            // pixel, or past the frame's end. It also reads a narrow row in
            // whole blocks. Rows of an even width, the last pixel again, give
            // the edge its own colour, and a spare tail keeps every read
            // inside the copy.
            const std::size_t wide = static_cast<std::size_t>(w + w % 2);
            even.resize(wide * static_cast<std::size_t>(h) + kNarrow);
            for (int y = 0; y < h; ++y) {
                const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
                std::uint32_t* out = even.data() + static_cast<std::size_t>(y) * wide;
                std::copy(row, row + w, out);
                if (w % 2 != 0) out[w] = row[w - 1];
            }
            source = reinterpret_cast<const std::uint8_t*>(even.data());
            stride = static_cast<int>(wide * 4);
        }
        sws_scale(sws, &source, &stride, 0, h, frame->data, frame->linesize);
        // The padding of even sides: the last column and row again (luma;
        // the converter already gave chroma its rounded-up size).
        if (codec->width != w)
            for (int y = 0; y < h; ++y) {
                std::uint8_t* row = frame->data[0] + static_cast<std::ptrdiff_t>(y) * frame->linesize[0];
                row[w] = row[w - 1];
            }
        if (codec->height != h)
            std::memcpy(frame->data[0] + static_cast<std::ptrdiff_t>(h) * frame->linesize[0],
                        frame->data[0] + static_cast<std::ptrdiff_t>(h - 1) * frame->linesize[0],
                        static_cast<std::size_t>(codec->width));
    }
    frame->pts = encoded;
    if (const int e = avcodec_send_frame(codec, frame); e < 0) return "the encoder failed: " + AvError(e);
    return Drain();
}

// Every packet the encoder has ready, into the file.
std::string Writer::State::Drain() {
    while (true) {
        const int e = avcodec_receive_packet(codec, packet);
        if (e == AVERROR(EAGAIN) || e == AVERROR_EOF) return {};
        if (e < 0) return "the encoder failed: " + AvError(e);
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        const int written = av_interleaved_write_frame(format, packet);
        if (written < 0) return Failure(AvError(format->pb && format->pb->error < 0 ? format->pb->error : written));
    }
}

void Writer::State::Run() {
    while (true) {
        int slot;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return !items.empty() || stop; });
            if (items.empty()) return;
            slot = items.front();
        }
        std::string e;
        if (error.empty()) {
            try {
                e = Encode(slot >= 0 ? slots[slot].data() : nullptr);
            } catch (const std::bad_alloc&) {
                e = "not enough memory for the encoder";
            }
        }
        {
            std::lock_guard lock(mutex);
            if (error.empty()) error = e;
            items.pop_front();
            if (slot >= 0) {
                busyHead = (busyHead + 1) % kSlots;
                --busy;
            }
            ++encoded;
        }
        changed.notify_all();
    }
}

Writer::Writer() = default;
Writer::~Writer() = default;

std::string Writer::Open(const std::string& path, const Settings& settings) {
    // The libraries' own notes (encoder settings, statistics) are not for
    // the tools' users; failures come back as messages.
    av_log_set_level(AV_LOG_ERROR);
    s_ = std::make_unique<State>();
    State& s = *s_;
    s.path = path;
    s.settings = settings;
    const std::optional<Container> container = ContainerFor(path);
    if (!container) return "cannot write " + path + ": the name ends in none of .mp4, .webm, .gif";
    s.container = *container;
    if (std::string e = CheckFps(s.container, settings.fps); !e.empty()) return e;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return s.Failure("it is a directory");

    // The temporary beside the target: the rename stays on one file system.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return s.Failure(std::strerror(errno));
    ::close(fd);
    s.temp = temp;

    const char* muxer = s.container == Container::Gif ? "gif" : s.container == Container::Webm ? "webm" : "mp4";
    if (avformat_alloc_output_context2(&s.format, nullptr, muxer, s.temp.c_str()) < 0 || !s.format)
        throw std::bad_alloc();
    if (std::string e = s.OpenCodec(); !e.empty()) return e;
    if (s.container != Container::Gif)
        for (const auto& [key, value] : settings.metadata) av_dict_set(&s.format->metadata, key.c_str(), value.c_str(), 0);
    if (const int e = avio_open(&s.format->pb, s.temp.c_str(), AVIO_FLAG_WRITE); e < 0) return s.Failure(AvError(e));
    AVDictionary* options = nullptr;
    // The index first, so that a browser plays the file as it arrives; tags of any name.
    if (s.container == Container::Mp4) av_dict_set(&options, "movflags", "+faststart+use_metadata_tags", 0);
    if (s.container == Container::Gif) av_dict_set(&options, "loop", "0", 0);
    const int header = avformat_write_header(s.format, &options);
    av_dict_free(&options);
    if (header < 0) return s.Failure(AvError(header));

    const std::size_t pixels = static_cast<std::size_t>(settings.width) * static_cast<std::size_t>(settings.height);
    for (auto& slot : s.slots) slot.resize(pixels);
    if (settings.palette.size() <= 256)
        for (const std::uint32_t c : settings.palette)
            if (s.index.emplace(c | 0xFF000000u, static_cast<std::uint8_t>(s.palette.size())).second)
                s.palette.push_back(c | 0xFF000000u);
    s.opened = true;
    s.thread = std::thread([&s] { s.Run(); });
    return {};
}

std::uint32_t* Writer::Frame() {
    State& s = *s_;
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&] { return s.busy < kSlots; });
    return s.slots[(s.busyHead + s.busy) % kSlots].data();
}

std::string Writer::Submit() {
    State& s = *s_;
    {
        std::lock_guard lock(s.mutex);
        s.items.push_back((s.busyHead + s.busy) % kSlots);
        ++s.busy;
        if (!s.error.empty()) return s.error;
    }
    s.changed.notify_all();
    return {};
}

std::string Writer::Repeat() {
    State& s = *s_;
    {
        std::unique_lock lock(s.mutex);
        s.changed.wait(lock, [&] { return s.items.size() < kMaxQueued; });
        s.items.push_back(-1);
        if (!s.error.empty()) return s.error;
    }
    s.changed.notify_all();
    return {};
}

long long Writer::Frames() const noexcept {
    if (!s_) return 0;
    std::lock_guard lock(s_->mutex);
    return s_->encoded + static_cast<long long>(s_->items.size());
}

std::string Writer::Finish() {
    State& s = *s_;
    {
        std::lock_guard lock(s.mutex);
        s.stop = true;
    }
    s.changed.notify_all();
    s.thread.join();
    if (!s.error.empty()) return s.error;
    if (const int e = avcodec_send_frame(s.codec, nullptr); e < 0) return "the encoder failed: " + AvError(e);
    if (std::string e = s.Drain(); !e.empty()) return e;
    if (const int e = av_write_trailer(s.format); e < 0) return s.Failure(AvError(e));
    if (s.format->pb->error < 0) return s.Failure(AvError(s.format->pb->error));
    if (const int e = avio_closep(&s.format->pb); e < 0) return s.Failure(AvError(e));
    if (s.container == Container::Gif)
        if (std::string e = InsertGifComment(s.temp, GifComment(s.settings)); !e.empty()) return s.Failure(e);
    // On the disk before it takes the name.
    const int fd = ::open(s.temp.c_str(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0) {
        const std::string reason = std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return s.Failure(reason);
    }
    ::close(fd);
    // mkstemp made it for this user alone; the video is an ordinary file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(s.temp.c_str(), 0666 & ~mask);
    if (std::rename(s.temp.c_str(), s.path.c_str()) != 0) return s.Failure(std::strerror(errno));
    s.finished = true;
    return {};
}

}  // namespace host::video
