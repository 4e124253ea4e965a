// zembrano-render: draws frames and runs of the light clocks headless and
// writes the picture (PNG or SVG) and/or the signal positions (text).

#include <QGuiApplication>
#include <QLoggingCategory>

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "host/io/file_output.h"
#include "host/version.h"
#include "tools/zembrano-render/run.h"
#include "tools/zembrano-render/video.h"
#include "viewer/render.h"

// Settles the command line, sets Qt up to draw without a display, and hands the work to Run, or to
// RunVideo when a video path is given. Help and version are answered before the parse error is
// looked at, so they exit with 0 even beside one. Usage errors found here return before Qt starts.
// Messages about errors and finished videos go to standard error, which leaves standard output
// free for a picture or dump sent to "-".
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const viewer::ParsedArguments parsed = viewer::ParseRenderArguments(args);
    if (parsed.help) {
        std::fputs(viewer::RenderUsage().c_str(), stdout);
        return 0;
    }
    if (parsed.version) {
        std::fputs(host::VersionText("zembrano-render").c_str(), stdout);
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "zembrano-render: %s (try --help)\n", parsed.error.c_str());
        return viewer::kUsageError;
    }
    // "-" means standard output, not a file, so the paths are compared only when both name files.
    if (!parsed.options.out.empty() && !parsed.options.dump.empty() && parsed.options.out != "-" &&
        parsed.options.dump != "-" &&
        host::io::SameFile(parsed.options.out, parsed.options.dump)) {
        std::fprintf(stderr, "zembrano-render: --out and --dump name the same file %s (try --help)\n",
                     parsed.options.out.c_str());
        return viewer::kUsageError;
    }

    // Text needs fonts, which need a GUI application; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // A headless run has no session runtime directory; Qt's notice about it is noise here.
    QLoggingCategory::setFilterRules("default.warning=false");
    // QGuiApplication keeps references to these, so they are declared before it and outlive it. Qt
    // sees just the program name and cannot take any of the tool's own options for itself.
    int qtArgc = 1;
    char qtName[] = "zembrano-render";
    char* qtArgv[] = {qtName, nullptr};
    QGuiApplication app(qtArgc, qtArgv);

    std::string error;
    int status = 0;
    if (parsed.options.video.empty()) {
        status = zembrano_render::Run(parsed.options, error);
    } else {
        // Run turns std::bad_alloc into a message itself; for RunVideo that happens here.
        try {
            status = zembrano_render::RunVideo(parsed.options, error, std::cerr, isatty(STDERR_FILENO) != 0);
        } catch (const std::bad_alloc&) {
            error = "not enough memory for a " + std::to_string(parsed.options.width) + "x" +
                    std::to_string(parsed.options.height) + " video";
            status = 1;
        }
        if (status == 0) std::fprintf(stderr, "zembrano-render: wrote %s\n", parsed.options.video.c_str());
        // Returns at once, or the line below would print the same error a second time.
        if (status == viewer::kUsageError) {
            std::fprintf(stderr, "zembrano-render: %s (try --help)\n", error.c_str());
            return status;
        }
    }
    if (status != 0) std::fprintf(stderr, "zembrano-render: %s\n", error.c_str());
    return status;
}
