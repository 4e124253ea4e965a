#pragma once
// The persistent drawing surface both programs paint on: a 32-bit raster with a
// user coordinate system. Every operation shows at once, points outside are
// clipped silently, and the raster remembers which pixels were painted since the
// presenter last asked, as spans of rows, so that only those are shown.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "host/colour.h"
#include "host/numeric.h"

namespace host {

struct UserPoint {
    float x = 0.0f;
    float y = 0.0f;
};

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Storage that leaves new elements unwritten until the raster fills them: at
// very large sizes the first write to each fresh page is most of the cost,
// and the raster does that in bands (see Take). T is trivial.
template <class T>
class UnwrittenStore {
public:
    T* data() noexcept { return data_.get(); }
    const T* data() const noexcept { return data_.get(); }
    std::size_t size() const noexcept { return size_; }
    std::size_t capacity() const noexcept { return capacity_; }
    T& operator[](std::size_t i) noexcept { return data_[i]; }
    const T& operator[](std::size_t i) const noexcept { return data_[i]; }
    // Room for n elements, their values undefined until written; no block
    // larger than twice that is kept, and the old block is given back before
    // a larger one is taken. False (and nothing held) when memory runs short.
    bool Fit(std::size_t n) noexcept {
        if (capacity_ >= n && capacity_ / 2 <= n) return true;
        Release();
        if (n == 0) return true;
        data_.reset(new (std::nothrow) T[n]);  // default-initialised: nothing written
        if (!data_) return false;
        capacity_ = n;
        return true;
    }
    // n elements within the capacity, none written.
    void SetSize(std::size_t n) noexcept { size_ = std::min(n, capacity_); }
    void Release() noexcept {
        data_.reset();
        size_ = capacity_ = 0;
    }

private:
    std::unique_ptr<T[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

class Raster {
public:
    // Each row is cut into blocks of this many pixels (a power of two, at most
    // 256); a block remembers the first and last pixel painted in it, so a
    // painted span is exact up to one block's gaps.
    static constexpr int kSpanShift = 5;
    static constexpr int kSpanBlock = 1 << kSpanShift;

    Raster() = default;
    Raster(int width, int height) { Resize(width, height); }

    // New size in pixels: the surface is filled with the background. A user
    // scale stays (its corners now map to the new size); the pixel scale stays
    // a pixel scale. Storage far larger than the new size is given back.
    // Throws std::bad_alloc when memory for the size runs short (or
    // host::AllocationAllowed refuses it); the surface is then 0 x 0.
    void Resize(int width, int height);
    // The same for a window: when memory for width x height runs short, the
    // surface takes the largest size of the same shape that it can hold
    // (0 x 0 at worst) and false is returned. A surface larger than
    // AnswerPixels() is filled in bands with `answer` (if any) called between
    // them, as ClearSurface does; until the fill is done only FilledRows()
    // hold the background, and when the answer ends the program the rest is
    // never written.
    bool ResizeWithin(int width, int height, const std::function<bool()>& answer = {});
    // To about half the pixels, of the same shape, when memory for what the
    // surface goes with runs short; false when it has none left.
    bool Shrink() {
        if (width_ == 0 && height_ == 0) return false;
        ResizeWithin(width_ * 7 / 10, height_ * 7 / 10);
        return true;
    }
    // Bytes of storage the surface holds now (pixels and painted spans).
    std::size_t BytesHeld() const noexcept {
        return pixels_.capacity() * sizeof(std::uint32_t) + spans_.capacity() * sizeof(BlockSpan);
    }

    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }
    const std::uint32_t* Pixels() const noexcept { return pixels_.data(); }
    std::uint32_t* Pixels() noexcept { return pixels_.data(); }

    // The colour (0xBBGGRR) at a pixel; for tests and tools.
    Colour PixelAt(int px, int py) const noexcept { return FromArgb(pixels_[Index(px, py)]); }

    void SetBackground(Colour c) noexcept { background_ = c; }
    Colour Background() const noexcept { return background_; }

    // Pixels, origin at the top-left corner: the default scale.
    void SetPixelScale() noexcept;
    // (left, top) is the top-left corner of the surface, (right, bottom) the
    // bottom-right corner; the mapping between is linear.
    void SetUserScale(double left, double top, double right, double bottom) noexcept;
    double ScaleLeft() const noexcept { return left_; }
    double ScaleTop() const noexcept { return top_; }
    double ScaleRight() const noexcept { return right_; }
    double ScaleBottom() const noexcept { return bottom_; }

    void SetPenWidth(int width) noexcept { pen_ = std::max(1, width); }
    int PenWidth() const noexcept { return pen_; }

    UserPoint CurrentPoint() const noexcept { return current_; }

    // A dot PenWidth pixels wide at (x, y).
    void PlotPoint(float x, float y, Colour c) noexcept {
        current_ = {x, y};
        const double fx = (static_cast<double>(x) - left_) * sx_;
        const double fy = (static_cast<double>(y) - top_) * sy_;
        if (pen_ == 1) {
            // The nearest pixel, ties to even: whole user units land exactly,
            // and y and -y (x and -x) land on mirrored pixels.
            if (fx > -1.0 && fx < width_ + 1.0 && fy > -1.0 && fy < height_ + 1.0) {
                const long long px = NearestWhole(fx);
                const long long py = NearestWhole(fy);
                if (px < 0 || px >= width_ || py < 0 || py >= height_) return;
                pixels_[Index(static_cast<int>(px), static_cast<int>(py))] = ToArgb(c);
                MarkPainted(static_cast<int>(px), static_cast<int>(py));
            }
            return;
        }
        PlotWide(fx, fy, ToArgb(c));
    }

    void DrawLine(float x1, float y1, float x2, float y2, Colour c) noexcept;
    // A line from CurrentPoint to (x2, y2).
    void ContinueLine(float x2, float y2, Colour c) noexcept {
        DrawLine(current_.x, current_.y, x2, y2, c);
    }
    // An outline of radius r (horizontal units) around (x, y).
    void DrawCircle(float x, float y, float r, Colour c) noexcept;
    // Fills the surface with the background; CurrentPoint becomes (0, 0).
    // A surface larger than kAnswerPixels is filled in bands with the answer
    // (if any) called between them. When the answer resizes the surface, the
    // clear is done (a new size is all background); when it returns true
    // (the program has ended), the rest is left as it is.
    void ClearSurface();
    static constexpr std::size_t kAnswerPixels = std::size_t{1} << 23;
    // Pixels above which a clear or a fill answers, and a clear's band; a
    // fill's band is the rows that fit in an eighth of it (one at least),
    // because writing fresh pages costs many times a refill. Tests lower it
    // to make small surfaces answer.
    std::size_t AnswerPixels() const noexcept { return answerPixels_; }
    void SetAnswerPixels(std::size_t pixels) noexcept { answerPixels_ = std::max<std::size_t>(8, pixels); }
    // Rows that hold their pixels: all of them except while a new size is
    // being filled (inside its answers, or after one ended the program).
    int FilledRows() const noexcept {
        return width_ > 0 ? static_cast<int>(filled_ / static_cast<std::size_t>(width_)) : height_;
    }
    // Bands of fills so far, answered or not.
    long long FillBands() const noexcept { return fillBands_; }
    // Lets a window keep answering during a long clear. Empty: none.
    void SetAnswer(std::function<bool()> answer) { answer_ = std::move(answer); }
    // Answers called so far.
    long long Answers() const noexcept { return answers_; }

    // A user coordinate in pixel units (may lie outside); the pixel painted is
    // the nearest, ties to even.
    double ToPixelX(double x) const noexcept { return (x - left_) * sx_; }
    double ToPixelY(double y) const noexcept { return (y - top_) * sy_; }
    // The pixel a point at (x, y) paints (single-precision coordinates, as
    // the drawing operations take them).
    int PixelColumn(float x) const noexcept { return static_cast<int>(RoundHalfEven(ToPixelX(x))); }
    int PixelRow(float y) const noexcept { return static_cast<int>(RoundHalfEven(ToPixelY(y))); }

    bool HasPainted() const noexcept { return allDirty_ || paintedRowMax_ >= 0; }
    // Pixels written by the drawing operations since the raster was made (a
    // pixel painted twice counts twice; clearing counts nothing): the work a
    // host of fixed speed lets through.
    std::uint64_t PixelsPainted() const noexcept { return pixelsPainted_; }

    // Hands over the region painted since the last call and forgets it: disjoint
    // rectangles in bands, sorted by top and then left; every rectangle of a
    // band has the band's top and height, no two of a band touch, and two
    // bands next to each other differ. A band covers at most twice the area
    // of its rows' own spans.
    void TakePainted(std::vector<PixelRect>& out);
    template <class Emit>
    void TakePainted(Emit&& sink) {
        TakePainted(taken_);
        for (const PixelRect& r : taken_) sink(r);
    }

private:
    // First and last pixel painted in one block of a row, as offsets in the
    // block; first > last while nothing was painted there.
    struct BlockSpan {
        std::uint8_t first;
        std::uint8_t last;
    };
    static constexpr BlockSpan kNoSpan{0xFF, 0};

    std::size_t Index(int px, int py) const noexcept {
        return static_cast<std::size_t>(py) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(px);
    }

    void MarkPainted(int px, int py) noexcept {
        ++pixelsPainted_;
        BlockSpan& b = spans_[static_cast<std::size_t>(py) * blocksW_ + static_cast<std::size_t>(px >> kSpanShift)];
        const auto offset = static_cast<std::uint8_t>(px & (kSpanBlock - 1));
        b.first = std::min(b.first, offset);
        b.last = std::max(b.last, offset);
        paintedRowMin_ = std::min(paintedRowMin_, py);
        paintedRowMax_ = std::max(paintedRowMax_, py);
    }

    // Storage for width x height, without filling it; false (and nothing
    // held) when memory runs short.
    bool Reserve(int width, int height) noexcept;
    // The size taken: filled with the background (in bands, answering, when
    // large), every pixel to present.
    void Take(int width, int height, const std::function<bool()>& answer);
    void ForgetPainted() noexcept;
    void RecomputeScale() noexcept;
    void PlotWide(double fx, double fy, std::uint32_t argb) noexcept;
    // Sets one pixel given in pixel coordinates, clipped.
    void SetPixel(long long px, long long py, std::uint32_t argb) noexcept {
        if (px < 0 || py < 0 || px >= width_ || py >= height_) return;
        pixels_[Index(static_cast<int>(px), static_cast<int>(py))] = argb;
        MarkPainted(static_cast<int>(px), static_cast<int>(py));
    }
    void Stamp(long long px, long long py, std::uint32_t argb) noexcept;

    int width_ = 0;
    int height_ = 0;
    UnwrittenStore<std::uint32_t> pixels_;
    std::size_t filled_ = 0;  // pixels written since the size was taken
    Colour background_ = 0;

    bool pixelScale_ = true;
    double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    double sx_ = 1, sy_ = 1;

    int pen_ = 1;
    UserPoint current_;

    std::size_t blocksW_ = 0;
    UnwrittenStore<BlockSpan> spans_;
    bool allDirty_ = false;
    int paintedRowMin_ = 0, paintedRowMax_ = -1;
    std::uint64_t pixelsPainted_ = 0;
    std::function<bool()> answer_;
    long long answers_ = 0;
    std::size_t answerPixels_ = kAnswerPixels;
    long long fillBands_ = 0;
    long long sizes_ = 0;  // sizes taken, to notice one taken during an answer
    // Workspace of TakePainted, kept to avoid allocating per frame.
    std::vector<PixelRect> taken_, row_, band_;
};

}  // namespace host
