// weaver: the MORVA window, an endless sequence of random carpets; or, for a
// screensaver daemon, the carpets inside a window the daemon made.
#include <QApplication>

#include "carpet/qt/weaver_options.h"
#include "carpet/qt/weaver_window.h"
#include "host/qt/quit_signals.h"
#include "host/qt/x11_window.h"
#include "host/version.h"

namespace {

std::optional<QString> Environment(const char* name) {
    if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
    return qEnvironmentVariable(name);
}

int UsageError(const QString& message) {
    host::qt::PrintOutcome({host::qt::kUsageError, {}, QStringLiteral("weaver: %1\n").arg(message)});
    return host::qt::kUsageError;
}

// Window ids name X11 windows: the X11 platform, chosen here unless the user
// chose another, which is then an error, as is no X display at all.
QString ChooseX11Platform() {
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform.section(':', 0, 0) != QLatin1String("xcb"))
        return QStringLiteral("--root and --window-id need X11 windows; the platform '%1' has none.").arg(platform);
    if (qEnvironmentVariable("DISPLAY").isEmpty())
        return QStringLiteral("--root and --window-id need an X11 display, and DISPLAY is not set.");
    qputenv("QT_QPA_PLATFORM", "xcb");
    // One raster pixel per pixel of the given window, whatever the screen's scale.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    return {};
}

int RunScreensaver(int argc, char** argv, const carpet::qt::WeaverOptions& options) {
    if (const QString error = ChooseX11Platform(); !error.isEmpty()) return UsageError(error);
    QApplication app(argc, argv);
    QApplication::setApplicationName("weaver");
    host::qt::ForeignX11Window target(options.rootWindow ? 0 : options.windowId);
    if (!target.Ok()) return UsageError(target.Error() + '.');
    host::qt::QuitSignals quitSignals;
    if (!quitSignals.Ok()) {
        host::qt::PrintOutcome({1, {}, QStringLiteral("weaver: %1.\n").arg(quitSignals.Error())});
        return 1;
    }

    carpet::qt::WeaverWindow window(carpet::qt::WeaverWindow::Mode::Screensaver);
    QObject::connect(&quitSignals, &host::qt::QuitSignals::Received, &window, &carpet::qt::WeaverWindow::End);
    QObject::connect(&target, &host::qt::ForeignX11Window::Destroyed, &window, &carpet::qt::WeaverWindow::End);
    QObject::connect(&target, &host::qt::ForeignX11Window::Resized, &window,
                     [&window](QSize size) { window.resize(size); });
    target.ShowInside(window);
    return QApplication::exec();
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
    if (line.options.screensaver) return RunScreensaver(argc, argv, line.options);

    QApplication app(argc, argv);
    QApplication::setApplicationName("weaver");
    // The desktop finds the menu entry and icon of the window by this name.
    QApplication::setDesktopFileName(host::kWeaverAppId);
    carpet::qt::WeaverWindow window;
    if (line.options.fullScreen)
        window.showFullScreen();
    else
        window.show();
    return QApplication::exec();
}
