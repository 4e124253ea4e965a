#pragma once
// The scripted host of the viewer engine: the in-memory Form2 plus events
// (control changes, resizes, closes) that a test schedules at chosen pump
// points, so that they land in the middle of an animation run.

#include <functional>
#include <map>

#include "viewer/memory_window.h"

namespace testing_support {

class FakeViewerWindow final : public viewer::MemoryWindow {
public:
    using MemoryWindow::MemoryWindow;

    // The action runs inside the pump with this number, counted since the
    // window was made (1 = the first pump). Every step of a run pumps once.
    void At(int pump, std::function<void()> action) { script_.emplace(pump, std::move(action)); }
    // The same, counted from now: after this many further pumps.
    void After(int pumps, std::function<void()> action) { At(Pumps() + pumps, std::move(action)); }
    // Runs inside every pump before the scheduled actions, e.g. to record
    // the state step by step; an empty function removes it.
    void EachPump(std::function<void()> observer) { observer_ = std::move(observer); }

    void PumpEvents() override;

private:
    std::multimap<int, std::function<void()>> script_;
    std::function<void()> observer_;
};

}  // namespace testing_support
