/*
 * Works out how large a window may open: the frame is subtracted from the screen's free area and
 * from the floor, and the client size follows from the two and the designed size.
 */
#include "host/qt/window_size.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace host::qt {

namespace {
// A title bar and a thin border as most window managers draw them.
constexpr QMargins kTypicalFrame(4, 32, 4, 4);
}  // namespace

QSize FitClientSize(QSize designed, QSize outerFloor, const QRect& area, const QMargins& frame) {
    const int frameW = frame.left() + frame.right();
    const int frameH = frame.top() + frame.bottom();
    // 1000 designed, an area of 808 and a frame of 4 + 4 give 800. With an empty area the inner
    // minimum is zero or less, so the floor decides.
    const int w = std::max(std::min(designed.width(), area.width() - frameW), outerFloor.width() - frameW);
    const int h = std::max(std::min(designed.height(), area.height() - frameH), outerFloor.height() - frameH);
    return {std::max(w, 0), std::max(h, 0)};
}

QMargins ExpectedFrame(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    const QMargins known(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    // All-zero margins mean the frame is not known yet, unless the window's flags say it has none.
    if (!known.isNull() || window.windowFlags().testFlag(Qt::FramelessWindowHint)) return known;
    return kTypicalFrame;
}

QRect AvailableArea(const QWidget& window) {
    const QScreen* screen = window.screen();
    return screen ? screen->availableGeometry() : QRect();
}

}  // namespace host::qt
