// Zembrano: light clocks in the rest and the moving system.

#include <QApplication>

#include "host/version.h"
#include "viewer/qt/form2.h"
#include "viewer/qt/presentation.h"
#include "viewer/qt/zembrano_options.h"

int main(int argc, char** argv) {
    // Read before the application exists: --help and --version need no display.
    const viewer::qt::ZembranoCommandLine line = viewer::qt::ParseZembranoCommandLine(host::qt::ArgumentList(argc, argv));
    if (!line.outcome.Run()) {
        host::qt::PrintOutcome(line.outcome);
        return line.outcome.exitCode;
    }
    viewer::qt::PresentWithoutSharedMemory();
    QApplication app(argc, argv);
    // The desktop finds the menu entry and icon of the window by this name.
    QApplication::setDesktopFileName(host::kZembranoAppId);
    viewer::qt::Form2 form2(nullptr, line.options);  // Form_Load runs here, while the window is hidden
    // The first Form_Resize comes with the first show, before any timer tick.
    if (line.options.fullScreen)
        form2.showFullScreen();
    else
        form2.show();
    return app.exec();
}
