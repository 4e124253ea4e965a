// Zembrano: light clocks in the rest and the moving system.

#include <QApplication>

#include "viewer/qt/form2.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    viewer::qt::Form2 form2;  // Form_Load runs here, while the window is hidden
    form2.show();             // the first Form_Resize, before any timer tick
    return app.exec();
}
