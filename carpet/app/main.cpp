// weaver: the MORVA window, an endless sequence of random carpets.
#include <QApplication>

#include "carpet/qt/weaver_options.h"
#include "carpet/qt/weaver_window.h"

namespace {

std::optional<QString> Environment(const char* name) {
    if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
    return qEnvironmentVariable(name);
}

}  // namespace

int main(int argc, char** argv) {
    // Read before the application exists: --help and --version need no display.
    const carpet::qt::WeaverCommandLine line =
        carpet::qt::ParseWeaverCommandLine(host::qt::ArgumentList(argc, argv), Environment("XSCREENSAVER_WINDOW"));
    if (!line.outcome.Run()) {
        host::qt::PrintOutcome(line.outcome);
        return line.outcome.exitCode;
    }
    if (line.options.screensaver) {
        host::qt::PrintOutcome({host::qt::kUsageError, {}, "weaver: screensaver mode is not built yet.\n"});
        return host::qt::kUsageError;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("weaver");
    carpet::qt::WeaverWindow window;
    if (line.options.fullScreen)
        window.showFullScreen();
    else
        window.show();
    return QApplication::exec();
}
