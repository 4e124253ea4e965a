/*
 * Turns a count of finished frames into a text bar and into calls to an optional listener. Update
 * passes both through one time limit; Draw sends what Line builds to the stream, and Done reports
 * the last state without that limit. A listener works without a terminal too.
 */
#include "host/video/progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace host::video {

namespace {

std::string Clock(double seconds) {
    // Minutes are not carried into hours: 75.4 gives 1:15 and 3600 gives 60:00. Negative times
    // show as 0:00.
    const long long s = std::max(0LL, std::llround(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
    return text;
}

}  // namespace

Progress::Progress(std::ostream& out, bool terminal, long long total)
    : out_(out), terminal_(terminal), total_(total), start_(std::chrono::steady_clock::now()), lastDraw_(start_) {}

std::string Progress::Line(long long done, long long total, double seconds) {
    constexpr int kWidth = 30;
    const double part = total > 0 ? std::clamp(static_cast<double>(done) / static_cast<double>(total), 0.0, 1.0) : 0;
    // Truncated, so the bar is full only when done reaches total: 30 of 120 gives 7 of 30 marks,
    // and after 10 seconds the estimate below is 10 * (4 - 1) = 30 seconds left.
    const auto filled = static_cast<std::size_t>(part * kWidth);
    std::string line(1, '[');
    line.append(filled, '#').append(kWidth - filled, '.').append("] ").append(std::to_string(done));
    if (total > 0) line.append("/").append(std::to_string(total));
    line.append(" frames, ").append(Clock(seconds)).append(" elapsed");
    if (total > 0 && done > 0) line.append(", ").append(Clock(seconds * (1 / part - 1))).append(" left");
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
    if (!terminal_ && !listener_) return;
    const auto now = std::chrono::steady_clock::now();
    if (drawn_ && std::chrono::duration<double>(now - lastDraw_).count() < kRedrawSeconds) return;
    lastDraw_ = now;
    if (listener_ && !listener_(done, total_)) cancelled_ = true;
    if (terminal_) Draw(done);
    // Set here as well as in Draw, so the time limit also holds when there is only a listener.
    drawn_ = true;
}

void Progress::Done(long long done) {
    if (listener_) listener_(done, total_);
    if (!terminal_) return;
    Draw(done);
    out_ << '\n';
}

}  // namespace host::video
