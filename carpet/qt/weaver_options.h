#pragma once
// weaver's command line: full screen, or screensaver mode drawing into an
// existing X11 window (the way screensaver daemons run their programs).

#include <QString>
#include <QStringList>
#include <optional>

#include "host/qt/command_line.h"

namespace carpet::qt {

struct WeaverOptions {
    bool fullScreen = false;
    // Screensaver mode: draw into an existing X11 window, or into the root
    // window of the screen when rootWindow is set and no id is given.
    bool screensaver = false;
    bool rootWindow = false;
    unsigned long windowId = 0;
};

struct WeaverCommandLine {
    host::qt::CommandLineOutcome outcome;
    WeaverOptions options;
};

// arguments as from argv; xscreensaverWindow is the value of the environment
// variable XSCREENSAVER_WINDOW, or nothing when it is unset.
WeaverCommandLine ParseWeaverCommandLine(const QStringList& arguments, const std::optional<QString>& xscreensaverWindow);

}  // namespace carpet::qt
