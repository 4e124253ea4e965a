/*
 * Lets an observer see the state at each pump before that pump's scheduled actions change it.
 */
#include "tests/support/fake_viewer_window.h"

#include <vector>

namespace testing_support {

void FakeViewerWindow::PumpEvents() {
    MemoryWindow::PumpEvents();
    if (observer_) observer_();
    auto [first, last] = script_.equal_range(Pumps());
    std::vector<std::function<void()>> due;
    for (auto it = first; it != last; ++it) due.push_back(it->second);
    // Erased first, so actions may pump or schedule again.
    script_.erase(first, last);
    for (auto& action : due) action();
}

}  // namespace testing_support
