// Form1 in a page: the MORVA carpets on the browser host. The page (weaver.js)
// forwards the mouse, the size of its canvas in device pixels and the timer's
// ticks; the info text is an element over the canvas. One engine per page.

#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <string>

#include "carpet/carpet.h"
#include "carpet/origin.h"
#include "host/random.h"
#include "host/version.h"
#include "host/web/page_host.h"

EM_JS(void, weaver_page_text, (int visible, const char* text, int width, int height),
      { Module.page.text(visible, text ? UTF8ToString(text) : null, width, height); });

namespace carpet::web {

namespace {

constexpr int kTimer1 = 1;

// Restarts the sequence from the seed given, then from the next one for each
// image: a page opened with a seed shows the same carpets, in the same order,
// as weaver-render --seed N --count K writes.
class SeriesRandom final : public host::RandomSource {
public:
    float NextRandom() override { return random_.NextRandom(); }
    void ReseedFromClock() override {
        if (next_) {
            random_.Seed(*next_);
            if (!fixed_) *next_ += 1;
        } else {
            random_.ReseedFromClock();
        }
    }
    std::optional<std::uint32_t> LastSeed() const override { return random_.LastSeed(); }
    // Every image from this seed on, or (fixed) every image with this seed.
    void From(std::uint32_t seed, bool fixed) {
        next_ = seed;
        fixed_ = fixed;
    }
    void Free() { fixed_ = false; }

private:
    host::Random random_;
    std::optional<std::uint32_t> next_;
    bool fixed_ = false;
};

class PageWindow final : public Window {
public:
    PageWindow() : host_(raster_), timer_(kTimer1), engine_(*this, random_) {}

    Carpet& Engine() noexcept { return engine_; }
    host::web::PageHost& Host() noexcept { return host_; }
    SeriesRandom& Random() noexcept { return random_; }
    // The client area in device pixels: the raster takes the new size.
    void SetClientSize(int width, int height) {
        width_ = width;
        height_ = height;
        raster_.Resize(width, height);
    }

    host::Raster& Surface() override { return raster_; }
    void PumpEvents() override { host_.PumpEvents(); }
    void KeepAnswering() override { host_.KeepAnswering(); }
    void Beep() override { host_.Beep(); }
    void EndProgram() override { host_.EndProgram(); }
    host::WindowState State() const override { return host::WindowState::Normal; }
    int ClientWidth() const override { return width_; }
    int ClientHeight() const override { return height_; }
    // A page has no frame: its outer size is its client area, and the page
    // cannot make the browser's window larger.
    int OuterWidthTwips() const override { return width_ * host::kTwipsPerPixel; }
    int OuterHeightTwips() const override { return height_ * host::kTwipsPerPixel; }
    void SetOuterWidthTwips(int) override {}
    void SetOuterHeightTwips(int) override {}
    bool TextVisible() const override { return textVisible_; }
    void SetTextVisible(bool visible) override {
        textVisible_ = visible;
        weaver_page_text(visible, nullptr, -1, -1);
    }
    void SetText(const std::string& text) override { weaver_page_text(textVisible_, text.c_str(), -1, -1); }
    void SetTextSize(int width, int height) override { weaver_page_text(textVisible_, nullptr, width, height); }
    host::Timer& Timer1() override { return timer_; }
    bool ShrinkSurface() override { return raster_.Shrink(); }

private:
    host::Raster raster_;
    host::web::PageHost host_;
    host::web::PageTimer timer_;
    SeriesRandom random_;
    Carpet engine_;
    int width_ = 0, height_ = 0;
    bool textVisible_ = true;
};

std::unique_ptr<PageWindow> page;
std::string chunks;

}  // namespace

}  // namespace carpet::web

using carpet::web::page;

extern "C" {

// The page is loaded: the window opens at this size, covered by its info
// text. seed >= 0 starts the sequence there; with fixed, every image is the
// carpet of that seed and the text is hidden, as weaver-render makes it.
EMSCRIPTEN_KEEPALIVE void weaver_start(int width, int height, double seed, int fixed) {
    page = std::make_unique<carpet::web::PageWindow>();
    page->SetClientSize(width, height);
    page->Engine().Form_Load();
    // After the load's own restart, so that the first image has this seed.
    if (seed >= 0) page->Random().From(static_cast<std::uint32_t>(seed), fixed != 0);
    page->Engine().Form_Resize();
    if (fixed) {
        page->SetTextVisible(false);
        page->Timer1().SetEnabled(true);
    }
}

// Timer1's tick: entered asynchronously, since the engine's loops suspend it.
EMSCRIPTEN_KEEPALIVE void weaver_tick() {
    if (page) page->Host().Tick([] { page->Engine().Timer1_Timer(); });
}

// Images shown so far (ticks that painted).
EMSCRIPTEN_KEEPALIVE double weaver_images() { return page ? static_cast<double>(page->Host().PaintedTicks()) : 0; }

// 1 left, 2 right, 4 middle.
EMSCRIPTEN_KEEPALIVE void weaver_mouse_down(int button) {
    if (page) page->Host().Handle([button] { page->Engine().Form_MouseDown(button); });
}

// The canvas's new size in device pixels.
EMSCRIPTEN_KEEPALIVE void weaver_resize(int width, int height) {
    if (!page) return;
    page->Host().Handle([width, height] {
        if (width == page->ClientWidth() && height == page->ClientHeight()) return;
        page->SetClientSize(width, height);
        page->Engine().Form_Resize();
    });
}

// A carpet shown from a link, then clicked: the sequence goes on from the
// next seed, as ordinary images at the window's size.
EMSCRIPTEN_KEEPALIVE void weaver_free_seed() {
    if (page) page->Random().Free();
}

// What is painted, on the canvas now; the pixels as R, G, B, A bytes.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* weaver_snapshot() {
    if (!page) return nullptr;
    page->Host().PresentNow();
    return page->Host().Pixels();
}
EMSCRIPTEN_KEEPALIVE int weaver_width() { return page ? page->ClientWidth() : 0; }
EMSCRIPTEN_KEEPALIVE int weaver_height() { return page ? page->ClientHeight() : 0; }

// The text chunks a saved picture carries, as key, NUL, value, NUL, ...;
// empty when the image on the surface is not known.
EMSCRIPTEN_KEEPALIVE const char* weaver_chunks() {
    carpet::web::chunks.clear();
    if (!page) return "";
    for (const auto& [key, value] :
         carpet::OriginChunks(page->Engine().ImageOrigin(), page->Surface().Background())) {
        carpet::web::chunks += key;
        carpet::web::chunks += '\0';
        carpet::web::chunks += value;
        carpet::web::chunks += '\0';
    }
    return carpet::web::chunks.c_str();
}
EMSCRIPTEN_KEEPALIVE int weaver_chunks_size() { return static_cast<int>(carpet::web::chunks.size()); }

// The seed of the image on the surface, or -1.
EMSCRIPTEN_KEEPALIVE double weaver_image_seed() {
    if (!page) return -1;
    const carpet::Origin& o = page->Engine().ImageOrigin();
    return o.known && o.seed ? static_cast<double>(*o.seed) : -1;
}

EMSCRIPTEN_KEEPALIVE const char* weaver_version() { return host::kVersion; }

// The last image's tick in seconds, and an ideal host's for the same pump points.
EMSCRIPTEN_KEEPALIVE double weaver_tick_seconds() { return page ? page->Host().TickSeconds() : 0; }
EMSCRIPTEN_KEEPALIVE double weaver_ideal_seconds() { return page ? page->Host().IdealTickSeconds() : 0; }

}  // extern "C"
