/*
 * Turns the arguments into a WeaverCommandLine: the shared parser handles the common options, two
 * more are added for screensaver mode, and the checks that follow allow only one way of choosing
 * the target window. Mistakes are reported through line.Fail, and the outcome is read from the
 * same object at the end. The XSCREENSAVER_WINDOW value is passed in rather than read from the
 * environment, so the result depends on the arguments alone.
 */
#include "carpet/qt/weaver_options.h"

namespace carpet::qt {

namespace {

// Both texts are converted with fromLatin1, so they have to stay within Latin-1.
const char* const kSummary =
    "MORVA: an endless sequence of random four-fold symmetric pixel carpets.\n"
    "With no option the window opens covered by its info text; a right click\n"
    "hides it and starts the carpets.";

const char* const kNotes =
    "Screensaver mode (--root, --window-id): weaver fills the given window at its\n"
    "size, follows its resizes, shows no info text, starts the carpets at once and\n"
    "takes no input. It ends with exit status 0 on SIGTERM, SIGINT or SIGHUP and\n"
    "when the window is destroyed. It needs an X11 display.\n"
    "\n"
    "For xscreensaver, add this line to the programs list in ~/.xscreensaver:\n"
    "  weaver --root\n"
    "\n"
    "Exit status: 0 on success, 2 on a usage error.";

}  // namespace

WeaverCommandLine ParseWeaverCommandLine(const QStringList& arguments, const std::optional<QString>& xscreensaverWindow) {
    host::qt::CommandLine line(QStringLiteral("weaver"), QString::fromLatin1(kSummary), QString::fromLatin1(kNotes));
    const QCommandLineOption root(
        "root",
        "Screensaver mode: draw into the window named by the environment variable XSCREENSAVER_WINDOW (decimal or 0x "
        "hexadecimal), or into the root window of the screen when it is unset.");
    const QCommandLineOption windowId("window-id",
                                      "Screensaver mode: draw into the existing X11 window <id> (decimal or 0x "
                                      "hexadecimal).",
                                      "id");
    // Both options must be known to the parser before Parse runs, or it would not recognise them.
    line.Parser().addOption(root);
    line.Parser().addOption(windowId);

    WeaverCommandLine result;
    // On this way out only the outcome carries anything; the options keep their defaults.
    if (!line.Parse(arguments)) {
        result.outcome = line.Outcome();
        return result;
    }
    WeaverOptions& o = result.options;
    o.fullScreen = line.FullScreen();
    const bool byId = line.Parser().isSet(windowId);
    const bool byRoot = line.Parser().isSet(root);
    // The contradictions come first in the chain, so such a line gets one message and no window id
    // is parsed for it.
    if (byId && byRoot) {
        line.Fail(QStringLiteral("--root and --window-id exclude each other."));
    } else if (o.fullScreen && (byId || byRoot)) {
        // At most one of the two is set here, as the branch above took the case of both, so the
        // message can name the one given.
        line.Fail(QStringLiteral("--fullscreen is for weaver's own window, not with --%1.")
                      .arg(byId ? QStringLiteral("window-id") : QStringLiteral("root")));
    } else if (byId) {
        const QString text = line.Parser().value(windowId);
        // value() gives only the last of several ids, so a repeated option is refused rather than
        // silently dropping the earlier ones.
        if (line.Parser().values(windowId).size() > 1)
            line.Fail(QStringLiteral("--window-id is given more than once."));
        else if (!host::qt::ParseWindowId(text, o.windowId))
            line.Fail(QStringLiteral("'%1' is not an X11 window id (decimal or 0x hexadecimal).").arg(text));
        o.screensaver = true;
    } else if (byRoot) {
        o.screensaver = true;
        // Screensaver daemons name the window they made for the program here.
        if (xscreensaverWindow && !xscreensaverWindow->isEmpty()) {
            if (!host::qt::ParseWindowId(*xscreensaverWindow, o.windowId))
                line.Fail(QStringLiteral("XSCREENSAVER_WINDOW='%1' is not an X11 window id (decimal or 0x hexadecimal).")
                              .arg(*xscreensaverWindow));
        } else {
            // Set only when no id was supplied, so a windowId of 0 with this flag means the root
            // window.
            o.rootWindow = true;
        }
    }
    // Read after all the checks, so that a Fail in any branch above is reflected in it.
    result.outcome = line.Outcome();
    return result;
}

}  // namespace carpet::qt
