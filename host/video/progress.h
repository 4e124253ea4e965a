#pragma once
// Progress of a long export on a terminal: a bar with the frames done, the
// time taken and the time left, redrawn in place a few times a second.
// Silent when the output is not a terminal (a log gains nothing from it).

#include <chrono>
#include <functional>
#include <ostream>
#include <string>

namespace host::video {

class Progress {
public:
    // total: frames expected; 0 when not known yet.
    Progress(std::ostream& out, bool terminal, long long total);
    void SetTotal(long long total) noexcept { total_ = total; }
    // Told of the progress as well (a window's title), at most every
    // kRedrawSeconds and once at the end; returning false asks the export to
    // stop (the window is closing).
    using Listener = std::function<bool(long long done, long long total)>;
    void SetListener(Listener listener) { listener_ = std::move(listener); }
    bool Cancelled() const noexcept { return cancelled_; }
    // done frames so far; redraws at most every kRedrawSeconds.
    void Update(long long done);
    // The last state, and the line ended.
    void Done(long long done);
    // The bar's line as it is drawn (for tests): done of total, seconds taken.
    static std::string Line(long long done, long long total, double seconds);

    static constexpr double kRedrawSeconds = 0.1;

private:
    void Draw(long long done);

    std::ostream& out_;
    bool terminal_;
    long long total_;
    std::chrono::steady_clock::time_point start_, lastDraw_;
    bool drawn_ = false;
    Listener listener_;
    bool cancelled_ = false;
};

}  // namespace host::video
