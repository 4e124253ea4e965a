/*
 * The Qt side of the carpet window: it owns the canvas, the info text, the timer and the engine,
 * and serves as the window the engine draws on and asks for sizes. Resizes, state changes and
 * clicks go to the engine through platform_, which also takes keys that arrive while the window
 * only answers; other keys become actions that CarryOut performs. Screensaver mode uses the same
 * path but ignores input and starts with the text hidden. Sizes cross three units here: device
 * pixels for the engine's client area, logical pixels for Qt, and twips for the outer size.
 */
#include "carpet/qt/weaver_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <cmath>

#include "carpet/origin.h"
#include "carpet/qt/video_save.h"
#include "host/colour.h"
#include "host/qt/input.h"
#include "host/qt/raster_image.h"
#include "host/qt/twips.h"
#include "host/qt/window_size.h"

namespace carpet::qt {

namespace {
constexpr int kStartWidth = 1024;  // logical pixels of the client area at start
constexpr int kStartHeight = 640;

QFont InfoFont() {
    // Courier New where the system has it, otherwise a metric-compatible
    // monospace, by family fallback.
    QFont font;
    font.setFamilies({"Courier New", "Liberation Mono", "Cousine", "DejaVu Sans Mono"});
    // The hint and the fixed pitch guide Qt's choice when none of the named families is installed.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(12);
    font.setBold(true);
    return font;
}
}  // namespace

WeaverWindow::WeaverWindow(Mode mode, QWidget* parent)
    : QWidget(parent),
      mode_(mode),
      canvas_(new host::qt::Canvas(this)),
      text1_(new QPlainTextEdit(this)),
      pointer_(new host::qt::IdlePointer(*this)),
      platform_(*canvas_) {
    setWindowTitle("MORVA");
    // Tells Qt that painting covers the whole widget, so it does not erase the background first,
    // which could flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Movements over the canvas reach the window, which shows the pointer again.
    setMouseTracking(true);
    canvas_->setMouseTracking(true);

    // Text1 takes no focus and no keys, and a click over it reaches the window;
    // it is not greyed out.
    text1_->setReadOnly(true);
    text1_->setFocusPolicy(Qt::NoFocus);
    text1_->setTextInteractionFlags(Qt::NoTextInteraction);
    text1_->setAttribute(Qt::WA_TransparentForMouseEvents);
    text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_->setFont(InfoFont());
    QPalette pal = text1_->palette();
    // All three groups get the same colours, so the text looks alike whether or not the window is
    // active.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, host::qt::ToQColor(host::ColourRgb(255, 255, 192)));
        pal.setColor(group, QPalette::Text, host::qt::ToQColor(host::ColourRgb(0, 0, 255)));
    }
    text1_->setPalette(pal);
    text1_->move(0, 0);

    // The lambda reads engine_ when the timer fires, not now, so the timer can be made before the
    // engine.
    timer_ = std::make_unique<host::qt::GuardedTimer>(platform_, [this] { engine_->Timer1_Timer(); });
    engine_ = std::make_unique<Carpet>(*this, random_);
    // Made after setWindowTitle above, because the keeper stores the title it finds as the one to
    // restore.
    keeper_ = std::make_unique<PictureKeeper>(*this, [this] { return Picture(); });
    commands_ = std::make_unique<Commands>([this](int button) { engine_->Form_MouseDown(button); });
    videos_ = std::make_unique<host::qt::VideoSaver>(*this);

    // Rounded up so that the minimum is not undercut by a fraction: 1000 twips at 15 to the pixel
    // are 66.7 pixels, which becomes 67.
    const double tpp = host::qt::TwipsPerPixel(*this);
    const QSize floor(static_cast<int>(std::ceil(kMinOuterWidthTwips / tpp)),
                      static_cast<int>(std::ceil(kMinOuterHeightTwips / tpp)));
    setMinimumSize(floor);
    if (mode_ == Mode::Screensaver) {
        // The daemon owns the keyboard and the pointer: clicks and keys pass
        // through to its window.
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                       Qt::WindowDoesNotAcceptFocus);
        setMouseTracking(false);
        canvas_->setMouseTracking(false);
    } else {
        resize(host::qt::FitClientSize({kStartWidth, kStartHeight}, floor, host::qt::AvailableArea(*this),
                                       host::qt::ExpectedFrame(*this)));
    }
    // The canvas gets its size before Form_Load, since the engine's client size is read from the
    // canvas.
    canvas_->setGeometry(rect());
    canvas_->SyncSize();
    engine_->Form_Load();
    // With the text hidden, the first resize enables the timer, whose first
    // tick starts the first image.
    if (mode_ == Mode::Screensaver) SetTextVisible(false);
}

// Defaulted here, where the types held by the unique_ptr members are complete, as destroying them
// requires.
WeaverWindow::~WeaverWindow() = default;

// Called by the engine to end the program, whereas End asks the engine to unload. In Screensaver
// mode the window is not hidden.
void WeaverWindow::EndProgram() {
    platform_.EndProgram();
    if (mode_ == Mode::Window) hide();
}

void WeaverWindow::End() {
    // Skipped once the platform has ended, so the engine is not unloaded again.
    if (!platform_.Ended()) engine_->Form_Unload();
}

host::WindowState WeaverWindow::State() const {
    // Tested first because Qt keeps the states as flags: a minimised window can still carry the
    // maximised one. Full screen counts as maximised.
    if (isMinimized()) return host::WindowState::Minimized;
    if (isMaximized() || isFullScreen()) return host::WindowState::Maximized;
    return host::WindowState::Normal;
}

// Device pixels, not Qt's logical ones: on a display scaled by 2 the two differ by that factor.
int WeaverWindow::ClientWidth() const { return canvas_->DeviceWidth(); }
int WeaverWindow::ClientHeight() const { return canvas_->DeviceHeight(); }

int WeaverWindow::OuterWidthTwips() const {
    return static_cast<int>(std::lround(frameGeometry().width() * host::qt::TwipsPerPixel(*this)));
}
int WeaverWindow::OuterHeightTwips() const {
    return static_cast<int>(std::lround(frameGeometry().height() * host::qt::TwipsPerPixel(*this)));
}

// The window manager may apply a new size later; the minimum-size hint keeps
// the window from staying smaller meanwhile.
void WeaverWindow::SetOuterWidthTwips(int twips) {
    // resize() sets the area inside the frame, so the frame's share is taken off: 6000 twips at 15
    // to the pixel are 400 pixels, and with 8 of frame the width becomes 392, unless the minimum
    // is larger.
    const int frame = frameGeometry().width() - width();
    resize(std::max(minimumWidth(), static_cast<int>(std::ceil(twips / host::qt::TwipsPerPixel(*this))) - frame),
           height());
}
void WeaverWindow::SetOuterHeightTwips(int twips) {
    const int frame = frameGeometry().height() - height();
    resize(width(),
           std::max(minimumHeight(), static_cast<int>(std::ceil(twips / host::qt::TwipsPerPixel(*this))) - frame));
}

// isHidden() tells whether the text itself was hidden; isVisible() would also be false while the
// window is not yet shown.
bool WeaverWindow::TextVisible() const { return !text1_->isHidden(); }
void WeaverWindow::SetTextVisible(bool visible) { text1_->setVisible(visible); }

void WeaverWindow::SetText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    // The edit box gets plain line feeds, whichever line ends the text came with.
    shown.replace("\r\n", "\n");
    text1_->setPlainText(shown);
}

void WeaverWindow::SetTextSize(int widthPixels, int heightPixels) {
    const qreal dpr = devicePixelRatioF();
    // Device pixels to logical ones, rounded up so the text area is not smaller than asked: 301
    // pixels at a ratio of 1.5 give 200.67, so 201.
    text1_->resize(static_cast<int>(std::ceil(widthPixels / dpr)), static_cast<int>(std::ceil(heightPixels / dpr)));
}

void WeaverWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The mark is taken before the canvas changes and goes to HandleAfter with the resize. The
    // canvas must have its new size by the time Form_Resize runs, since the engine measures the
    // canvas.
    const std::size_t mark = platform_.Mark();
    canvas_->setGeometry(rect());
    canvas_->SyncSize();
    platform_.HandleAfter(mark, [this] { engine_->Form_Resize(); });
}

void WeaverWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Other changes, such as font or activation, arrive here too and must not reach the engine as
    // a resize.
    if (event->type() != QEvent::WindowStateChange) return;
    pointer_->StateChanged();
    platform_.Handle([this] { engine_->Form_Resize(); });
}

void WeaverWindow::mouseMoveEvent(QMouseEvent* event) {
    pointer_->Moved();
    QWidget::mouseMoveEvent(event);
}

PictureKeeper::Picture WeaverWindow::Picture() {
    PictureKeeper::Picture p;
    // copy() gives the picture pixels of its own, so drawing that goes on later does not alter it.
    p.image = host::qt::RasterImage(Surface()).copy();
    p.text = host::png::Provenance("weaver", host::png::CreationTime());
    // No options are passed, so that chunk is left out. For an unknown image the loop adds nothing
    // and the picture carries only its provenance entries.
    for (const auto& [key, value] : carpet::OriginChunks(engine_->ImageOrigin(), Surface().Background()))
        p.text.push_back({QString::fromStdString(key), QString::fromStdString(value)});
    const carpet::Origin& origin = engine_->ImageOrigin();
    if (origin.known && origin.seed) p.seed = QString::number(*origin.seed);
    return p;
}

void WeaverWindow::keyPressEvent(QKeyEvent* event) {
    if (mode_ == Mode::Screensaver) {
        event->ignore();
        return;
    }
    // Keys wait, like clicks, while the window only answers.
    if (platform_.Answering()) {
        // Qt's event does not outlive this call, so a clone is kept for later; the shared pointer
        // lets the lambda be copied. When it runs, the key passes through this function again from
        // the top.
        const std::shared_ptr<QKeyEvent> held(event->clone());
        platform_.Handle([this, held] { keyPressEvent(held.get()); });
        event->accept();
        return;
    }
    const host::input::Answer answer = commands_->Key(host::qt::KeyPressOf(*event, this));
    // An action CarryOut declines, such as Record, goes on to QWidget like a key nobody took.
    if (answer.taken && CarryOut(answer.action)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool WeaverWindow::CarryOut(host::input::Action action) {
    switch (action) {
        // The key was taken but asks for nothing more, so it still counts as handled.
        case host::input::Action::None:
            return true;
        // Saving and copying read the surface only: the image goes on as it was.
        case host::input::Action::SavePicture:
            if (!platform_.Ended()) keeper_->Save();
            return true;
        case host::input::Action::CopyPicture:
            if (!platform_.Ended()) keeper_->Copy();
            return true;
        case host::input::Action::SaveVideo:
            // Like the two above, this does nothing once the program has ended, yet the key counts
            // as handled.
            if (!platform_.Ended()) SaveCarpetVideo(*videos_, engine_->ImageOrigin(), Surface().Background());
            return true;
        case host::input::Action::Record:
            return false;  // recording is the page's: the window makes its videos with V
        default:
            return host::qt::FullScreenAction(*this, action);
    }
}

void WeaverWindow::mousePressEvent(QMouseEvent* event) {
    if (mode_ == Mode::Screensaver) return;
    host::input::Pointer pointer;
    switch (event->button()) {
        case Qt::LeftButton: pointer = host::input::Pointer::Left; break;
        case Qt::RightButton: pointer = host::input::Pointer::Right; break;
        case Qt::MiddleButton: pointer = host::input::Pointer::Middle; break;
        // Further buttons are dropped here, so pointer has a value whenever it is used below.
        default: return;
    }
    // Goes through the platform so that a click is held back under the same conditions as a resize
    // or a key.
    platform_.Handle([this, pointer] { commands_->Pointer(pointer); });
}

void WeaverWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // A close that comes after the program has ended does not unload the engine again.
    if (!platform_.Ended()) engine_->Form_Unload();
}

}  // namespace carpet::qt
