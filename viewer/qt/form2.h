#pragma once
// Form2, the light-clock viewer's main window on Qt. Its client area is one
// canvas over the raster the engine draws on; the control panel Picture1 lies
// over the canvas's right part, the five axis labels float transparently over
// the drawing. Every control event goes straight to the engine's handler.

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "host/qt/canvas.h"
#include "host/qt/guarded_timer.h"
#include "host/qt/platform.h"
#include "host/qt/twips.h"
#include "host/qt/video_saver.h"
#include "viewer/qt/form_hlp.h"
#include "viewer/qt/zembrano_options.h"
#include "viewer/playback.h"
#include "viewer/viewer.h"

namespace viewer::qt {

class Form2 final : public QWidget, public viewer::Window {
    Q_OBJECT
public:
    // Builds the window and its controls and runs Form_Load while the window
    // is still hidden.
    explicit Form2(QWidget* parent = nullptr, const ZembranoOptions& options = {});
    ~Form2() override;

    Viewer& Engine() noexcept { return engine_; }
    host::qt::VideoSaver& Videos() noexcept { return *videos_; }
    double FontScale() const noexcept { return scale_; }
    host::qt::Platform& Platform() noexcept { return platform_; }
    host::qt::GuardedTimer& Timer() noexcept { return timer_; }
    host::qt::Canvas& Canvas() noexcept { return *canvas_; }
    // The info window as it is, without creating it: nullptr after the user
    // closed it.
    FormHlp* InfoWindow() const noexcept { return info_; }

    // host::Host
    host::Raster& Surface() override { return canvas_->Surface(); }
    // Also holds a paused run here, still answering events, until a step is
    // asked for, the run is resumed or a change ends it.
    void PumpEvents() override;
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

    // Pause and step, as viewer::Playback decides them. Paused, the timer
    // starts no new frame unless a change has ended the run; the run goes on
    // by the steps asked for.
    bool Paused() const noexcept { return playback_.Paused(); }
    void SetPaused(bool paused);
    void Step(int steps);

    // The drawing area left of the panel with the axis labels, as shown.
    QImage FrameImage();
    // Ctrl+S: the frame as PNG with every setting as text, in the pictures
    // folder; returns the file written, or "" (the title says why).
    QString SaveFrame();
    // Ctrl+C: the frame to the clipboard.
    void CopyFrame();
    // Where frames are saved: <pictures>/Zembrano unless set.
    QString SaveFolder() const;
    void SetSaveFolder(const QString& folder) { saveFolder_ = folder; }

signals:
    // A paused run has stopped to wait (tests step it from here).
    void Held();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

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
    // being torn down; with a mark, as Platform::HandleAfter does.
    void Raise(Handler handler, std::optional<std::size_t> mark = std::nullopt);
    void Tick();
    double Twips() const { return host::qt::TwipsPerPixel(*this); }
    // A key for the playback's commands; true when it was taken.
    bool KeyPressed(QObject* target, const QKeyEvent& key);
    bool CarryOut(host::input::Action action);
    // Paused with no step asked for and no change pending.
    bool Holding() const;
    // No ticks while holding; the timer runs again when it may start a frame.
    void SyncTimer();
    void ShowReadout();
    void ShowTitle();
    void PlaceScaled(QWidget& child, int left, int top, int width, int height);

    host::qt::Canvas* canvas_;
    host::qt::Platform platform_;
    Viewer engine_;
    host::qt::GuardedTimer timer_;

    QWidget* picture1_ = nullptr;
    std::array<QScrollBar*, 4> scroll_{};
    std::array<QLabel*, 4> captions_{};
    std::array<QLabel*, 5> axisLabels_{};
    QPushButton* command2_ = nullptr;
    QLabel* readout_ = nullptr;
    QElapsedTimer readoutShown_;
    static constexpr qint64 kReadoutGapMs = 50;
    QPointer<FormHlp> info_;
    bool tearingDown_ = false;

    double scale_ = 1;  // the panel and the labels, for a projector
    Playback playback_;
    bool timerHeld_ = false;  // the timer was stopped by the pause
    QString saveFolder_;
    std::unique_ptr<host::qt::VideoSaver> videos_;
    QString status_;  // what the last save or copy did, shown in the title
};

}  // namespace viewer::qt
