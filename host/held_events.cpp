#include "host/held_events.h"

#include <algorithm>

namespace host {

void HeldEvents::KeepAt(std::size_t mark, std::function<void()> handler) {
    const auto at = static_cast<std::ptrdiff_t>(std::min(mark, held_.size()));
    held_.insert(held_.begin() + at, std::move(handler));
}

void HeldEvents::Run(const std::function<bool()>& stopped) {
    // Taken out before they run: a handler that pumps runs the queue again,
    // which then holds only what came after.
    std::vector<std::function<void()>> running;
    while (!held_.empty() && !stopped()) {
        running.swap(held_);
        for (std::size_t i = 0; i < running.size() && !stopped(); ++i) running[i]();
        running.clear();
    }
    held_.clear();
}

}  // namespace host
