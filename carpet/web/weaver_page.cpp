// Form1 in a page: the MORVA carpets on the browser host. The page (weaver.js)
// forwards its address, raw keys and pointers (carpet::Commands decides what
// they do), the size of its canvas in device pixels and the timer's ticks;
// the info text is an element over the canvas. One engine per page.

#include <emscripten.h>

#include <algorithm>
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
#include "host/web/clock.h"
#include "host/web/guarded_timer.h"
#include "host/web/input.h"
#include "host/web/platform.h"

EM_JS(void, weaver_page_link, (int shown), { Module.page.link(shown); });
EM_JS(void, weaver_page_progress, (int phase, double done), { Module.page.progress(phase, done); });
EM_JS(void, weaver_page_text, (int visible, const char* text, int width, int height),
      { Module.page.text(visible, text ? UTF8ToString(text) : null, width, height); });

namespace carpet::web {

namespace {

constexpr int kTimer1 = 1;

// A link's carpet above this many pixels takes the page more than a few
// seconds at the pace (3000 x 3000 took 11 s): it is made unpaced, with its
// progress shown, and any click or key cancels it.
constexpr double kQuickPixels = 4e6;

// The pixels a sweep paints, in window areas (counted at full HD): arcs
// paint many pixels more than once.
double SweepAreas(int sweep) {
    switch (sweep) {
        case 5: case 6: return 1.39;
        case 7: return 3.56;
        case 8: return 2.0;
        default: return 1.0;
    }
}

// What the page's progress shows.
enum Phase { kNoProgress = 0, kPattern = 1, kDrawing = 2 };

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
          commands_([this](int button) { MouseDown(button); }, [this] { return TextVisible(); }) {
        MemoryWindow::SetTextVisible(true);
    }

    Carpet& Engine() noexcept { return engine_; }
    host::web::Platform& Host() noexcept { return host_; }
    SeriesRandom& Random() noexcept { return random_; }
    const Commands& Input() const noexcept { return commands_; }
    // A link's carpet stands on the canvas, at the link's size, until clicked.
    bool LinkShown() const noexcept { return linkShown_; }
    void ShowLink() noexcept { linkShown_ = true; }
    // Each image shown at once when finished, or revealed by its sweep.
    void ShowSweeps(bool shown) {
        sweeps_ = shown;
        host_.SetPaced(sweeps_ && !making_);
    }
    // A large link's carpet: made unpaced, with its progress shown.
    void StartMaking() {
        making_ = true;
        host_.SetPaced(false);
    }
    bool Making() const noexcept { return making_; }
    // The large carpet is shown.
    void Made() {
        if (!making_) return;
        making_ = false;
        weaver_page_progress(kNoProgress, 0);
        host_.SetPaced(sweeps_);
    }
    // Any click or key while a large carpet is made stops it: the page
    // starts again with the seed at the window's size (its cells cannot be
    // stopped halfway, and a fresh page gives its memory back).
    bool Cancel() {
        if (!making_) return false;
        Made();
        return true;
    }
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
        if (making_) Progress(kDrawing);
        host_.PumpEvents();
    }
    void KeepAnswering() override {
        if (making_) {
            // The cells come before the sweep paints.
            sweepStart_ = Surface().PixelsPainted();
            Progress(kPattern);
        }
        host_.KeepAnswering();
    }
    void Beep() override { host_.Beep(); }
    void EndProgram() override { host_.EndProgram(); }
    // carpet::Window: the info text is an element over the canvas.
    void SetTextVisible(bool visible) override {
        MemoryWindow::SetTextVisible(visible);
        weaver_page_text(visible, nullptr, -1, -1);
    }
    // The engine's only text is the window's info; the page's names its keys and gestures too.
    void SetText(const std::string&) override { weaver_page_text(TextVisible(), PageInfoText().c_str(), -1, -1); }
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
        LeaveLink();
    }
    void LeaveLink() {
        linkShown_ = false;
        random_.Free();
        weaver_page_link(0);
        Resize(windowWidth_, windowHeight_);
    }
    // At most a few times a second: the page redraws it at its turns.
    void Progress(Phase phase) {
        const double now = host::web::Now();
        if (phase == lastPhase_ && now - lastProgress_ < 0.1) return;
        lastPhase_ = phase;
        lastProgress_ = now;
        const double area = static_cast<double>(ClientWidth()) * ClientHeight() * SweepAreas(engine_.ImageOrigin().sweep);
        const double painted = static_cast<double>(Surface().PixelsPainted() - sweepStart_);
        weaver_page_progress(phase, phase == kDrawing ? std::min(painted / area, 0.99) : 0);
    }

    host::web::Platform host_;
    host::web::GuardedTimer timer_;
    SeriesRandom random_;
    Carpet engine_;
    Commands commands_;
    int windowWidth_ = 1, windowHeight_ = 1;
    bool linkShown_ = false;
    bool sweeps_ = true;
    bool making_ = false;
    std::uint64_t sweepStart_ = 0;
    Phase lastPhase_ = kNoProgress;
    double lastProgress_ = 0;
};

std::unique_ptr<PageWindow> page;
LinkReading reading;
bool reducedMotion = false;

bool MakesLarge(const PageLink& link) {
    return link.width > 0 && static_cast<double>(link.width) * link.height > kQuickPixels;
}

// What a click or key does while a large carpet is made.
int CancelAnswer() { return host::web::AnswerCode({true, host::input::Action::Restart}); }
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
// is shown, "width", "height", "seed" (-1: none), "large": whether the link's
// carpet is made with its progress shown}. The link waits for weaver_start.
// reducedMotion: the system asks for it; memoryBytes: what the page may take
// (0: not known), so that a size it cannot hold is refused before it is tried.
EMSCRIPTEN_KEEPALIVE const char* weaver_read(const char* hash, int reducedMotion, double memoryBytes) {
    using carpet::web::reading;
    reading = carpet::ReadAddress(hash ? hash : "");
    carpet::FitToMemory(reading, memoryBytes);
    carpet::web::reducedMotion = reducedMotion != 0;
    std::string errors;
    for (const std::string& e : reading.errors) errors += (errors.empty() ? "" : ",") + host::JsonString(e);
    return carpet::web::Text("{\"errors\":[" + errors + "],\"link\":" + (reading.link.width > 0 ? "true" : "false") +
                             ",\"width\":" + std::to_string(reading.link.width) +
                             ",\"height\":" + std::to_string(reading.link.height) +
                             ",\"seed\":" + (reading.link.seed ? std::to_string(*reading.link.seed) : "-1") +
                             ",\"large\":" + (carpet::web::MakesLarge(reading.link) ? "true" : "false") + "}");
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
    page->ShowSweeps(carpet::ShowsSweeps(link, carpet::web::reducedMotion));
    if (carpet::web::MakesLarge(link)) page->StartMaking();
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
    if (page->LinkShown() && page->Host().PaintedTicks() > 0) page->Made();
}

// Images shown so far (ticks that painted).
EMSCRIPTEN_KEEPALIVE double weaver_images() { return page ? static_cast<double>(page->Host().PaintedTicks()) : 0; }

// Raw input, as host/input.h numbers it; the answer for the page is taken +
// 2 x the action it carries out.
EMSCRIPTEN_KEEPALIVE int weaver_key(int key, int modifiers, int repeat, int focus) {
    if (!page) return 0;
    if (page->Cancel()) return carpet::web::CancelAnswer();
    return host::web::AnswerCode(page->Input().Key({static_cast<host::input::Key>(key), static_cast<unsigned>(modifiers),
                                                    repeat != 0, static_cast<host::input::Focus>(focus)}));
}
EMSCRIPTEN_KEEPALIVE int weaver_pointer(int pointer) {
    if (!page) return 0;
    if (page->Cancel()) return carpet::web::CancelAnswer();
    return host::web::AnswerCode(page->Input().Pointer(static_cast<host::input::Pointer>(pointer)));
}
// A named command (carpet::Command), as a toolbar's button sends it.
EMSCRIPTEN_KEEPALIVE int weaver_do(int command) {
    if (!page) return 0;
    return host::web::AnswerCode(page->Input().Do(static_cast<carpet::Command>(command)));
}

// What every key press and every named command answers, for a page whose
// commands run in a worker (host::web::KeyTableJson), and what any key
// answers while a large carpet is made.
EMSCRIPTEN_KEEPALIVE const char* weaver_keys() {
    const carpet::Commands probe([](int) {});
    std::string commands;
    for (int c = 0; c <= static_cast<int>(carpet::kLastCommand); ++c)
        commands += (c ? "," : "") + std::to_string(host::web::AnswerCode(probe.Do(static_cast<carpet::Command>(c))));
    return carpet::web::Text("{\"answers\":" +
                             host::web::KeyTableJson([&](const host::input::KeyPress& p) { return probe.Key(p); }) +
                             ",\"commands\":[" + commands + "],\"cancel\":" +
                             std::to_string(carpet::web::CancelAnswer()) + "}");
}

// The help and the toolbar's buttons (host::input::HelpJson).
EMSCRIPTEN_KEEPALIVE const char* weaver_help() { return carpet::web::Text(host::input::HelpJson(carpet::Help())); }

// Whether the info text covers the canvas (the images stand).
EMSCRIPTEN_KEEPALIVE int weaver_info_shown() { return page && page->TextVisible() ? 1 : 0; }

// The canvas's new size in device pixels.
EMSCRIPTEN_KEEPALIVE void weaver_resize(int width, int height) {
    if (page) page->SetWindowSize(width, height);
}

// The address a cancelled large carpet starts the page again with, without '#'.
EMSCRIPTEN_KEEPALIVE const char* weaver_restart_address() {
    const carpet::PageLink& link = carpet::web::reading.link;
    std::string address = link.seed ? "seed=" + std::to_string(*link.seed) : "";
    if (link.sweep) address += std::string(address.empty() ? "" : "&") + (*link.sweep ? "sweep=on" : "sweep=off");
    return carpet::web::Text(address);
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

// Whether a carpet is on the surface: an image was shown, and no new size
// has cleared it since.
EMSCRIPTEN_KEEPALIVE int weaver_has_carpet() {
    return page && page->Host().PaintedTicks() > 0 && page->Engine().ImageOrigin().known ? 1 : 0;
}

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
