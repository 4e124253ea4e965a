/*
 * Parses zembrano-render's command line into RenderOptions and carries those options out on a
 * window held in memory. ParseRenderArguments checks each value as it meets it and the
 * combinations at the end, stopping at the first error. Rendering joins the window and the engine:
 * Run starts the window, sets its controls and ticks once per run, while PumpEvents counts steps
 * and ends the last run early when a limit is set. Afterwards the picture, settings and clock
 * positions are read from the same object.
 */
#include "viewer/render.h"

#include "host/arguments.h"
#include "host/numeric.h"
#include "host/video_format.h"
#include "viewer/panel_design.h"

namespace viewer {

namespace {

using host::video::kMaxFps;

// On failure why gets the whole message, starting with the option's name; on success it is left
// alone, so callers may test it for emptiness. With --runs 0 it reads "--runs: 0 is out of range
// 1..100000".
bool ParseInt(const std::string& text, int lo, int hi, int& value, std::string& why, const std::string& name) {
    switch (host::args::Whole(text, lo, hi, value)) {
    case host::args::Status::Ok:
        return true;
    case host::args::Status::Malformed:
        why = name + ": '" + text + "' is not a whole number";
        return false;
    case host::args::Status::OutOfRange:
        break;
    }
    why = name + ": " + text + " is out of range " + std::to_string(lo) + ".." + std::to_string(hi);
    return false;
}

// The pointer to member lets one loop in ParseRenderArguments store into whichever int field the
// row names.
struct IntOption {
    const char* name;
    int RenderOptions::*field;
    int min, max;
};

// The first four rows depend on the order of panel::kScrolls: index 0 is speed, 1 slowdown, 2
// argY, 3 modY. RenderUsage uses the same indices, and SetControls the same order counted from 1.
constexpr IntOption kIntOptions[] = {
    // The scroll bars' ranges, in the panel's order.
    {"--speed", &RenderOptions::speed, panel::kScrolls[0].minimum, panel::kScrolls[0].maximum},
    {"--slowdown", &RenderOptions::slowdown, panel::kScrolls[1].minimum, panel::kScrolls[1].maximum},
    {"--arg-y", &RenderOptions::argY, panel::kScrolls[2].minimum, panel::kScrolls[2].maximum},
    {"--mod-y", &RenderOptions::modY, panel::kScrolls[3].minimum, panel::kScrolls[3].maximum},
    {"--runs", &RenderOptions::runs, 1, kMaxRuns},      {"--steps", &RenderOptions::steps, 1, 2147483647},
    {"--fps", &RenderOptions::fps, 1, kMaxFps},         {"--scale", &RenderOptions::scale, 1, 16},
};

struct FlagOption {
    const char* name;
    bool RenderOptions::*field;
};

// A flag takes no value and can only switch its field on; repeating it changes nothing.
constexpr FlagOption kFlagOptions[] = {
    {"--lorentz", &RenderOptions::lorentz},
    {"--tracing", &RenderOptions::tracing},
};

// "-18..18 (0)": a scroll bar's range and its value as designed.
std::string ScrollRange(int i) {
    const panel::ScrollDesign& d = panel::kScrolls[i];
    return std::to_string(d.minimum) + ".." + std::to_string(d.maximum) + " (" + std::to_string(d.value) + ")";
}

}  // namespace

std::string ParseLineWidth(const std::string& text, int& width) {
    std::string why;
    ParseInt(text, kMinLineWidth, kMaxLineWidth, width, why, "--line-width");
    return why;
}

// Writes scale only once both checks have passed, so after an error the caller's value is
// unchanged.
std::string ParseFontScale(const std::string& text, double& scale) {
    double f = 0;
    if (!host::args::Decimal(text, f)) return "--font-scale: '" + text + "' is not a number like 1.5";
    // Written as a negated test so that NaN, for which both comparisons are false, would be
    // refused too. The 1..3 is typed text: changing kMinFontScale or kMaxFontScale means changing
    // it here and in RenderUsage.
    if (!(f >= kMinFontScale && f <= kMaxFontScale)) return "--font-scale: " + text + " is out of range 1..3";
    scale = f;
    return {};
}

const std::string& RenderUsage() {
    // Built on the first call and kept, so the returned reference stays valid. The scroll bars'
    // ranges and the size limits come from their constants; the other ranges are typed by hand and
    // must follow theirs.
    static const std::string usage =
        "Usage: zembrano-render [OPTION]... --out FILE.png\n"
        "  or:  zembrano-render [OPTION]... --video FILE.mp4|.webm|.gif\n"
        "  or:  zembrano-render [OPTION]... --dump FILE\n"
        "Draws Zembrano's light clocks without a display: a picture (PNG), the signals'\n"
        "positions (text), or both.\n"
        "\n"
        "Options:\n"
        "  --size WxH              client area of the main window in pixels, panel included (1024x720);\n"
        "                          each side 1.." + std::to_string(host::args::kMaxSide) + ", at most " +
        std::to_string(host::args::kMaxPixels) + " pixels in all\n"
        "  --speed N               v/c scroll bar, " + ScrollRange(0) + "; v/c = N x 0.05\n"
        "  --slowdown N            SloDwn scroll bar, " + ScrollRange(1) + "; SloDwn = 1000 x 1.5^N\n"
        "  --arg-y N               projection angle of the y axis in degrees, " + ScrollRange(2) + "\n"
        "  --mod-y N               projection size of the y axis in hundredths, " + ScrollRange(3) + "\n"
        "  --view 2d|3d            (3d)\n"
        "  --standpoint rest|moving  (rest)\n"
        "  --lorentz               show the Lorentz diagram\n"
        "  --tracing               leave coloured traces of the light signals\n"
        "  --runs R                frames and runs drawn one after another (1)\n"
        "  --steps K               the last run stops after K steps\n"
        "  --line-width N          lines, circles and points N pixels wide, 1..4 (1)\n"
        "  --font-scale F          the axis labels F times larger, 1..3 (1)\n"
        "  --out FILE.png          the drawing area left of the panel, as PNG\n"
        "  --out FILE.svg          the same as vector graphics: the visible lines, circles and\n"
        "                          points as elements, the labels as text\n"
        "  --dump FILE             T, then 'PtU PtV' for the 37 clocks, then 'CenU CenV'\n"
        "  --out - and --dump -    write the PNG or the positions to standard output\n"
        "  --video FILE            the runs as the window shows them at its ideal pace, from the\n"
        "                          first step: .mp4 (H.264), .webm (VP9) or .gif (exact colours);\n"
        "                          the settings are stored in the file; a bar shows progress on a\n"
        "                          terminal\n"
        "  --fps N                 frames a second of --video (60; GIF 25, a divisor of 100)\n"
        "  --hold SECONDS          how long the last step stays in --video (0)\n"
        "  --quality Q             normal (plays everywhere) or lossless (every pixel exact)\n"
        "  --scale N               every pixel of --video an N x N block, 1..16 (1)\n"
        "  --help                  this text\n"
        "  --version               the program's version\n"
        "\n"
        "Numbers are plain decimals: a '-' only where a value may be negative, no '+',\n"
        "leading zeros, spaces or exponents.\n"
        "\n"
        "Exit status:\n"
        "  0  done\n"
        "  1  failed: a file not written, not enough memory\n"
        "  2  bad arguments (also --out and --dump naming one file)\n";
    return usage;
}

ParsedArguments ParseRenderArguments(const std::vector<std::string>& args) {
    ParsedArguments parsed;
    RenderOptions& o = parsed.options;
    // Returns a copy of parsed that also holds the options read so far; callers have to test error
    // before using them.
    auto fail = [&](std::string message) {
        parsed.error = std::move(message);
        return parsed;
    };
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& arg = args[k];
        // Help and version return at once, before the combination checks, so neither needs an
        // output file. Arguments are read from the left: a bad one before --help is still an
        // error, one after it is never looked at.
        if (arg == "--help" || arg == "-h") {
            parsed.help = true;
            return parsed;
        }
        if (arg == "--version") {
            parsed.version = true;
            return parsed;
        }
        bool known = false;
        for (const FlagOption& flag : kFlagOptions) {
            if (arg == flag.name) {
                o.*flag.field = true;
                known = true;
            }
        }
        if (known) continue;

        // A name listed here needs its own branch below or a row in kIntOptions; without either
        // its value would be consumed and dropped silently.
        static constexpr const char* kValued[] = {"--size", "--speed", "--slowdown", "--arg-y", "--mod-y", "--view",
                                                   "--standpoint", "--runs", "--steps", "--out", "--dump",
                                                   "--line-width", "--font-scale", "--video", "--fps", "--hold",
                                                   "--quality", "--scale"};
        for (const char* name : kValued) known = known || arg == name;
        if (!known) return fail("unknown option '" + arg + "'");
        if (k + 1 >= args.size()) return fail(arg + " needs a value");
        // The next argument is taken as it stands even if it begins with a dash, which lets
        // negative scroll values and the "-" for standard output through.
        const std::string& value = args[++k];

        if (arg == "--size") {
            if (host::args::Size(value, o.width, o.height) != host::args::Status::Ok)
                return fail("--size: '" + value + "' is not " + host::args::SizeRule());
        } else if (arg == "--view") {
            if (value != "2d" && value != "3d") return fail("--view: '" + value + "' is neither 2d nor 3d");
            o.view2D = value == "2d";
        } else if (arg == "--standpoint") {
            if (value != "rest" && value != "moving")
                return fail("--standpoint: '" + value + "' is neither rest nor moving");
            o.moving = value == "moving";
        } else if (arg == "--line-width") {
            if (std::string why = ParseLineWidth(value, o.lineWidth); !why.empty()) return fail(why);
        } else if (arg == "--font-scale") {
            if (std::string why = ParseFontScale(value, o.fontScale); !why.empty()) return fail(why);
        } else if (arg == "--video") {
            if (!host::video::IsVideoPath(value)) return fail("--video: '" + value + "' ends in none of .mp4, .webm, .gif");
            o.video = value;
        } else if (arg == "--hold") {
            if (!host::args::Decimal(value, o.hold) || !(o.hold >= 0 && o.hold <= kMaxHoldSeconds))
                return fail("--hold: '" + value + "' is not a number of seconds 0.." + std::to_string(kMaxHoldSeconds));
        } else if (arg == "--quality") {
            if (value != "normal" && value != "lossless") return fail("--quality: '" + value + "' is not normal or lossless");
            o.lossless = value == "lossless";
        } else if (arg == "--out" || arg == "--dump") {
            if (value.empty()) return fail(arg + " needs a file name");
            (arg == "--out" ? o.out : o.dump) = value;
        } else {
            for (const IntOption& opt : kIntOptions) {
                if (arg != opt.name) continue;
                std::string why;
                if (!ParseInt(value, opt.min, opt.max, o.*opt.field, why, arg)) return fail(why);
            }
        }
    }
    const bool videoOnly = !o.video.empty();
    if (videoOnly && (!o.out.empty() || !o.dump.empty()))
        return fail("--video: " + std::string(o.out.empty() ? "--dump" : "--out") + " cannot be given with it");
    if (!videoOnly) {
        // The arguments are searched rather than the options, because a given value may equal the
        // default: --scale 1 leaves the same RenderOptions as no --scale.
        for (const char* name : {"--fps", "--hold", "--quality", "--scale"})
            for (const std::string& a : args)
                if (a == name) return fail(a + ": only with --video");
    }
    if (o.out.empty() && o.dump.empty() && !videoOnly)
        return fail("give --out FILE.png, --dump FILE (or both) or --video FILE");
    // The picture and the positions would otherwise run together in one stream.
    if (o.out == "-" && o.dump == "-") return fail("--out and --dump both name standard output");
    return parsed;
}

// The in-memory window, which ends "the program" once the last run has taken
// its allowed steps: no code of the run goes on after that pump.
class Rendering::Window final : public MemoryWindow {
public:
    using MemoryWindow::MemoryWindow;

    // Zero steps means no limit. The count restarts as well, so steps of an earlier run are not
    // held against the next.
    void LimitSteps(int steps) {
        limit_ = steps;
        taken_ = 0;
    }

    void OnPump(std::function<void()> action) { onPump_ = std::move(action); }

    // The action comes before the count, so it also sees the step at which the run is ended. With
    // a limit of 3 the first two pumps return and the third calls EndProgram.
    void PumpEvents() override {
        MemoryWindow::PumpEvents();
        if (onPump_) onPump_();
        if (limit_ > 0 && ++taken_ >= limit_) EndProgram();
    }

private:
    std::function<void()> onPump_;
    int limit_ = 0;
    int taken_ = 0;
};

bool IsSvgPath(const std::string& path) {
    // A shorter path would make size() - 4 wrap round to a huge position, and substr would throw.
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    // Only A to Z are lowered, independent of the locale, so "clock.SVG" counts as SVG;
    // "clock.svgz" does not, as its last four characters are "svgz".
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext == ".svg";
}

// Members are built in the header's order: window_ has to come before engine_ and record_, which
// are both made from it. Attach then gives the window its engine, so it waits until both exist.
Rendering::Rendering(const RenderOptions& options)
    : options_(options),
      window_(std::make_unique<Window>(options.width, options.height)),
      engine_(*window_),
      record_(window_->Surface().Background()),
      recording_(IsSvgPath(options.out)) {
    window_->Attach(engine_);
    engine_.SetLineWidth(options.lineWidth);
    if (recording_) engine_.Record(&record_);
}

// Defined here, where Window is complete; unique_ptr cannot delete a type that is only declared,
// as it is in the header.
Rendering::~Rendering() = default;

const host::Raster& Rendering::Surface() const { return window_->Surface(); }

host::Raster& Rendering::Surface() { return window_->Surface(); }

void Rendering::OnPump(std::function<void()> action) { window_->OnPump(std::move(action)); }

int Rendering::DrawingWidth() const { return window_->DrawingWidthPixels(); }

const MemoryWindow& Rendering::Host() const { return *window_; }

// Option buttons 1 and 2 choose the standpoint, 3 and 4 the view, and one of each pair is clicked
// every time. The check boxes are touched only when their option is on, so a box already ticked is
// not cleared by an option that is off.
void SetControls(MemoryWindow& w, const RenderOptions& options) {
    w.Scroll(1, options.speed);
    w.Scroll(2, options.slowdown);
    w.Scroll(3, options.argY);
    w.Scroll(4, options.modY);
    w.ClickOption(options.moving ? 2 : 1);
    w.ClickOption(options.view2D ? 4 : 3);
    if (options.lorentz) w.ClickCheck(3);
    if (options.tracing) w.ClickCheck(4);
}

void Rendering::Run() {
    Window& w = *window_;
    w.Start();
    SetControls(w, options_);
    for (int run = 1; run <= options_.runs; ++run) {
        // Only the last run is limited: --runs 3 --steps 5 passes 0, 0 and 5. Pumps during Start
        // and SetControls are not counted, because the limit is still 0 then.
        w.LimitSteps(run == options_.runs ? options_.steps : 0);
        try {
            w.Tick();
        } catch (const host::ProgramEnded&) {
            return;  // the last run's steps are used up
        }
    }
}

// Read from the engine and the window as they now stand; the font scale is the one value handed
// over from the options.
SettingList Rendering::Settings() const { return SettingsOf(engine_, *window_, options_.fontScale); }

// The viewer:: is needed, since inside the class the plain name finds this member, which takes no
// arguments, instead of the free function.
std::string Rendering::SettingsText() const { return viewer::SettingsText(Settings()); }

std::string Rendering::DumpText() const {
    const ViewerState& s = engine_.State();
    // The 17 significant digits are enough for a double to read back as exactly the same value, so
    // two dumps can be compared without rounding differences.
    const auto number = host::PreciseNumberText;
    std::string text = number(s.T) + "\n";
    for (int i = 0; i < kClockPoints; ++i) text += number(s.PtU[i]) + " " + number(s.PtV[i]) + "\n";
    text += number(s.CenU) + " " + number(s.CenV) + "\n";
    return text;
}

}  // namespace viewer
