#pragma once
// Form2, the light-clock viewer's main window on Qt. Its client area is one
// canvas over the raster the engine draws on; the control panel Picture1 lies
// over the canvas's right part, the five axis labels float transparently over
// the drawing. Every control event goes straight to the engine's handler.

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>
#include <array>

#include "host/qt/canvas.h"
#include "viewer/qt/form_hlp.h"
#include "viewer/viewer.h"

namespace viewer::qt {

class Form2 final : public QWidget, public viewer::Window {
    Q_OBJECT
public:
    // Builds the window and its controls and runs Form_Load while the window
    // is still hidden.
    explicit Form2(QWidget* parent = nullptr);
    ~Form2() override;

    Viewer& Engine() noexcept { return engine_; }
    host::qt::Platform& HostPlatform() noexcept { return platform_; }
    host::qt::GuardedTimer& TimerGuard() noexcept { return timer_; }
    host::qt::Canvas& DrawingCanvas() noexcept { return *canvas_; }
    // The info window as it is, without creating it: nullptr after the user
    // closed it.
    FormHlp* InfoWindow() const noexcept { return info_; }

    // host::Host
    host::Raster& Surface() override { return canvas_->Surface(); }
    void PumpEvents() override { platform_.PumpEvents(); }
    void Beep() override { platform_.Beep(); }
    void EndProgram() override { platform_.EndProgram(); }

    // viewer::Window
    host::WindowState State() const override;
    int OuterWidthTwips() const override;
    int OuterHeightTwips() const override;
    void SetOuterWidthTwips(int twips) override;
    void SetOuterHeightTwips(int twips) override;
    int ClientWidthTwips() const override;
    int ClientHeightTwips() const override;
    int ScreenWidthTwips() const override;
    int ScreenHeightTwips() const override;
    void MoveTwips(int left, int top) override;
    int PanelWidthTwips() const override;
    void SetPanelVisible(bool visible) override;
    int ScrollValue(int which) const override;
    void SetCaption(Caption label, const std::string& text) override;
    void PlaceLabel(AxisLabel label, double left, double top) override;
    void SetLabelVisible(AxisLabel label, bool visible) override;
    void SetInfoButton(const std::string& caption, const std::string& toolTip) override;
    bool InfoVisible() override;
    void SetInfoVisible(bool visible) override;
    void SetInfoText(const std::string& text) override;
    void MoveInfoTwips(int left, int top) override;
    host::Timer& Timer1() override { return timer_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    using Handler = void (Viewer::*)();

    void BuildPanel();
    void BuildAxisLabels();
    // At the largest size that fits between the window's place and the edges
    // of the screen, when the designed size does not.
    void FitScreen();
    // FormHlp exists, hidden, once it is touched.
    FormHlp& Info();
    // Runs an engine handler unless the program has ended or the window is
    // being torn down.
    void Raise(Handler handler);
    void Tick();
    double Twips() const { return host::qt::TwipsPerPixel(*this); }

    host::qt::Canvas* canvas_;
    host::qt::Platform platform_;
    Viewer engine_;
    host::qt::GuardedTimer timer_;

    QWidget* picture1_ = nullptr;
    std::array<QScrollBar*, 4> scroll_{};
    std::array<QLabel*, 4> captions_{};
    std::array<QLabel*, 5> axisLabels_{};
    QPushButton* command2_ = nullptr;
    QPointer<FormHlp> info_;
    bool tearingDown_ = false;
};

}  // namespace viewer::qt
