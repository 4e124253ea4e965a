#include "host/raster.h"

#include <cmath>
#include <limits>
#include <new>
#include <utility>

#include "host/memory.h"

namespace host {

bool Raster::Reserve(int width, int height) noexcept {
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::size_t blocks = ((static_cast<std::size_t>(width) + kSpanBlock - 1) >> kSpanShift) *
                               static_cast<std::size_t>(height);
    if (!AllocationAllowed(PictureBytes(width, height)) || !pixels_.Fit(pixels) || !spans_.Fit(blocks)) {
        pixels_.Release();
        filled_ = 0;
        spans_.Release();
        width_ = height_ = 0;
        blocksW_ = 0;
        return false;
    }
    return true;
}

void Raster::Take(int width, int height, const std::function<bool()>& answer) {
    const long long sizes = ++sizes_;
    width_ = width;
    height_ = height;
    const std::size_t w = static_cast<std::size_t>(width_);
    const std::size_t h = static_cast<std::size_t>(height_);
    // Within the capacity just reserved: no allocation.
    pixels_.SetSize(w * h);
    filled_ = 0;
    blocksW_ = (w + kSpanBlock - 1) >> kSpanShift;
    spans_.SetSize(blocksW_ * h);
    paintedRowMin_ = std::numeric_limits<int>::max();
    paintedRowMax_ = -1;
    allDirty_ = true;
    if (pixelScale_)
        SetPixelScale();
    else
        RecomputeScale();
    // Rows and their spans last, so that an answer sees a whole surface of
    // the new size with its first FilledRows() ready.
    const std::uint32_t argb = ToArgb(background_);
    const std::size_t band = w * h > answerPixels_ && answer ? std::max<std::size_t>(1, answerPixels_ / 8 / w) : h;
    for (std::size_t row = 0; row < h;) {
        const std::size_t end = std::min(h, row + band);
        std::fill(spans_.data() + row * blocksW_, spans_.data() + end * blocksW_, kNoSpan);
        std::fill(pixels_.data() + row * w, pixels_.data() + end * w, argb);
        filled_ = end * w;
        row = end;
        ++fillBands_;
        if (row == h) break;
        ++answers_;
        if (answer()) return;          // ended: nobody sees the rest
        if (sizes_ != sizes) return;  // taken again meanwhile, and filled there
    }
}

void Raster::Resize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (!Reserve(width, height)) {
        Take(0, 0, {});
        throw std::bad_alloc();
    }
    Take(width, height, {});
}

bool Raster::ResizeWithin(int width, int height, const std::function<bool()>& answer) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (Reserve(width, height)) {
        Take(width, height, answer);
        return true;
    }
    // The largest size of the same shape that fits, found by halving the
    // interval of the longer side; the shorter follows it in proportion.
    const bool wide = width >= height;
    const int longSide = wide ? width : height;
    const int shortSide = wide ? height : width;
    auto sizeFor = [&](int side) {
        const int other = static_cast<int>(static_cast<long long>(side) * shortSide / std::max(1, longSide));
        return wide ? std::pair{side, other} : std::pair{other, side};
    };
    int fits = 0, fails = longSide;
    while (fails - fits > 1) {
        const int mid = fits + (fails - fits) / 2;
        const auto [w, h] = sizeFor(mid);
        if (Reserve(w, h))
            fits = mid;
        else
            fails = mid;
    }
    const auto [w, h] = sizeFor(fits);
    if (!Reserve(w, h)) {
        Take(0, 0, {});
        return false;
    }
    Take(w, h, answer);
    return false;
}

void Raster::SetPixelScale() noexcept {
    SetUserScale(0.0, 0.0, width_, height_);
    pixelScale_ = true;
}

void Raster::SetUserScale(double left, double top, double right, double bottom) noexcept {
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    pixelScale_ = false;
    RecomputeScale();
}

void Raster::RecomputeScale() noexcept {
    sx_ = right_ != left_ ? width_ / (right_ - left_) : 1.0;
    sy_ = bottom_ != top_ ? height_ / (bottom_ - top_) : 1.0;
}

void Raster::ClearSurface() {
    const std::uint32_t argb = ToArgb(background_);
    const long long sizes = sizes_;
    for (std::size_t at = 0, n = pixels_.size(); at < n;) {
        const std::size_t end = std::min(n, at + answerPixels_);
        std::fill(pixels_.data() + at, pixels_.data() + end, argb);
        at = end;
        filled_ = std::max(filled_, at);
        if (at == n || !answer_) continue;
        ++answers_;
        if (answer_()) break;       // ended: nobody sees the rest
        if (sizes_ != sizes) break;  // resized meanwhile: all background
    }
    current_ = {0.0f, 0.0f};
    ForgetPainted();
    allDirty_ = true;
}

void Raster::ForgetPainted() noexcept {
    if (allDirty_) {
        std::fill(spans_.data(), spans_.data() + spans_.size(), kNoSpan);
    } else if (paintedRowMax_ >= 0) {
        std::fill(spans_.data() + static_cast<std::size_t>(paintedRowMin_) * blocksW_,
                  spans_.data() + static_cast<std::size_t>(paintedRowMax_ + 1) * blocksW_, kNoSpan);
    }
    allDirty_ = false;
    paintedRowMin_ = std::numeric_limits<int>::max();
    paintedRowMax_ = -1;
}

namespace {
// Spans of a row this close together are handed over as one: a few pixels
// more to copy cost less than one more rectangle.
constexpr int kMergeGap = 3;

// A row joins the band above when each of its spans meets the band's span in
// the same place and the band, widened to take it, stays at most twice the
// rows' own spans in area: a ring or a slanted edge moving between two frames
// is then a few dozen rectangles instead of one or more per row, each of which
// costs a request to the display server. Rows the same as the band always
// join, which keeps that bound.
bool Widen(std::vector<PixelRect>& band, long long& bandArea, int bandRows, const std::vector<PixelRect>& row) {
    if (band.size() != row.size() || band.empty()) return false;
    long long rowArea = 0;
    long long widened = 0;
    int lastEnd = std::numeric_limits<int>::min();
    for (std::size_t i = 0; i < band.size(); ++i) {
        const PixelRect& a = band[i];
        const PixelRect& b = row[i];
        if (b.x > a.x + a.width + kMergeGap || a.x > b.x + b.width + kMergeGap) return false;
        const int x0 = std::min(a.x, b.x);
        const int x1 = std::max(a.x + a.width, b.x + b.width);
        if (i > 0 && x0 <= lastEnd + kMergeGap) return false;  // spans of a band stay apart
        lastEnd = x1;
        rowArea += b.width;
        widened += x1 - x0;
    }
    if (widened * (bandRows + 1) > 2 * (bandArea + rowArea)) return false;
    for (std::size_t i = 0; i < band.size(); ++i) {
        const int x0 = std::min(band[i].x, row[i].x);
        const int x1 = std::max(band[i].x + band[i].width, row[i].x + row[i].width);
        band[i].x = x0;
        band[i].width = x1 - x0;
    }
    bandArea += rowArea;
    return true;
}
}  // namespace

void Raster::TakePainted(std::vector<PixelRect>& out) {
    out.clear();
    if (allDirty_) {
        if (width_ > 0 && height_ > 0) out.push_back(PixelRect{0, 0, width_, height_});
        ForgetPainted();
        return;
    }
    band_.clear();
    int bandTop = 0;
    long long bandArea = 0;  // the area of the band's rows' own spans
    auto closeBand = [&](int end) {
        for (PixelRect r : band_) {
            r.y = bandTop;
            r.height = end - bandTop;
            out.push_back(r);
        }
    };
    for (int y = paintedRowMin_; y <= paintedRowMax_; ++y) {
        row_.clear();
        BlockSpan* blocks = &spans_[static_cast<std::size_t>(y) * blocksW_];
        for (std::size_t b = 0; b < blocksW_; ++b) {
            BlockSpan& s = blocks[b];
            if (s.first > s.last) continue;
            const int x0 = static_cast<int>(b << kSpanShift) + s.first;
            const int x1 = static_cast<int>(b << kSpanShift) + s.last + 1;
            s = kNoSpan;
            if (!row_.empty() && x0 <= row_.back().x + row_.back().width + kMergeGap)
                row_.back().width = x1 - row_.back().x;
            else
                row_.push_back(PixelRect{x0, y, x1 - x0, 1});
        }
        if (y > paintedRowMin_ && Widen(band_, bandArea, y - bandTop, row_)) continue;
        closeBand(y);
        band_.swap(row_);
        bandTop = y;
        bandArea = 0;
        for (const PixelRect& r : band_) bandArea += r.width;
    }
    closeBand(paintedRowMax_ + 1);
    paintedRowMin_ = std::numeric_limits<int>::max();
    paintedRowMax_ = -1;
}

namespace {
// Pixel coordinates far outside the surface are clamped before they become
// integers; nothing out there is painted anyway.
long long PixelIndex(double f) noexcept {
    constexpr double kFar = 1e9;
    if (!(f > -kFar)) return static_cast<long long>(-kFar);
    if (!(f < kFar)) return static_cast<long long>(kFar);
    return static_cast<long long>(RoundHalfEven(f));
}
}  // namespace

void Raster::Stamp(long long px, long long py, std::uint32_t argb) noexcept {
    if (pen_ == 1) {
        SetPixel(px, py, argb);
        return;
    }
    // A square dot centred on the pixel (one pixel more up and left for even widths).
    const long long lo = -(pen_ / 2);
    for (long long dy = lo; dy < lo + pen_; ++dy)
        for (long long dx = lo; dx < lo + pen_; ++dx) SetPixel(px + dx, py + dy, argb);
}

void Raster::PlotWide(double fx, double fy, std::uint32_t argb) noexcept {
    Stamp(PixelIndex(fx), PixelIndex(fy), argb);
}

void Raster::DrawLine(float x1, float y1, float x2, float y2, Colour c) noexcept {
    current_ = {x2, y2};
    const std::uint32_t argb = ToArgb(c);
    double ax = ToPixelX(x1), ay = ToPixelY(y1);
    double bx = ToPixelX(x2), by = ToPixelY(y2);
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) return;

    // Clip to a margin around the surface first (Liang-Barsky), so that a line
    // reaching far outside costs no more than its visible part.
    const double margin = pen_ + 1.0;
    const double xmin = -margin, ymin = -margin, xmax = width_ + margin, ymax = height_ + margin;
    double t0 = 0.0, t1 = 1.0;
    const double dx = bx - ax, dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - xmin, xmax - ax, ay - ymin, ymax - ay};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0) {
            if (r > t1) return;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return;
            t1 = std::min(t1, r);
        }
    }
    long long x = PixelIndex(ax + t0 * dx), y = PixelIndex(ay + t0 * dy);
    const long long xe = PixelIndex(ax + t1 * dx), ye = PixelIndex(ay + t1 * dy);

    // Bresenham, both end points included.
    const long long sdx = std::llabs(xe - x), sdy = -std::llabs(ye - y);
    const long long stepx = x < xe ? 1 : -1, stepy = y < ye ? 1 : -1;
    long long err = sdx + sdy;
    for (;;) {
        Stamp(x, y, argb);
        if (x == xe && y == ye) break;
        const long long e2 = 2 * err;
        if (e2 >= sdy) {
            err += sdy;
            x += stepx;
        }
        if (e2 <= sdx) {
            err += sdx;
            y += stepy;
        }
    }
}

void Raster::DrawCircle(float x, float y, float r, Colour c) noexcept {
    const std::uint32_t argb = ToArgb(c);
    const double fx = ToPixelX(x), fy = ToPixelY(y);
    const double fr = std::fabs(static_cast<double>(r) * sx_);
    current_ = {x, y};
    if (!std::isfinite(fx) || !std::isfinite(fy) || !std::isfinite(fr)) return;
    const long long cx = PixelIndex(fx), cy = PixelIndex(fy);
    const long long radius = static_cast<long long>(std::llround(std::min(fr, 1e6)));
    // Entirely outside: nothing to draw.
    if (cx + radius < -1 || cy + radius < -1 || cx - radius > width_ || cy - radius > height_) return;
    if (radius == 0) {
        Stamp(cx, cy, argb);
        return;
    }
    // Midpoint circle: one octant computed, eight mirrored.
    long long px = radius, py = 0, err = 1 - radius;
    while (px >= py) {
        Stamp(cx + px, cy + py, argb);
        Stamp(cx + py, cy + px, argb);
        Stamp(cx - py, cy + px, argb);
        Stamp(cx - px, cy + py, argb);
        Stamp(cx - px, cy - py, argb);
        Stamp(cx - py, cy - px, argb);
        Stamp(cx + py, cy - px, argb);
        Stamp(cx + px, cy - py, argb);
        ++py;
        if (err < 0) {
            err += 2 * py + 1;
        } else {
            --px;
            err += 2 * (py - px) + 1;
        }
    }
}

}  // namespace host
