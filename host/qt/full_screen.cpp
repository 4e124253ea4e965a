/*
 * Switches a window in and out of full screen and hides its pointer while the mouse rests there.
 * The pointer's state is a flag and a single-shot timer: movement shows the pointer and restarts
 * the countdown, and the timeout hides it. Leaving full screen stops the timer and restores the
 * pointer.
 */
#include "host/qt/full_screen.h"

#include <QWidget>

namespace host::qt {

bool FullScreenAction(QWidget& window, host::input::Action action) {
    switch (action) {
        case host::input::Action::ToggleFullScreen:
            SetFullScreen(window, !window.isFullScreen());
            return true;
        case host::input::Action::LeaveFullScreen:
            if (!window.isFullScreen()) return false;
            SetFullScreen(window, false);
            return true;
        default:
            return false;
    }
}

void SetFullScreen(QWidget& window, bool fullScreen) {
    const Qt::WindowStates state = window.windowState();
    if (fullScreen == state.testFlag(Qt::WindowFullScreen)) return;
    // Changes the full-screen bit alone, so a maximised window is still maximised when it comes
    // back.
    window.setWindowState(fullScreen ? state | Qt::WindowFullScreen : state & ~Qt::WindowFullScreen);
}

IdlePointer::IdlePointer(QWidget& window) : QObject(&window), window_(window) {
    idle_.setSingleShot(true);
    idle_.setInterval(kIdleMs);
    connect(&idle_, &QTimer::timeout, this, &IdlePointer::Hide);
}

void IdlePointer::Moved() {
    Show();
    if (window_.isFullScreen()) idle_.start();
}

void IdlePointer::StateChanged() {
    if (window_.isFullScreen()) {
        // A pointer already hidden needs no countdown; the next movement starts one.
        if (!hidden_) idle_.start();
    } else {
        idle_.stop();
        Show();
    }
}

void IdlePointer::Show() {
    if (!hidden_) return;
    hidden_ = false;
    window_.unsetCursor();
}

void IdlePointer::Hide() {
    if (hidden_ || !window_.isFullScreen()) return;
    hidden_ = true;
    window_.setCursor(Qt::BlankCursor);
}

}  // namespace host::qt
