// weaver: the MORVA window, an endless sequence of random carpets.
#include <QApplication>

#include "carpet/qt/weaver_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("weaver");
    carpet::qt::WeaverWindow window;
    window.show();
    return QApplication::exec();
}
