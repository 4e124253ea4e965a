/*
 * Plays the user and the window system for the carpet engine, entirely in memory. Actions stored
 * by pump number run inside PumpEvents and call straight back into the attached engine's handlers,
 * so they land nested in whatever call did the pumping. With no engine attached the handlers are
 * skipped, but sizes, state and counters still change.
 */
#include "tests/support/fake_carpet_window.h"

#include <algorithm>

namespace testing_support {

FakeCarpetWindow::FakeCarpetWindow(int clientWidth, int clientHeight) {
    ApplyClientSize(clientWidth, clientHeight);
}

void FakeCarpetWindow::ApplyClientSize(int w, int h) {
    clientW_ = std::max(0, w);
    clientH_ = std::max(0, h);
    raster_.ResizeWithin(clientW_, clientH_);
}

void FakeCarpetWindow::ClickAt(int pump, int button) {
    At(pump, [this, button] { Click(button); });
}
void FakeCarpetWindow::ResizeAt(int pump, int width, int height) {
    At(pump, [this, width, height] { ResizeClient(width, height); });
}
void FakeCarpetWindow::CloseAt(int pump) {
    At(pump, [this] { Close(); });
}

void FakeCarpetWindow::Click(int button) {
    if (engine_) engine_->Form_MouseDown(button);
}

void FakeCarpetWindow::ResizeClient(int width, int height) {
    // The raster gets its new size before the handler runs, so Form_Resize already finds it.
    ApplyClientSize(width, height);
    ++resizes_;
    if (engine_) engine_->Form_Resize();
}

void FakeCarpetWindow::SetState(host::WindowState s) {
    state_ = s;
    ++resizes_;
    if (engine_) engine_->Form_Resize();
}

void FakeCarpetWindow::Close() {
    if (engine_) engine_->Form_Unload();
}

bool FakeCarpetWindow::Tick() {
    if (!timer_.Enabled() || !engine_) return false;
    engine_->Timer1_Timer();
    return true;
}

void FakeCarpetWindow::PumpEvents() {
    ++pumps_;
    auto [first, last] = script_.equal_range(pumps_);
    // Due actions are copied out and erased before any runs, because an action may pump again or
    // add to the script. One added for the current number comes too late and is not run.
    std::vector<std::function<void()>> due;
    for (auto it = first; it != last; ++it) due.push_back(it->second);
    script_.erase(first, last);
    for (auto& action : due) action();
}

void FakeCarpetWindow::EndProgram() {
    ended_ = true;
    throw host::ProgramEnded{};
}

// Setting the outer size raises the resize at once, nested, as the platform does.
// Whole pixels: the window becomes at least as large as asked.
void FakeCarpetWindow::SetOuterWidthTwips(int twips) {
    // Rounds up to whole pixels: one twip more than 100 pixels counts as 101, and less the frame
    // of 8 leaves a client width of 93. ApplyClientSize turns a negative result into 0.
    ResizeClient((twips + host::kTwipsPerPixel - 1) / host::kTwipsPerPixel - kFrameWidth, clientH_);
}
void FakeCarpetWindow::SetOuterHeightTwips(int twips) {
    ResizeClient(clientW_, (twips + host::kTwipsPerPixel - 1) / host::kTwipsPerPixel - kFrameHeight);
}

}  // namespace testing_support
