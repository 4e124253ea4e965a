// Form1 in a page: the MORVA carpets on the browser host. The page (weaver.js)
// forwards its address, raw keys and pointers (carpet::Commands decides what
// they do), the size of its canvas in device pixels and the timer's ticks;
// the info text is an element over the canvas. One engine per page.

#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <string>

#include "carpet/address.h"
#include "carpet/carpet.h"
#include "carpet/commands.h"
#include "carpet/memory_window.h"
#include "carpet/origin.h"
#include "host/json.h"
#include "host/random.h"
#include "host/version.h"
#include "host/web/guarded_timer.h"
#include "host/web/input.h"
#include "host/web/platform.h"

EM_JS(void, weaver_page_link, (int shown), { Module.page.link(shown); });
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

class PageWindow final : public MemoryWindow {
public:
    PageWindow(int width, int height)
        : MemoryWindow(width, height), host_(MemoryWindow::Surface()), timer_(kTimer1), engine_(*this, random_),
          commands_([this](int button) { MouseDown(button); }) {
        MemoryWindow::SetTextVisible(true);
    }

    Carpet& Engine() noexcept { return engine_; }
    host::web::Platform& Host() noexcept { return host_; }
    SeriesRandom& Random() noexcept { return random_; }
    const Commands& Input() const noexcept { return commands_; }
    // A link's carpet stands on the canvas, at the link's size, until clicked.
    bool LinkShown() const noexcept { return linkShown_; }
    void ShowLink() noexcept { linkShown_ = true; }
    // The browser window's drawing area, kept while a link's carpet is shown.
    void SetWindowSize(int width, int height) {
        windowWidth_ = width;
        windowHeight_ = height;
        if (!linkShown_) Resize(width, height);
    }
    // host::Host: the page's pump, beep and end. A page has no frame: its
    // outer size is its client area, which it cannot make larger.
    void PumpEvents() override {
        MemoryWindow::PumpEvents();
        host_.PumpEvents();
    }
    void KeepAnswering() override { host_.KeepAnswering(); }
    void Beep() override { host_.Beep(); }
    void EndProgram() override { host_.EndProgram(); }
    // carpet::Window: the info text is an element over the canvas.
    void SetTextVisible(bool visible) override {
        MemoryWindow::SetTextVisible(visible);
        weaver_page_text(visible, nullptr, -1, -1);
    }
    void SetText(const std::string& text) override { weaver_page_text(TextVisible(), text.c_str(), -1, -1); }
    void SetTextSize(int width, int height) override { weaver_page_text(TextVisible(), nullptr, width, height); }
    host::Timer& Timer1() override { return timer_; }
    bool ShrinkSurface() override { return Surface().Shrink(); }

private:
    void Resize(int width, int height) {
        host_.Handle([this, width, height] {
            if (width == ClientWidth() && height == ClientHeight()) return;
            ResizeClient(width, height);
            engine_.Form_Resize();
        });
    }
    // A click on a link's carpet, once it is shown, goes on with the sequence
    // from the next seed, as ordinary images at the window's size.
    void MouseDown(int button) {
        if (!linkShown_) {
            host_.Handle([this, button] { engine_.Form_MouseDown(button); });
            return;
        }
        if (host_.PaintedTicks() == 0) return;
        linkShown_ = false;
        random_.Free();
        weaver_page_link(0);
        Resize(windowWidth_, windowHeight_);
    }

    host::web::Platform host_;
    host::web::GuardedTimer timer_;
    SeriesRandom random_;
    Carpet engine_;
    Commands commands_;
    int windowWidth_ = 1, windowHeight_ = 1;
    bool linkShown_ = false;
};

std::unique_ptr<PageWindow> page;
LinkReading reading;
std::string chunks;
std::string text;  // what the last call that returns text returned

const char* Text(std::string value) {
    text = std::move(value);
    return text.c_str();
}

}  // namespace

}  // namespace carpet::web

using carpet::web::page;

extern "C" {

// Reads the page's address: {"errors": [...], "link": whether a link's carpet
// is shown, "width", "height"}. The link waits for weaver_start.
EMSCRIPTEN_KEEPALIVE const char* weaver_read(const char* hash) {
    using carpet::web::reading;
    reading = carpet::ReadAddress(hash ? hash : "");
    std::string errors;
    for (const std::string& e : reading.errors) errors += (errors.empty() ? "" : ",") + host::JsonString(e);
    return carpet::web::Text("{\"errors\":[" + errors + "],\"link\":" + (reading.link.width > 0 ? "true" : "false") +
                             ",\"width\":" + std::to_string(reading.link.width) +
                             ",\"height\":" + std::to_string(reading.link.height) + "}");
}

// The page is loaded: the window opens at the canvas's size, covered by its
// info text. A seed starts the sequence there; with a size too, every image
// is the carpet of that seed at that size, as weaver-render makes it, and
// the text is hidden.
EMSCRIPTEN_KEEPALIVE void weaver_start(int width, int height) {
    const carpet::PageLink& link = carpet::web::reading.link;
    const bool fixed = link.width > 0;
    page = std::make_unique<carpet::web::PageWindow>(fixed ? link.width : width, fixed ? link.height : height);
    if (fixed) page->ShowLink();
    page->SetWindowSize(width, height);
    page->Engine().Form_Load();
    // After the load's own restart, so that the first image has this seed.
    if (link.seed) page->Random().From(*link.seed, fixed);
    page->Engine().Form_Resize();
    if (fixed) {
        page->SetTextVisible(false);
        page->Timer1().SetEnabled(true);
    }
}

// Timer1's tick: entered asynchronously, since the engine's loops suspend it.
// A link's carpet, once shown, stands.
EMSCRIPTEN_KEEPALIVE void weaver_tick() {
    if (!page || (page->LinkShown() && page->Host().PaintedTicks() > 0)) return;
    page->Host().Tick([] { page->Engine().Timer1_Timer(); });
}

// Images shown so far (ticks that painted).
EMSCRIPTEN_KEEPALIVE double weaver_images() { return page ? static_cast<double>(page->Host().PaintedTicks()) : 0; }

// Raw input, as host/input.h numbers it; the answer for the page is taken +
// 2 x the action it carries out.
EMSCRIPTEN_KEEPALIVE int weaver_key(int key, int modifiers, int repeat, int focus) {
    if (!page) return 0;
    return host::web::AnswerCode(page->Input().Key({static_cast<host::input::Key>(key), static_cast<unsigned>(modifiers),
                                                    repeat != 0, static_cast<host::input::Focus>(focus)}));
}
EMSCRIPTEN_KEEPALIVE int weaver_pointer(int pointer) {
    if (!page) return 0;
    return host::web::AnswerCode(page->Input().Pointer(static_cast<host::input::Pointer>(pointer)));
}
// A named command (carpet::Command), as a toolbar's button sends it.
EMSCRIPTEN_KEEPALIVE int weaver_do(int command) {
    if (!page) return 0;
    return host::web::AnswerCode(page->Input().Do(static_cast<carpet::Command>(command)));
}

// The canvas's new size in device pixels.
EMSCRIPTEN_KEEPALIVE void weaver_resize(int width, int height) {
    if (page) page->SetWindowSize(width, height);
}

// The address that makes the carpet on the surface again, without '#'; ""
// when its seed is not known.
EMSCRIPTEN_KEEPALIVE const char* weaver_address() {
    if (!page) return "";
    const carpet::Origin& o = page->Engine().ImageOrigin();
    if (!o.known || !o.seed) return "";
    return carpet::web::Text(carpet::AddressOf(*o.seed, page->ClientWidth(), page->ClientHeight()));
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
