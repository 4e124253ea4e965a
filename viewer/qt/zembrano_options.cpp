/*
 * Turns the arguments into ZembranoOptions plus an outcome that tells main whether to open the
 * window or to print and exit. The two projector options must be added to the shared parser before
 * it runs; their texts then go through the checks zembrano-render uses. A bad value is passed to
 * Fail, so main needs to look at the outcome alone.
 */
#include "viewer/qt/zembrano_options.h"

#include <string>

#include "viewer/render.h"

namespace viewer::qt {

namespace {

const char* const kSummary =
    "Zembrano: light clocks in the rest system and in a moving system, an\n"
    "illustration of special relativity.";

const char* const kNotes = "Exit status: 0 on success, 2 on a usage error.";

}  // namespace

ZembranoCommandLine ParseZembranoCommandLine(const QStringList& arguments) {
    host::qt::CommandLine line(QStringLiteral("zembrano"), QString::fromLatin1(kSummary), QString::fromLatin1(kNotes));
    // For a projector; checked as zembrano-render checks them.
    const QCommandLineOption lineWidth(QStringLiteral("line-width"),
                                       QStringLiteral("Lines, circles and points <n> pixels wide, 1 to 4 (1)."),
                                       QStringLiteral("n"));
    const QCommandLineOption fontScale(QStringLiteral("font-scale"),
                                       QStringLiteral("Labels and panel <f> times larger, 1 to 3 (1)."),
                                       QStringLiteral("f"));
    line.Parser().addOption(lineWidth);
    line.Parser().addOption(fontScale);
    ZembranoCommandLine result;
    if (line.Parse(arguments)) {
        result.options.fullScreen = line.FullScreen();
        std::string why;
        if (line.Parser().isSet(lineWidth))
            why = ParseLineWidth(line.Parser().value(lineWidth).toStdString(), result.options.lineWidth);
        // Checked only while why is empty, so the first bad option is the one reported;
        // --font-scale 4 gives "--font-scale: 4 is out of range 1..3".
        if (why.empty() && line.Parser().isSet(fontScale))
            why = ParseFontScale(line.Parser().value(fontScale).toStdString(), result.options.fontScale);
        if (!why.empty()) line.Fail(QString::fromStdString(why));
    }
    // Taken last, after Fail has had its chance to change it.
    result.outcome = line.Outcome();
    return result;
}

}  // namespace viewer::qt
