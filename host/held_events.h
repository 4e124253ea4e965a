#pragma once
// Event handlers that came while the engine could not take them (the Qt
// pump answering inside a long step, a page's tick suspended), kept and run
// later in the order they came. Which events are kept, and when they run, is
// each host's own: this is only the queue both share.

#include <cstddef>
#include <functional>
#include <vector>

namespace host {

class HeldEvents {
public:
    bool Empty() const noexcept { return held_.empty(); }
    // The place the next handler takes: a mark for KeepAt.
    std::size_t Mark() const noexcept { return held_.size(); }
    void Keep(std::function<void()> handler) { held_.push_back(std::move(handler)); }
    // Keeps handler at mark, before those that came after the mark was taken;
    // at the end when fewer are kept than the mark.
    void KeepAt(std::size_t mark, std::function<void()> handler);
    // Runs the kept handlers in order, then those they (or the events they
    // pump) kept meanwhile, until none is left or stopped() says so; what is
    // left then is forgotten. Safe to enter again from inside a handler.
    void Run(const std::function<bool()>& stopped);
    void Clear() noexcept { held_.clear(); }

private:
    std::vector<std::function<void()>> held_;
};

}  // namespace host
