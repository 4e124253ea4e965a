#pragma once
// Zembrano's command line.

#include <QStringList>

#include "host/qt/command_line.h"

namespace viewer::qt {

struct ZembranoOptions {
    bool fullScreen = false;
    int lineWidth = 1;     // lines, circles and points; the centre dot three times as wide
    double fontScale = 1;  // the axis labels and the panel, which widens with it
};

struct ZembranoCommandLine {
    host::qt::CommandLineOutcome outcome;
    ZembranoOptions options;
};

// arguments as from argv.
ZembranoCommandLine ParseZembranoCommandLine(const QStringList& arguments);

}  // namespace viewer::qt
