/*
 * Reads a video file through FFmpeg, either for its tags alone or for its pictures. Both functions
 * open the file through Input, which closes it on every return path, and report failure as false
 * with a message. Decoding passes packets of one video stream to the codec, converts each frame
 * that comes out to 32-bit pixels and hands it to the caller's function before going on.
 */
#include "host/video/video_reader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "host/video/av_error.h"

#include <memory>
#include <sstream>

namespace host::video {

namespace {

struct Input {
    AVFormatContext* format = nullptr;
    // Also runs after a failed Open: avformat_open_input leaves the pointer null on failure, and
    // closing a null context does nothing.
    ~Input() { avformat_close_input(&format); }
    bool Open(const std::string& path, std::string& error) {
        if (const int e = avformat_open_input(&format, path.c_str(), nullptr, nullptr); e < 0) {
            error = "cannot read " + path + ": " + AvError(e);
            return false;
        }
        if (const int e = avformat_find_stream_info(format, nullptr); e < 0) {
            error = path + ": not a video (" + AvError(e) + ")";
            return false;
        }
        return true;
    }
};

}  // namespace

bool ReadMetadata(const std::string& path, std::map<std::string, std::string>& tags, std::string& error) {
    tags.clear();
    Input input;
    if (!input.Open(path, error)) return false;
    // The empty key with AV_DICT_IGNORE_SUFFIX matches every entry; passing the previous entry
    // back continues the walk after it.
    const AVDictionaryEntry* e = nullptr;
    while ((e = av_dict_get(input.format->metadata, "", e, AV_DICT_IGNORE_SUFFIX))) tags[e->key] = e->value;
    // Splits at the first ": ", so "title: a: b" stores "a: b" under title; lines without the
    // separator are skipped. A key found here replaces a container tag of the same name. The
    // stream holds its own copy of the text, so changing tags during the loop does not disturb it.
    if (const auto comment = tags.find("comment"); comment != tags.end()) {
        std::istringstream lines(comment->second);
        for (std::string line; std::getline(lines, line);)
            if (const std::size_t colon = line.find(": "); colon != std::string::npos)
                tags[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return true;
}

bool DecodeFrames(const std::string& path, const std::function<void(const DecodedFrame&)>& each, std::string& error,
                  double* duration) {
    Input input;
    if (!input.Open(path, error)) return false;
    AVFormatContext* format = input.format;
    const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video < 0) {
        error = path + ": no video stream";
        return false;
    }
    const AVStream* stream = format->streams[video];
    // The container counts in units of 1 / AV_TIME_BASE second; an unknown length becomes 0.
    if (duration) *duration = format->duration > 0 ? static_cast<double>(format->duration) / AV_TIME_BASE : 0;
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> codec(avcodec_alloc_context3(decoder),
                                                                     [](AVCodecContext* c) { avcodec_free_context(&c); });
    if (!decoder || !codec || avcodec_parameters_to_context(codec.get(), stream->codecpar) < 0 ||
        avcodec_open2(codec.get(), decoder, nullptr) < 0) {
        error = path + ": no decoder for its video";
        return false;
    }
    std::unique_ptr<AVFrame, void (*)(AVFrame*)> frame(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
    std::unique_ptr<AVPacket, void (*)(AVPacket*)> packet(av_packet_alloc(), [](AVPacket* p) { av_packet_free(&p); });
    SwsContext* sws = nullptr;
    DecodedFrame out;
    // Empties the decoder after each send. One packet may yield no frame or several, so running
    // out (EAGAIN) and the end of the stream both count as success. Leaving frames inside could
    // make the next send refuse its packet.
    auto receive = [&]() -> bool {
        while (true) {
            const int e = avcodec_receive_frame(codec.get(), frame.get());
            if (e == AVERROR(EAGAIN) || e == AVERROR_EOF) return true;
            if (e < 0) {
                error = path + ": " + AvError(e);
                return false;
            }
            out.width = frame->width;
            out.height = frame->height;
            // The same DecodedFrame serves every frame, so a callback that wants to keep the
            // pixels must copy them.
            out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
            // The inverse of the writer's conversion (exact for RGB and palettes).
            sws = sws_getCachedContext(sws, out.width, out.height, static_cast<AVPixelFormat>(frame->format), out.width,
                                       out.height, AV_PIX_FMT_BGRA,
                                       SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
            auto* target = reinterpret_cast<std::uint8_t*>(out.pixels.data());
            const int stride = out.width * 4;
            sws_scale(sws, frame->data, frame->linesize, 0, out.height, &target, &stride);
            // Forces alpha to opaque, whatever the source format held there.
            for (std::uint32_t& p : out.pixels) p |= 0xFF000000u;
            const std::int64_t pts = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : 0;
            // Time counts from the stream's own start: with a time base of 1/30, a start of 15 and
            // a timestamp of 45, the frame is shown at 1.0 second.
            out.seconds = static_cast<double>(pts - (stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0)) *
                          av_q2d(stream->time_base);
            each(out);
        }
    };
    bool good = true;
    while (good && av_read_frame(format, packet.get()) >= 0) {
        if (packet->stream_index == video) good = avcodec_send_packet(codec.get(), packet.get()) >= 0 && receive();
        // Packets of other streams are released too, since each read fills the same packet anew.
        av_packet_unref(packet.get());
    }
    // A null packet tells the decoder that the input is over, so it gives up the frames it was
    // still holding back, for instance for reordering.
    if (good) good = avcodec_send_packet(codec.get(), nullptr) >= 0 && receive();
    sws_freeContext(sws);
    // A refused send leaves no text of its own; a message set by receive is more exact and is
    // kept.
    if (!good && error.empty()) error = path + ": the video cannot be decoded";
    return good;
}

}  // namespace host::video
