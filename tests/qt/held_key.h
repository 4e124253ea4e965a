#pragma once
// A key held down as the keyboard sends it: the press, then auto-repeated
// release and press pairs, then the release.

#include <QTest>
#include <QWidget>
#include <functional>

namespace testing_qt {

inline void KeyEvent(QWidget& target, bool press, Qt::Key key, Qt::KeyboardModifiers mods, bool repeat) {
    QTest::simulateEvent(&target, press, key, mods, QString(), repeat);
}

// `afterEachPress` runs after the first press and after every repeat.
inline void HoldKey(QWidget& target, Qt::Key key, int repeats, Qt::KeyboardModifiers mods = Qt::NoModifier,
                    const std::function<void()>& afterEachPress = {}) {
    KeyEvent(target, true, key, mods, false);
    if (afterEachPress) afterEachPress();
    for (int k = 0; k < repeats; ++k) {
        KeyEvent(target, false, key, mods, true);
        KeyEvent(target, true, key, mods, true);
        if (afterEachPress) afterEachPress();
    }
    KeyEvent(target, false, key, mods, false);
}

}  // namespace testing_qt
