// Form2 in a page: the light clocks on the browser host. The window is the
// in-memory Form2 that zembrano-render draws on, so a page and the tool given
// the same settings paint the same pixels; the page (zembrano.js) shows its
// panel, axis labels and info text as HTML and forwards the user's changes,
// which run as the window's events do: at once between ticks, at the next
// pump while a run is under way. One engine per page.

#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "host/version.h"
#include "host/web/guarded_timer.h"
#include "host/web/input.h"
#include "host/web/platform.h"
#include "viewer/address.h"
#include "viewer/memory_window.h"
#include "viewer/playback.h"
#include "viewer/panel_design.h"
#include "viewer/readout.h"
#include "viewer/settings.h"
#include "viewer/svg.h"

EM_JS(void, zembrano_page_caption, (int which, const char* text), { Module.page.caption(which, UTF8ToString(text)); });
EM_JS(void, zembrano_page_label, (int which, double x, double y, int visible),
      { Module.page.label(which, x, y, visible); });
EM_JS(void, zembrano_page_info_button, (const char* caption, const char* tip),
      { Module.page.infoButton(UTF8ToString(caption), UTF8ToString(tip)); });
EM_JS(void, zembrano_page_info, (int visible, const char* text),
      { Module.page.info(visible, text ? UTF8ToString(text) : null); });
EM_JS(void, zembrano_page_changed, (), { Module.page.changed(); });
EM_JS(void, zembrano_page_ended, (), { Module.page.ended(); });

namespace viewer::web {

namespace {

constexpr int kTimer1 = 1;
// The panel's strip of the client area in whole device pixels, as the tool's
// window counts it: a drawing area this much narrower than the client area.
constexpr int kStripPixels = (panel::kPanelWidthTwips + host::kTwipsPerPixel - 1) / host::kTwipsPerPixel;

class PageWindow final : public MemoryWindow {
public:
    // link: the address as the page was opened with it, kept while it is
    // (a link with a bad part stays as it was written until the user
    // changes something); empty: the address follows the panel.
    PageWindow(const PageSettings& settings, int width, int height, std::string link)
        : MemoryWindow(width, height), settings_(settings), host_(MemoryWindow::Surface()), timer_(kTimer1),
          engine_(*this), record_(MemoryWindow::Surface().Background()), link_(std::move(link)) {
        Attach(engine_);
        // Kept always: the SVG download is of the frame on screen.
        engine_.Record(&record_);
        engine_.SetLineWidth(settings.options.lineWidth);
        // A link that names its runs stops after them, whatever else it says.
        playback_.SetPaused(settings.paused && !settings.stops);
        stopRuns_ = settings.stops ? settings.options.runs : 0;
    }

    Viewer& Engine() noexcept { return engine_; }
    host::web::Platform& Host() noexcept { return host_; }
    const PageSettings& Settings() const noexcept { return settings_; }
    double FontScale() const noexcept { return settings_.options.fontScale; }
    long long Ticks() const noexcept { return ticks_; }
    const FrameRecord& Record() const noexcept { return record_; }
    bool Held() const noexcept { return held_; }
    // Changes on the panel that wait for the run's next pump: until then the
    // state shows the panel as it was.
    int Waiting() const noexcept { return waiting_; }
    bool Paused() const noexcept { return playback_.Paused(); }
    Playback& Commands() noexcept { return playback_; }

    void Begin() {
        Start();
        SetControls(*this, settings_.options);
        timer_.SetEnabled(true);
    }

    // Timer1's tick, as the window runs it: not before the first resize has
    // set the scale, nor while a paused run holds.
    void Tick() {
        if (engine_.State().Radius <= 0 || Holding()) return;
        host_.Tick([this] {
            ++ticks_;
            if (stopRuns_ > 0 && ticks_ >= stopRuns_) {
                stopRuns_ = 0;
                stopping_ = true;
                limit_ = settings_.options.steps;
                taken_ = 0;
            }
            engine_.Timer1_Timer();
            // The last run is over before its steps were used up.
            limit_ = 0;
            if (stopping_) {
                stopping_ = false;
                playback_.SetPaused(true);
            }
        });
        zembrano_page_changed();
    }

    // A change on the panel, run as the window's events are; a link's stop
    // no longer applies once the user has changed anything, nor its text.
    template <typename F>
    void Control(F change, bool byUser = true) {
        if (byUser) link_.clear();
        if (host_.Ended()) return;  // the host runs no handler any more
        ++waiting_;
        host_.Handle([this, change] {
            --waiting_;
            stopRuns_ = 0;
            stopping_ = false;
            limit_ = 0;
            change();
            zembrano_page_changed();
        });
    }

    // Raw input for the playback; a change of the pause ends a link's stop.
    template <typename F>
    host::input::Answer Input(F input) {
        const bool paused = playback_.Paused();
        const host::input::Answer answer = input(playback_);
        if (playback_.Paused() != paused) {
            link_.clear();
            stopRuns_ = 0;
            stopping_ = false;
            limit_ = 0;
            zembrano_page_changed();
        }
        return answer;
    }

    // The client area for a drawing area of this many device pixels.
    void FitDrawing(int width, int height) {
        if (settings_.sized) return;
        const int client = width + kStripPixels;
        if (client == ClientWidthPixels() && height == ClientHeightPixels()) return;
        Control([this, client, height] { ResizeClient(client, height); }, false);
    }

    std::string Address() const {
        if (!link_.empty()) return link_;
        return AddressWith(settings_.options.lineWidth, settings_.options.fontScale);
    }
    // The address as the panel stands, with other projector settings.
    std::string AddressWith(int lineWidth, double fontScale) const {
        PageSettings now = settings_;
        now.options = ControlsOf(*this, settings_.options);
        now.options.lineWidth = lineWidth;
        now.options.fontScale = fontScale;
        now.options.width = ClientWidthPixels();
        now.options.height = ClientHeightPixels();
        now.paused = playback_.Paused();
        return AddressOf(now);
    }

    // host::Host
    void PumpEvents() override {
        MemoryWindow::PumpEvents();
        playback_.Pumped();
        host_.PumpEvents();
        if (limit_ > 0 && ++taken_ >= limit_) {
            // Where zembrano-render stops: the page holds here.
            limit_ = 0;
            stopping_ = false;
            playback_.SetPaused(true);
        }
        if (!Holding()) return;
        held_ = true;
        zembrano_page_changed();
        while (Holding()) host_.Idle();
        held_ = false;
        zembrano_page_changed();
    }
    void Beep() override { host_.Beep(); }
    void EndProgram() override {
        if (host_.Ended()) return;
        host_.EndProgram();
        waiting_ = 0;  // the changes held are dropped
        timer_.SetEnabled(false);
        zembrano_page_ended();
    }
    host::Timer& Timer1() override { return timer_; }

    // viewer::Window: kept by the in-memory window, shown by the page.
    void SetCaption(Caption label, const std::string& text) override {
        MemoryWindow::SetCaption(label, text);
        zembrano_page_caption(static_cast<int>(label), text.c_str());
    }
    // In device pixels of the raster; the page turns them into its own.
    void PlaceLabel(AxisLabel label, double left, double top) override {
        MemoryWindow::PlaceLabel(label, left, top);
        ShowLabel(label);
    }
    void SetLabelVisible(AxisLabel label, bool visible) override {
        MemoryWindow::SetLabelVisible(label, visible);
        ShowLabel(label);
    }
    void SetInfoButton(const std::string& caption, const std::string& toolTip) override {
        MemoryWindow::SetInfoButton(caption, toolTip);
        zembrano_page_info_button(caption.c_str(), toolTip.c_str());
    }
    void SetInfoVisible(bool visible) override {
        MemoryWindow::SetInfoVisible(visible);
        zembrano_page_info(visible ? 1 : 0, nullptr);
    }
    void SetInfoText(const std::string& text) override {
        MemoryWindow::SetInfoText(text);
        zembrano_page_info(InfoShown() ? 1 : 0, text.c_str());
    }

private:
    bool Holding() const {
        return playback_.Holding(engine_.State().Redraw != 0) && !host_.Ended();
    }

    void ShowLabel(AxisLabel label) {
        const LabelPlacement& at = Label(label);
        const host::Raster& r = host_.Surface();
        zembrano_page_label(static_cast<int>(label), r.ToPixelX(at.left), r.ToPixelY(at.top),
                            at.visible && at.placements > 0 ? 1 : 0);
    }

    PageSettings settings_;
    host::web::Platform host_;
    host::web::GuardedTimer timer_;
    Viewer engine_;
    FrameRecord record_;
    Playback playback_;
    bool held_ = false;
    int waiting_ = 0;
    long long ticks_ = 0;
    // A link's stop: after this many runs, and then after limit_ pumps.
    int stopRuns_ = 0;
    bool stopping_ = false;
    int limit_ = 0;
    int taken_ = 0;
    std::string link_;
};

std::unique_ptr<PageWindow> page;
AddressReading reading;
std::string link;    // the address as opened, while it has a bad part
std::string notice;  // a size the window could not take, and the one it took
std::string text;  // what the last call that returns text returned

const char* Text(std::string value) {
    text = std::move(value);
    return text.c_str();
}

std::string Bool(bool b) { return b ? "true" : "false"; }

}  // namespace

}  // namespace viewer::web

using viewer::web::page;

extern "C" {

// The panel's design, the one table the Qt window is built from.
EMSCRIPTEN_KEEPALIVE const char* zembrano_design() { return viewer::web::Text(viewer::panel::DesignJson()); }

// Reads the page's address: {"errors": [...], "sized", "width", "height",
// "fontScale", "lineWidth"}. The settings wait for zembrano_start.
// reducedMotion: the system asks for it, and the page opens paused unless
// the address says otherwise.
EMSCRIPTEN_KEEPALIVE const char* zembrano_read(const char* hash, int reducedMotion) {
    using viewer::panel::JsonString;
    const std::string_view address = hash ? hash : "";
    viewer::web::reading = viewer::ReadAddress(address);
    viewer::PageSettings& s = viewer::web::reading.settings;
    s.paused = viewer::OpensPaused(s, reducedMotion != 0);
    viewer::web::link.clear();
    if (!viewer::web::reading.errors.empty()) viewer::web::link = address.substr(address.rfind('#', 0) == 0 ? 1 : 0);
    std::string errors;
    for (const std::string& e : viewer::web::reading.errors) errors += (errors.empty() ? "" : ",") + JsonString(e);
    return viewer::web::Text("{\"errors\":[" + errors + "],\"sized\":" + viewer::web::Bool(s.sized) +
                             ",\"width\":" + std::to_string(s.options.width) +
                             ",\"height\":" + std::to_string(s.options.height) +
                             ",\"fontScale\":" + host::ShortestFixedText(s.options.fontScale) +
                             ",\"lineWidth\":" + std::to_string(s.options.lineWidth) + "}");
}

// The window opens: a drawing area of this many device pixels, unless the
// address gave the client area's size.
EMSCRIPTEN_KEEPALIVE void zembrano_start(int drawingWidth, int height) {
    const viewer::PageSettings& s = viewer::web::reading.settings;
    const int width = s.sized ? s.options.width : drawingWidth + viewer::web::kStripPixels;
    page = std::make_unique<viewer::web::PageWindow>(s, width, s.sized ? s.options.height : height, viewer::web::link);
    page->Begin();
    viewer::web::notice.clear();
    if (s.sized && (page->ClientWidthPixels() != s.options.width || page->ClientHeightPixels() != s.options.height))
        viewer::web::notice = "size=" + std::to_string(s.options.width) + "x" + std::to_string(s.options.height) +
                              " is smaller than the window can be; it is " + std::to_string(page->ClientWidthPixels()) +
                              "x" + std::to_string(page->ClientHeightPixels());
}

// Timer1's tick: entered asynchronously, since a run suspends at its pumps.
EMSCRIPTEN_KEEPALIVE void zembrano_tick() {
    if (page) page->Tick();
}

EMSCRIPTEN_KEEPALIVE void zembrano_resize(int drawingWidth, int height) {
    if (page) page->FitDrawing(drawingWidth, height);
}

// The controls: scroll bar 1..4 moved to a value, option 1..4, check box 3
// or 4, button 1 (End) or 2 (Info), the info panel's close box.
EMSCRIPTEN_KEEPALIVE void zembrano_scroll(int which, int value) {
    if (!page || which < 1 || which > 4) return;
    const viewer::panel::ScrollDesign& d = viewer::panel::kScrolls[which - 1];
    if (value < d.minimum || value > d.maximum) return;
    page->Control([which, value] { page->Scroll(which, value); });
}
EMSCRIPTEN_KEEPALIVE void zembrano_option(int which) {
    if (page && which >= 1 && which <= 4) page->Control([which] { page->ClickOption(which); });
}
EMSCRIPTEN_KEEPALIVE void zembrano_check(int which) {
    if (page && (which == 3 || which == 4)) page->Control([which] { page->ClickCheck(which); });
}
EMSCRIPTEN_KEEPALIVE void zembrano_command(int which) {
    if (page && (which == 1 || which == 2)) page->Control([which] { page->ClickCommand(which); });
}
EMSCRIPTEN_KEEPALIVE void zembrano_close_info() {
    if (page) page->Control([] { page->CloseInfo(); });
}

// Raw input, as host/input.h numbers it; the answer for the page is
// taken + 2 x the action it carries out.
EMSCRIPTEN_KEEPALIVE int zembrano_key(int key, int modifiers, int repeat, int focus) {
    if (!page) return 0;
    const host::input::KeyPress press{static_cast<host::input::Key>(key), static_cast<unsigned>(modifiers),
                                      repeat != 0, static_cast<host::input::Focus>(focus)};
    return host::web::AnswerCode(page->Input([&](viewer::Playback& p) { return p.Key(press); }));
}
EMSCRIPTEN_KEEPALIVE int zembrano_pointer(int pointer) {
    if (!page) return 0;
    return host::web::AnswerCode(
        page->Input([&](viewer::Playback& p) { return p.Pointer(static_cast<host::input::Pointer>(pointer)); }));
}
// A named command (viewer::Command), as a toolbar's button sends it.
EMSCRIPTEN_KEEPALIVE int zembrano_do(int command) {
    if (!page) return 0;
    return host::web::AnswerCode(
        page->Input([&](viewer::Playback& p) { return p.Do(static_cast<viewer::Command>(command)); }));
}

// What every key press answers, running and paused (Right and '.' step only
// while paused), as tables (host::web::KeyTableJson) for a page whose
// commands run in a worker, and what each named command answers: {"running",
// "paused", "commands"}.
EMSCRIPTEN_KEEPALIVE const char* zembrano_keys() {
    const auto table = [](bool paused) {
        return host::web::KeyTableJson([paused](const host::input::KeyPress& p) {
            viewer::Playback probe;  // a fresh one each press: Space would pause it
            probe.SetPaused(paused);
            return probe.Key(p);
        });
    };
    std::string commands;
    for (int c = 0; c <= static_cast<int>(viewer::kLastCommand); ++c) {
        viewer::Playback probe;
        commands += (c ? "," : "") + std::to_string(host::web::AnswerCode(probe.Do(static_cast<viewer::Command>(c))));
    }
    return viewer::web::Text("{\"running\":" + table(false) + ",\"paused\":" + table(true) + ",\"commands\":[" +
                             commands + "]}");
}

// The help and the toolbar: {"rows": host::input::HelpJson's, "lineWidths",
// "fontScales": the projector settings offered, and their captions}.
EMSCRIPTEN_KEEPALIVE const char* zembrano_help() {
    std::string widths, scales;
    for (const int w : viewer::LineWidthChoices()) widths += (widths.empty() ? "" : ",") + std::to_string(w);
    for (const double f : viewer::FontScaleChoices()) scales += (scales.empty() ? "" : ",") + host::ShortestFixedText(f);
    return viewer::web::Text("{\"rows\":" + host::input::HelpJson(viewer::Help()) + ",\"lineWidths\":[" + widths +
                             "],\"fontScales\":[" + scales + "],\"lineWidthCaption\":" +
                             viewer::panel::JsonString(viewer::kLineWidthCaption) +
                             ",\"fontScaleCaption\":" + viewer::panel::JsonString(viewer::kFontScaleCaption) + "}");
}

// The address with the projector settings changed (the page opens it anew),
// or "" for a value the address could not take.
EMSCRIPTEN_KEEPALIVE const char* zembrano_projector(int lineWidth, double fontScale) {
    if (!page) return "";
    const std::string address = page->AddressWith(lineWidth, fontScale);
    if (!viewer::ReadAddress(address).errors.empty()) return "";
    return viewer::web::Text(address);
}

// The window as it stands, for the page's panel and address.
EMSCRIPTEN_KEEPALIVE const char* zembrano_state() {
    using viewer::panel::JsonString;
    using viewer::web::Bool;
    if (!page) return "null";
    std::string captions;
    for (int i = 0; i < 4; ++i)
        captions += (i ? "," : "") + JsonString(page->CaptionText(static_cast<viewer::Caption>(i)));
    return viewer::web::Text(
        "{\"scrolls\":[" + std::to_string(page->ScrollValue(1)) + "," + std::to_string(page->ScrollValue(2)) + "," +
        std::to_string(page->ScrollValue(3)) + "," + std::to_string(page->ScrollValue(4)) + "],\"captions\":[" +
        captions + "],\"options\":[" + std::to_string(page->SelectedStandpointOption()) + "," +
        std::to_string(page->SelectedViewOption()) + "],\"checks\":[" + Bool(page->Checked(3)) + "," +
        Bool(page->Checked(4)) + "],\"infoCaption\":" + JsonString(page->InfoButtonCaption()) +
        ",\"infoTip\":" + JsonString(page->InfoButtonToolTip()) + ",\"infoShown\":" + Bool(page->InfoShown()) +
        ",\"readout\":" + JsonString(viewer::ReadoutText(viewer::ReadoutOf(page->Engine().State()))) +
        ",\"paused\":" + Bool(page->Paused()) + ",\"held\":" + Bool(page->Held()) +
        ",\"waiting\":" + std::to_string(page->Waiting()) +
        ",\"ended\":" + Bool(page->Host().Ended()) + ",\"ticks\":" + std::to_string(page->Ticks()) +
        ",\"pumps\":" + std::to_string(page->Pumps()) + ",\"width\":" + std::to_string(page->ClientWidthPixels()) +
        ",\"height\":" + std::to_string(page->ClientHeightPixels()) +
        ",\"drawingWidth\":" + std::to_string(page->DrawingWidthPixels()) +
        ",\"address\":" + JsonString(page->Address()) + ",\"notice\":" + JsonString(viewer::web::notice) + "}");
}

// What is painted, on the canvas now: the whole client area's pixels as R, G,
// B, A bytes, zembrano_state's width x height.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* zembrano_snapshot() {
    if (!page) return nullptr;
    page->Host().PresentNow();
    return page->Host().Pixels();
}

// A saved frame's settings as the window's saves carry them:
// {"program", "settings": [[key, value], ...], "tag"}.
EMSCRIPTEN_KEEPALIVE const char* zembrano_settings() {
    using viewer::panel::JsonString;
    if (!page) return "null";
    std::string list;
    for (const auto& [key, value] : viewer::SettingsOf(page->Engine(), *page, page->FontScale()))
        list += (list.empty() ? "[" : ",[") + JsonString(key) + "," + JsonString(value) + "]";
    return viewer::web::Text("{\"program\":" + JsonString(std::string("Zembrano ") + host::kVersion) +
                             ",\"settings\":[" + list + "],\"tag\":" +
                             JsonString(viewer::SettingsTag(page->Engine(), *page)) + "}");
}

// The frame as zembrano-render --out FILE.svg writes it.
EMSCRIPTEN_KEEPALIVE const char* zembrano_svg() {
    if (!page) return "";
    const std::string description = viewer::SettingsText(viewer::SettingsOf(page->Engine(), *page, page->FontScale()));
    const host::Raster& r = page->Host().Surface();
    return viewer::web::Text(viewer::SvgText(page->Record(), r, page->DrawingWidthPixels(),
                                             viewer::PlacedLabels(*page, r), viewer::LabelPixels(page->FontScale()),
                                             description));
}

EMSCRIPTEN_KEEPALIVE const char* zembrano_version() { return host::kVersion; }

}  // extern "C"
