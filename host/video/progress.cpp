#include "host/video/progress.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace host::video {

namespace {

std::string Clock(double seconds) {
    const long long s = std::max(0LL, std::llround(seconds));
    const std::string sec = std::to_string(s % 60);
    return std::to_string(s / 60) + ":" + (sec.size() < 2 ? "0" : "") + sec;
}

}  // namespace

Progress::Progress(std::ostream& out, bool terminal, long long total)
    : out_(out), terminal_(terminal), total_(total), start_(std::chrono::steady_clock::now()), lastDraw_(start_) {}

std::string Progress::Line(long long done, long long total, double seconds) {
    constexpr int kWidth = 30;
    const double part = total > 0 ? std::clamp(static_cast<double>(done) / static_cast<double>(total), 0.0, 1.0) : 0;
    const int filled = static_cast<int>(part * kWidth);
    std::string line = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                       std::string(static_cast<std::size_t>(kWidth - filled), '.') + "] " + std::to_string(done);
    if (total > 0) line += "/" + std::to_string(total);
    line += " frames, " + Clock(seconds) + " elapsed";
    if (total > 0 && done > 0) line += ", " + Clock(seconds * (1 / part - 1)) + " left";
    return line;
}

void Progress::Draw(long long done) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // The line is rewritten in place; the erase clears a longer one before it.
    out_ << '\r' << Line(done, total_, seconds) << "\x1b[K";
    out_.flush();
    drawn_ = true;
}

void Progress::Update(long long done) {
    if (!terminal_) return;
    const auto now = std::chrono::steady_clock::now();
    if (drawn_ && std::chrono::duration<double>(now - lastDraw_).count() < kRedrawSeconds) return;
    lastDraw_ = now;
    Draw(done);
}

void Progress::Done(long long done) {
    if (!terminal_) return;
    Draw(done);
    out_ << '\n';
}

}  // namespace host::video
