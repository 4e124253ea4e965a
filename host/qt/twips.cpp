/*
 * Divides the 1440 twips of an inch by the screen's logical dots per inch: 96 gives 15.
 */
#include "host/qt/twips.h"

#include <QScreen>
#include <QWidget>

#include "host/host.h"

namespace host::qt {

double TwipsPerPixel(const QWidget& widget) {
    const QScreen* screen = widget.screen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return dpi > 0 ? 1440.0 / dpi : host::kTwipsPerPixel;
}

}  // namespace host::qt
