#pragma once
// Opening sizes that fit the screen.

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace host::qt {

// The largest client size, up to `designed`, whose window (the client plus
// `frame`) fits in `area`; but never so small that the whole window falls
// below `outerFloor`, which wins over the area.
QSize FitClientSize(QSize designed, QSize outerFloor, const QRect& area, const QMargins& frame);

// The frame the window has, or, before a window manager has told it, room
// for a typical title bar and border.
QMargins ExpectedFrame(const QWidget& window);

// Where a window may lie on its screen, in logical pixels.
QRect AvailableArea(const QWidget& window);

}  // namespace host::qt
