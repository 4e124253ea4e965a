#include "viewer/qt/zembrano_options.h"

namespace viewer::qt {

namespace {

const char* const kSummary =
    "Zembrano: light clocks in the rest system and in a moving system, an\n"
    "illustration of special relativity.";

const char* const kNotes = "Exit status: 0 on success, 2 on a usage error.";

}  // namespace

ZembranoCommandLine ParseZembranoCommandLine(const QStringList& arguments) {
    host::qt::CommandLine line(QStringLiteral("zembrano"), QString::fromLatin1(kSummary), QString::fromLatin1(kNotes));
    ZembranoCommandLine result;
    if (line.Parse(arguments)) result.options.fullScreen = line.FullScreen();
    result.outcome = line.Outcome();
    return result;
}

}  // namespace viewer::qt
