#pragma once
// Zembrano's command line.

#include <QStringList>

#include "host/qt/command_line.h"

namespace viewer::qt {

struct ZembranoOptions {
    bool fullScreen = false;
};

struct ZembranoCommandLine {
    host::qt::CommandLineOutcome outcome;
    ZembranoOptions options;
};

// arguments as from argv.
ZembranoCommandLine ParseZembranoCommandLine(const QStringList& arguments);

}  // namespace viewer::qt
