#pragma once
// Form1 on Qt: the MORVA window. It forwards the mouse, resizes and the close
// to the engine and gives it the canvas, the info text box and Timer1.

#include <QPlainTextEdit>
#include <QWidget>
#include <memory>

#include "carpet/carpet.h"
#include "carpet/commands.h"
#include "carpet/qt/picture_keeper.h"
#include "host/qt/canvas.h"
#include "host/qt/guarded_timer.h"
#include "host/qt/platform.h"
#include "host/qt/full_screen.h"
#include "host/qt/video_saver.h"
#include "host/random.h"

namespace carpet::qt {

class WeaverWindow : public QWidget, public carpet::Window {
    Q_OBJECT
public:
    // A screensaver's picture draws into a window that another program owns:
    // no info text, the carpets start at once, no input is taken, and the
    // size is the one given.
    enum class Mode { Window, Screensaver };

    explicit WeaverWindow(Mode mode = Mode::Window, QWidget* parent = nullptr);
    ~WeaverWindow() override;

    // Ends the program as closing the window does, but leaves the native
    // window alone (it may already be gone with the window it lay in).
    void End();

    Carpet& Engine() noexcept { return *engine_; }
    host::qt::Platform& Platform() noexcept { return platform_; }
    host::qt::GuardedTimer& Timer() noexcept { return *timer_; }
    host::qt::Canvas& Canvas() noexcept { return *canvas_; }
    QPlainTextEdit& Text1() noexcept { return *text1_; }
    PictureKeeper& Keeper() noexcept { return *keeper_; }
    host::qt::VideoSaver& Videos() noexcept { return *videos_; }
    // The picture on the surface, with the chunks that make it again.
    PictureKeeper::Picture Picture();
    host::qt::IdlePointer& Pointer() noexcept { return *pointer_; }

    // carpet::Window
    host::Raster& Surface() override { return canvas_->Surface(); }
    void PumpEvents() override { platform_.PumpEvents(); }
    void KeepAnswering() override { platform_.KeepAnswering(); }
    void Beep() override { platform_.Beep(); }
    void EndProgram() override;
    host::WindowState State() const override;
    int ClientWidth() const override;
    int ClientHeight() const override;
    int OuterWidthTwips() const override;
    int OuterHeightTwips() const override;
    void SetOuterWidthTwips(int twips) override;
    void SetOuterHeightTwips(int twips) override;
    bool TextVisible() const override;
    void SetTextVisible(bool visible) override;
    void SetText(const std::string& text) override;
    void SetTextSize(int widthPixels, int heightPixels) override;
    host::Timer& Timer1() override { return *timer_; }
    bool ShrinkSurface() override { return canvas_->ShrinkRaster(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The commands' platform actions; false when the window has none for it.
    bool CarryOut(host::input::Action action);

    const Mode mode_;
    host::qt::Canvas* canvas_;
    QPlainTextEdit* text1_;
    host::qt::IdlePointer* pointer_;
    host::qt::Platform platform_;
    std::unique_ptr<host::qt::GuardedTimer> timer_;
    host::Random random_;
    std::unique_ptr<Carpet> engine_;
    std::unique_ptr<PictureKeeper> keeper_;
    std::unique_ptr<Commands> commands_;
    std::unique_ptr<host::qt::VideoSaver> videos_;
};

}  // namespace carpet::qt
