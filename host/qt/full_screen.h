#pragma once
// Full screen for the programs' main windows, and the pointer hidden over a
// full-screen window while the mouse rests.

#include <QObject>
#include <QTimer>

#include "host/input.h"

class QWidget;

namespace host::qt {

// Carries out a command's full-screen action; false when it is none or, for
// leaving, the window is not in full screen (Esc is then left to others).
bool FullScreenAction(QWidget& window, host::input::Action action);
// In or out of full screen, back to the state it left (normal or maximised).
void SetFullScreen(QWidget& window, bool fullScreen);

// Hides the pointer over a full-screen window after it has rested for a while,
// and shows it again at the next movement or when full screen ends. The window
// calls Moved on every pointer movement and StateChanged on every change of
// its window state.
class IdlePointer : public QObject {
    Q_OBJECT
public:
    static constexpr int kIdleMs = 2000;

    explicit IdlePointer(QWidget& window);

    void Moved();
    void StateChanged();
    bool Hidden() const noexcept { return hidden_; }
    // Runs out after kIdleMs without movement in full screen (tests inspect it).
    QTimer& Idle() noexcept { return idle_; }

private:
    void Show();
    void Hide();

    QWidget& window_;
    QTimer idle_;
    bool hidden_ = false;
};

}  // namespace host::qt
