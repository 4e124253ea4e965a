#pragma once
// An in-memory Form2 for running the viewer without a display: the raster is
// the whole client area (the panel's strip included, as in the window), the
// controls are plain values, and the user's actions are calls that raise the
// handlers as the window would. zembrano-render, the benchmarks and the
// scripted test host build on it.

#include <array>
#include <string>

#include "viewer/panel_design.h"
#include "viewer/viewer.h"

namespace viewer {

struct LabelPlacement {
    double left = 0;
    double top = 0;
    bool visible = true;
    int placements = 0;  // how often it was placed
};

class MemoryWindow : public Window {
public:
    // Frame around the client area, in pixels, as a window manager would add.
    static constexpr int kFrameWidth = 8;
    static constexpr int kFrameHeight = 30;
    static constexpr int kPanelWidthTwips = panel::kPanelWidthTwips;
    static constexpr int kScreenWidth = 1920;
    static constexpr int kScreenHeight = 1080;
    // Where FormHlp appears when it is created anew after the user closed it.
    static constexpr int kInfoDesignLeft = 60;
    static constexpr int kInfoDesignTop = 345;

    MemoryWindow(int clientWidth, int clientHeight);

    // The engine whose handlers the user's actions raise.
    void Attach(Viewer& engine) { engine_ = &engine; }

    // Program start as the platform runs it: Form_Load, then the first show,
    // which raises Form_Resize.
    void Start();

    // What the user does.
    void ResizeClient(int width, int height);
    void SetState(host::WindowState state);
    // Moves a scroll bar (1..4) and raises its change handler.
    void Scroll(int which, int value);
    // Sets a scroll bar's value without raising anything.
    void SetScrollValue(int which, int value) { scroll_.at(Slot(which)) = value; }
    void ClickOption(int which);  // 1..4
    void ClickCheck(int which);   // 3 or 4
    void ClickCommand(int which);  // 1 or 2
    void CloseInfo();              // FormHlp's close box
    void Close();                  // Form2's close box
    // One timer tick, if the timer is enabled and no tick is running.
    bool Tick();
    // As a window does: a client size whose surface memory cannot hold gives
    // the largest surface of the same shape that it can (otherwise a resize
    // throws std::bad_alloc).
    void FitSurfaceToMemory(bool fit) noexcept { fitToMemory_ = fit; }

    // What the window shows.
    int Pumps() const { return pumps_; }
    int Resizes() const { return resizes_; }
    bool Ended() const { return ended_; }
    bool PanelVisible() const { return panelVisible_; }
    bool Checked(int which) const { return checked_.at(which == 3 ? 0 : 1); }
    int SelectedStandpointOption() const { return standpointOption_; }
    int SelectedViewOption() const { return viewOption_; }
    const std::string& CaptionText(Caption label) const { return captions_.at(static_cast<int>(label)); }
    const LabelPlacement& Label(AxisLabel label) const { return labels_.at(static_cast<int>(label)); }
    const std::string& InfoButtonCaption() const { return infoCaption_; }
    const std::string& InfoButtonToolTip() const { return infoToolTip_; }
    // FormHlp as it is, without touching it (touching creates it).
    bool InfoExists() const { return infoExists_; }
    bool InfoShown() const { return infoExists_ && infoVisible_; }
    const std::string& InfoTextShown() const { return infoText_; }
    int InfoCreations() const { return infoCreations_; }
    int InfoLeft() const { return infoLeft_; }
    int InfoTop() const { return infoTop_; }
    int Left() const { return left_; }
    int Top() const { return top_; }
    int ClientWidthPixels() const { return clientW_; }
    int ClientHeightPixels() const { return clientH_; }
    // The drawing area left of the panel, in whole pixels.
    int DrawingWidthPixels() const;

    // viewer::Window
    host::Raster& Surface() override { return raster_; }
    void PumpEvents() override { ++pumps_; }
    void Beep() override {}
    void EndProgram() override;
    host::WindowState State() const override { return state_; }
    int OuterWidthTwips() const override { return (clientW_ + kFrameWidth) * host::kTwipsPerPixel; }
    int OuterHeightTwips() const override { return (clientH_ + kFrameHeight) * host::kTwipsPerPixel; }
    void SetOuterWidthTwips(int twips) override;
    void SetOuterHeightTwips(int twips) override;
    int ClientWidthTwips() const override { return clientW_ * host::kTwipsPerPixel; }
    int ClientHeightTwips() const override { return clientH_ * host::kTwipsPerPixel; }
    int ScreenWidthTwips() const override { return kScreenWidth * host::kTwipsPerPixel; }
    int ScreenHeightTwips() const override { return kScreenHeight * host::kTwipsPerPixel; }
    void MoveTwips(int left, int top) override {
        left_ = left;
        top_ = top;
    }
    int PanelWidthTwips() const override { return kPanelWidthTwips; }
    void SetPanelVisible(bool visible) override { panelVisible_ = visible; }
    int ScrollValue(int which) const override { return scroll_.at(Slot(which)); }
    void SetCaption(Caption label, const std::string& text) override { captions_.at(static_cast<int>(label)) = text; }
    void PlaceLabel(AxisLabel label, double left, double top) override;
    void SetLabelVisible(AxisLabel label, bool visible) override { labels_.at(static_cast<int>(label)).visible = visible; }
    void SetInfoButton(const std::string& caption, const std::string& toolTip) override {
        infoCaption_ = caption;
        infoToolTip_ = toolTip;
    }
    bool InfoVisible() override;
    void SetInfoVisible(bool visible) override;
    void SetInfoText(const std::string& text) override;
    void MoveInfoTwips(int left, int top) override;
    host::Timer& Timer1() override { return timer_; }

private:
    static std::size_t Slot(int which) { return static_cast<std::size_t>(which - 1); }
    void ApplyClientSize(int width, int height);
    void TouchInfo();
    Viewer& Engine();

    Viewer* engine_ = nullptr;
    host::Raster raster_;
    host::MemoryTimer timer_{true};  // Timer1 runs from the start, every millisecond
    host::WindowState state_ = host::WindowState::Normal;
    int clientW_ = 0, clientH_ = 0;
    int left_ = 0, top_ = 0;
    int pumps_ = 0;
    int resizes_ = 0;
    bool ended_ = false;
    bool inTick_ = false;
    bool fitToMemory_ = false;
    bool panelVisible_ = true;

    // The controls as designed.
    std::array<int, 4> scroll_ = {panel::kScrolls[0].value, panel::kScrolls[1].value, panel::kScrolls[2].value,
                                  panel::kScrolls[3].value};
    std::array<bool, 2> checked_ = {false, false};  // Check3, Check4
    int standpointOption_ = panel::kFrames[0].options[0].selected ? 1 : 2;
    int viewOption_ = panel::kFrames[1].options[0].selected ? 3 : 4;
    std::array<std::string, 4> captions_ = {panel::kCaptions[0].caption, panel::kCaptions[1].caption,
                                            panel::kCaptions[2].caption, panel::kCaptions[3].caption};
    std::array<LabelPlacement, 5> labels_{};
    std::string infoCaption_ = panel::kButtons[0].caption;
    std::string infoToolTip_ = panel::kButtons[0].toolTip;

    bool infoExists_ = false;
    bool infoVisible_ = false;
    std::string infoText_;
    int infoCreations_ = 0;
    int infoLeft_ = 0, infoTop_ = 0;
};

}  // namespace viewer
