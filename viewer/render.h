#pragma once
// zembrano-render without its main: the command line, and frames and runs on
// the in-memory window as the timer would drive them. The program only adds
// the PNG writer.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "viewer/frame_record.h"
#include "viewer/memory_window.h"
#include "viewer/panel_design.h"
#include "viewer/settings.h"

namespace viewer {

struct RenderOptions {
    int width = 1024;  // client area in pixels, the panel's strip included
    int height = 720;
    // The panel's controls, as designed.
    int speed = panel::kScrolls[0].value;
    int slowdown = panel::kScrolls[1].value;
    int argY = panel::kScrolls[2].value;
    int modY = panel::kScrolls[3].value;
    bool view2D = panel::kFrames[1].options[1].selected;
    bool moving = panel::kFrames[0].options[1].selected;
    bool lorentz = false;
    bool tracing = false;
    int runs = 1;
    int steps = 0;  // > 0: the last run stops after this many steps
    int lineWidth = 1;       // pixels; the centre dot three times as wide
    double fontScale = 1;    // the axis labels' size
    std::string out;         // PNG, or SVG when the name ends in .svg
    std::string dump;
    // --video FILE.mp4|.webm|.gif: the runs as the window shows them.
    std::string video;
    int fps = 0;             // 0: the format's default
    double hold = 0;         // seconds the last step stays
    bool lossless = false;   // --quality lossless
    int scale = 1;           // each pixel an N x N block
};

struct ParsedArguments {
    RenderOptions options;
    bool help = false;
    bool version = false;
    std::string error;  // empty when the arguments are good
};

// The arguments after the program's name. An unknown option, a missing,
// malformed or out-of-range value is an error naming the option.
ParsedArguments ParseRenderArguments(const std::vector<std::string>& args);
const std::string& RenderUsage();

// Font scales allowed for the labels (and the window's panel).
inline constexpr double kMinFontScale = 1;
inline constexpr double kMaxFontScale = 3;

// The projector options as both programs read them: "" when the text is good
// (the value is then set), otherwise why not, naming the option.
std::string ParseLineWidth(const std::string& text, int& width);
std::string ParseFontScale(const std::string& text, double& scale);

// Whether a picture file is asked for as vector graphics: its name ends in .svg.
bool IsSvgPath(const std::string& path);

// The most --runs, and the longest --hold in seconds.
inline constexpr int kMaxRuns = 100000;
inline constexpr int kMaxHoldSeconds = 3600;

// Exit status for bad arguments.
inline constexpr int kUsageError = 2;

// The panel set as the options say, in a fixed order, each control raising its
// handler as the user's change does: every host that draws from options
// (zembrano-render, the page) starts its runs from the same state.
void SetControls(MemoryWindow& window, const RenderOptions& options);

class Rendering {
public:
    explicit Rendering(const RenderOptions& options);
    ~Rendering();

    // Start-up, the controls, then the frames and runs.
    void Run();

    const ViewerState& State() const { return engine_.State(); }
    const host::Raster& Surface() const;
    host::Raster& Surface();
    // Runs inside every pump (each step of a run), before a step limit ends
    // the last run there.
    void OnPump(std::function<void()> action);
    // The drawing area left of the panel, in pixels.
    int DrawingWidth() const;
    // The in-memory window: where the axis labels were placed.
    const MemoryWindow& Host() const;
    // What is visible of the frame as primitives; kept only for an SVG picture.
    const FrameRecord* Record() const { return recording_ ? &record_ : nullptr; }
    // Every setting by name, and the same as "name: value" lines.
    SettingList Settings() const;
    std::string SettingsText() const;
    // T, then "PtU PtV" for the 37 clocks, then "CenU CenV", 17 significant digits.
    std::string DumpText() const;

private:
    class Window;
    RenderOptions options_;
    std::unique_ptr<Window> window_;
    Viewer engine_;
    FrameRecord record_;
    bool recording_ = false;
};

}  // namespace viewer
