/*
 * Plays the user and the platform for an attached engine. An action first stores the new control
 * or window state, then calls the engine's handler, which can read that state back through the
 * Window overrides. Attach has to come before the calls that raise handlers; the constructor only
 * sizes the surface and needs no engine. Resizes may nest, because a handler that sets an outer
 * size raises another one before it returns.
 */
#include "viewer/memory_window.h"

#include <algorithm>
#include <stdexcept>

namespace viewer {

MemoryWindow::MemoryWindow(int clientWidth, int clientHeight) { ApplyClientSize(clientWidth, clientHeight); }

// A missing engine ends in a logic_error here instead of a null dereference in the handlers'
// callers.
Viewer& MemoryWindow::Engine() {
    if (!engine_) throw std::logic_error("MemoryWindow: no engine attached");
    return *engine_;
}

void MemoryWindow::Start() {
    Engine().Form_Load();
    // Counted before the handler runs, so the count includes a resize whose handler throws or
    // raises further ones.
    ++resizes_;
    Engine().Form_Resize();
}

// Negative sizes become 0, as when an outer width smaller than the frame is asked for. With
// fitToMemory_ set the raster may end up smaller than clientW_ by clientH_, which keep the size
// that was requested.
void MemoryWindow::ApplyClientSize(int width, int height) {
    clientW_ = std::max(0, width);
    clientH_ = std::max(0, height);
    if (fitToMemory_)
        raster_.ResizeWithin(clientW_, clientH_);
    else
        raster_.Resize(clientW_, clientH_);
}

// The division drops a partial pixel, and a client narrower than the panel gives 0. At 15 twips
// per pixel, a client 800 pixels wide leaves (12000 - 1212) / 15 = 719.
int MemoryWindow::DrawingWidthPixels() const {
    return std::max(0, (ClientWidthTwips() - kPanelWidthTwips) / host::kTwipsPerPixel);
}

void MemoryWindow::ResizeClient(int width, int height) {
    ApplyClientSize(width, height);
    ++resizes_;
    Engine().Form_Resize();
}

void MemoryWindow::SetState(host::WindowState state) {
    // The client size stays as it was; the resize is raised even if the state is the one already
    // set.
    state_ = state;
    ++resizes_;
    Engine().Form_Resize();
}

// Setting the outer size raises the resize at once, nested, as the platform
// does. Partial pixels round up, so the window is never left below the size
// that was asked for.
void MemoryWindow::SetOuterWidthTwips(int twips) {
    // At 15 twips per pixel, 1501 twips give (1501 + 14) / 15 = 101 pixels, and 93 of them are
    // left for the client after the frame's 8.
    const int outer = (twips + host::kTwipsPerPixel - 1) / host::kTwipsPerPixel;
    ResizeClient(outer - kFrameWidth, clientH_);
}

void MemoryWindow::SetOuterHeightTwips(int twips) {
    const int outer = (twips + host::kTwipsPerPixel - 1) / host::kTwipsPerPixel;
    ResizeClient(clientW_, outer - kFrameHeight);
}

void MemoryWindow::Scroll(int which, int value) {
    // Stored first, so that the handler reads the new value from ScrollValue. The value is not
    // held to the bar's designed range. For a bad number the array's at() throws before the switch
    // is reached; 0 wraps to a huge index.
    SetScrollValue(which, value);
    Viewer& v = Engine();
    switch (which) {
        case 1: v.HScroll1_Change(); break;
        case 2: v.HScroll2_Change(); break;
        case 3: v.HScroll3_Change(); break;
        case 4: v.HScroll4_Change(); break;
        default: throw std::out_of_range("MemoryWindow::Scroll: no such scroll bar");
    }
}

// Options 1 and 2 share one field and 3 and 4 another, so choosing one deselects its partner.
// Clicking the selected option again still raises its handler.
void MemoryWindow::ClickOption(int which) {
    Viewer& v = Engine();
    switch (which) {
        case 1: standpointOption_ = 1; v.Option1_Click(); break;
        case 2: standpointOption_ = 2; v.Option2_Click(); break;
        case 3: viewOption_ = 3; v.Option3_Click(); break;
        case 4: viewOption_ = 4; v.Option4_Click(); break;
        default: throw std::out_of_range("MemoryWindow::ClickOption: no such option");
    }
}

void MemoryWindow::ClickCheck(int which) {
    Viewer& v = Engine();
    switch (which) {
        // The box flips before its handler runs, so the handler finds the new state; Check3 is
        // slot 0 and Check4 slot 1.
        case 3: checked_[0] = !checked_[0]; v.Check3_Click(); break;
        case 4: checked_[1] = !checked_[1]; v.Check4_Click(); break;
        default: throw std::out_of_range("MemoryWindow::ClickCheck: no such check box");
    }
}

void MemoryWindow::ClickCommand(int which) {
    Viewer& v = Engine();
    switch (which) {
        case 1: v.Command1_Click(); break;
        case 2: v.Command2_Click(); break;
        default: throw std::out_of_range("MemoryWindow::ClickCommand: no such button");
    }
}

void MemoryWindow::CloseInfo() {
    // Closing a window that was never created, or is already closed, raises nothing.
    if (!infoExists_) return;
    infoExists_ = false;
    infoVisible_ = false;
    infoText_.clear();
    // Raised after the state is cleared. The handler must keep to calls such as SetInfoButton: one
    // that reaches TouchInfo would create the window again at once.
    Engine().FormHlp_Form_Unload();
}

void MemoryWindow::Close() { Engine().Form_Unload(); }

bool MemoryWindow::Tick() {
    // inTick_ refuses a tick asked for from within the handler, for instance while events are
    // pumped, and nothing ticks after the program has ended.
    if (!timer_.Enabled() || inTick_ || ended_) return false;
    inTick_ = true;
    try {
        Engine().Timer1_Timer();
    } catch (...) {
        // Without this reset, an exception, including the ProgramEnded thrown by EndProgram, would
        // leave inTick_ set and block later ticks.
        inTick_ = false;
        throw;
    }
    inTick_ = false;
    return true;
}

void MemoryWindow::EndProgram() {
    // Set before the throw, which unwinds through the calling handler, so that Tick refuses from
    // then on.
    ended_ = true;
    throw host::ProgramEnded{};
}

void MemoryWindow::PlaceLabel(AxisLabel label, double left, double top) {
    LabelPlacement& p = labels_.at(static_cast<int>(label));
    p.left = left;
    p.top = top;
    ++p.placements;
}

// Creates the info window on first use, hidden, empty and at its design position. A position given
// by MoveInfoTwips is therefore lost once the user closes the window.
void MemoryWindow::TouchInfo() {
    if (infoExists_) return;
    infoExists_ = true;
    infoVisible_ = false;
    infoText_.clear();
    ++infoCreations_;
    infoLeft_ = kInfoDesignLeft;
    infoTop_ = kInfoDesignTop;
}

bool MemoryWindow::InfoVisible() {
    TouchInfo();
    return infoVisible_;
}

void MemoryWindow::SetInfoVisible(bool visible) {
    TouchInfo();
    infoVisible_ = visible;
}

void MemoryWindow::SetInfoText(const std::string& text) {
    TouchInfo();
    infoText_ = text;
}

void MemoryWindow::MoveInfoTwips(int left, int top) {
    TouchInfo();
    infoLeft_ = left;
    infoTop_ = top;
}

}  // namespace viewer
