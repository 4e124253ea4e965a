#include "viewer/qt/form2.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QRadioButton>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>
#include <QStaticText>
#include <algorithm>
#include <cmath>

#include "host/qt/full_screen.h"
#include "host/qt/input.h"
#include "host/qt/window_size.h"
#include "host/io/file_output.h"
#include "viewer/panel_design.h"
#include "viewer/picture/picture.h"
#include "viewer/qt/design.h"
#include "viewer/qt/video_save.h"
#include "viewer/readout.h"
#include "viewer/settings.h"

namespace viewer::qt {

namespace {

using namespace viewer::panel;

// A first size that leaves the drawing area comfortably above its floor.
constexpr int kStartClientWidthTwips = 11400;
constexpr int kStartClientHeightTwips = 8400;

// Keys as on the classic scroll bar: left, up and page up go towards the
// minimum, right, down and page down towards the maximum. (QScrollBar turns
// the arrow keys of a horizontal bar the other way round.)
class ScrollBar final : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const SliderAction action = ForKey(event->key());
        if (action == SliderNoAction) {
            QScrollBar::keyPressEvent(event);
            return;
        }
        triggerAction(action);
        event->accept();
    }

private:
    static SliderAction ForKey(int key) {
        switch (key) {
            case Qt::Key_Left:
            case Qt::Key_Up:
                return SliderSingleStepSub;
            case Qt::Key_Right:
            case Qt::Key_Down:
                return SliderSingleStepAdd;
            case Qt::Key_PageUp:
                return SliderPageStepSub;
            case Qt::Key_PageDown:
                return SliderPageStepAdd;
            case Qt::Key_Home:
                return SliderToMinimum;
            case Qt::Key_End:
                return SliderToMaximum;
            default:
                return SliderNoAction;
        }
    }
};

// The panel's bars are short; a thumb as long as the bar is high, as on the
// classic control, leaves room to see where it stands.
class SquareThumbStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_ScrollBarSliderMin) metric = PM_ScrollBarExtent;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

void SetColour(QWidget& widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(role, colour);
    widget.setPalette(palette);
}

// An axis label lies on lines the light clock redraws, so it is repainted at
// nearly every frame: its text is shaped once, not at every paint (shaping
// was most of a label's paint, and the labels a tenth of a run's time).
// Placed as QLabel places it: at the left, centred vertically.
class AxisCaption final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        if (shaped_.text() != text() || shapedFont_ != font()) {
            shaped_.setText(text());
            shaped_.setTextFormat(Qt::PlainText);
            shaped_.prepare(QTransform(), font());
            shapedFont_ = font();
        }
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        const QRect r = contentsRect();
        painter.drawStaticText(QPointF(r.left(), r.top() + (r.height() - shaped_.size().height()) / 2), shaped_);
    }

private:
    QStaticText shaped_;
    QFont shapedFont_;
};

// A label over the drawing: it never hides clicks or paints a background.
QLabel* AxisLabelWidget(QWidget& parent, const AxisDesign& d, const QFont& font, const QColor& colour, double scale) {
    auto* label = new AxisCaption(QString::fromLatin1(d.caption), &parent);
    label->setObjectName(QString::fromLatin1(d.name));
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setFont(font);
    SetColour(*label, QPalette::WindowText, colour);
    label->resize(TwipsToPixels(parent, d.width * scale), TwipsToPixels(parent, d.height * scale));
    return label;
}

}  // namespace

Form2::Form2(QWidget* parent, const ZembranoOptions& options)
    : QWidget(parent),
      canvas_(new host::qt::Canvas(this)),
      platform_(*canvas_),
      engine_(*this),
      timer_(platform_, [this] { Tick(); }),
      scale_(options.fontScale) {
    setObjectName(QStringLiteral("Form2"));
    ShowTitle();
    canvas_->setObjectName(QStringLiteral("Canvas"));
    engine_.SetLineWidth(options.lineWidth);
    BuildAxisLabels();
    BuildPanel();
    // A larger panel widens the window by as much and makes it tall enough
    // for the whole panel (FitScreen then keeps it on the screen).
    const double panelBottom = (kReadoutTop + kReadoutHeight + 120) * scale_;
    const double startHeight = std::max<double>(kStartClientHeightTwips, panelBottom);
    resize(TwipsToPixels(*this, kStartClientWidthTwips + kPanelWidthTwips * (scale_ - 1)),
           TwipsToPixels(*this, startHeight));

    videos_ = std::make_unique<host::qt::VideoSaver>(*this);
    // The playback's keys reach the window whichever control has the focus.
    qApp->installEventFilter(this);

    timer_.SetInterval(1);
    timer_.SetEnabled(true);
    // During a run the readout follows the picture, at most 20 times a
    // second: a label set at every step would be laid out and sent to the
    // screen each time, and at every display frame its text shaping and paint
    // were a sixth of a run's time, for numbers nobody reads at that rate. A
    // run's end, a held step and every change of a setting show it at once.
    platform_.SetBeforePresent([this] {
        if (!readoutShown_.isValid() || readoutShown_.elapsed() >= kReadoutGapMs) ShowReadout();
    });
    // Clearing a very large surface inside a frame keeps the window
    // answering: it repaints and hears a close; every other event waits.
    canvas_->Surface().SetAnswer([this] { return timer_.Running() && platform_.Answer(); });
    engine_.Form_Load();
    ShowReadout();
    FitScreen();
}

void Form2::FitScreen() {
    const QSize floor(static_cast<int>(std::ceil((PanelWidthTwips() + kMinDrawingWidthTwips) / Twips())),
                      static_cast<int>(std::ceil(kMinOuterHeightTwips / Twips())));
    const QRect available = host::qt::AvailableArea(*this);
    const QRect area(QPoint(std::max(x(), available.left()), std::max(y(), available.top())), available.bottomRight());
    resize(host::qt::FitClientSize(size(), floor, area, host::qt::ExpectedFrame(*this)));
}

Form2::~Form2() {
    qApp->removeEventFilter(this);
    tearingDown_ = true;
    timer_.SetEnabled(false);
    delete info_.data();
}

void Form2::BuildPanel() {
    picture1_ = new QWidget(this);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setAutoFillBackground(true);
    SetColour(*picture1_, QPalette::Window, QApplication::palette("QMenu").color(QPalette::Window));
    picture1_->setFont(PanelFont(scale_));
    picture1_->resize(TwipsToPixels(*this, kPanelWidthTwips * scale_), height());

    auto* thumbStyle = new SquareThumbStyle;
    for (std::size_t i = 0; i < scroll_.size(); ++i) {
        const ScrollDesign& d = kScrolls[i];
        auto* bar = new ScrollBar(Qt::Horizontal, picture1_);
        bar->setObjectName(QString::fromLatin1(d.name));
        bar->setStyle(thumbStyle);
        bar->setRange(d.minimum, d.maximum);
        bar->setValue(d.value);
        bar->setSingleStep(d.smallChange);
        bar->setPageStep(d.largeChange);
        // A drag changes the value once, when the thumb is let go.
        bar->setTracking(false);
        // Once clicked, arrows and page keys move it.
        bar->setFocusPolicy(Qt::StrongFocus);
        PlaceScaled(*bar, d.rect.left, d.rect.top, d.rect.width, d.rect.height);
        connect(bar, &QScrollBar::valueChanged, this, [this, h = d.onChange] { Raise(h); });
        scroll_[i] = bar;

        const LabelDesign& c = kCaptions[i];
        auto* label = new QLabel(QString::fromLatin1(c.caption), picture1_);
        label->setObjectName(QString::fromLatin1(c.name));
        label->setTextFormat(Qt::PlainText);
        PlaceScaled(*label, c.rect.left, c.rect.top, c.rect.width, c.rect.height);
        captions_[i] = label;
    }
    // Owned by the panel and, made its child last, deleted after the bars.
    thumbStyle->setParent(picture1_);

    for (const FrameDesign& f : kFrames) {
        auto* frame = new QGroupBox(QString::fromLatin1(f.caption), picture1_);
        frame->setObjectName(QString::fromLatin1(f.name));
        PlaceScaled(*frame, f.rect.left, f.rect.top, f.rect.width, f.rect.height);
        // Radio buttons sharing a parent exclude each other: one choice per frame.
        for (const OptionDesign& o : f.options) {
            auto* option = new QRadioButton(QString::fromLatin1(o.caption), frame);
            option->setObjectName(QString::fromLatin1(o.name));
            option->setChecked(o.selected);
            PlaceScaled(*option, o.rect.left, o.rect.top, o.rect.width, o.rect.height);
            connect(option, &QRadioButton::clicked, this, [this, h = o.onClick] { Raise(h); });
        }
    }

    for (const CheckDesign& c : kChecks) {
        auto* check = new QCheckBox(QString::fromLatin1(c.caption), picture1_);
        check->setObjectName(QString::fromLatin1(c.name));
        PlaceScaled(*check, c.rect.left, c.rect.top, c.rect.width, c.rect.height);
        connect(check, &QCheckBox::clicked, this, [this, h = c.onClick] { Raise(h); });
    }

    for (const ButtonDesign& b : kButtons) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), picture1_);
        button->setObjectName(QString::fromLatin1(b.name));
        if (b.toolTip) button->setToolTip(QString::fromLatin1(b.toolTip));
        SetColour(*button, QPalette::Button, ToQColor(kButtonColour));
        PlaceScaled(*button, b.rect.left, b.rect.top, b.rect.width, b.rect.height);
        connect(button, &QPushButton::clicked, this, [this, h = b.onClick] { Raise(h); });
        if (b.onClick == &Viewer::Command2_Click) command2_ = button;
    }

    // The numbers, below the End button; read-only text.
    readout_ = new QLabel(picture1_);
    readout_->setObjectName(QStringLiteral("Readout"));
    readout_->setTextFormat(Qt::PlainText);
    readout_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceScaled(*readout_, 120, kReadoutTop, kReadoutWidth, kReadoutHeight);
}

void Form2::PlaceScaled(QWidget& child, int left, int top, int width, int height) {
    PlaceTwips(child, static_cast<int>(std::lround(left * scale_)), static_cast<int>(std::lround(top * scale_)),
               static_cast<int>(std::lround(width * scale_)), static_cast<int>(std::lround(height * scale_)));
}

void Form2::BuildAxisLabels() {
    QFont bold = PanelFont(scale_);
    bold.setBold(true);
    const QColor still = palette().color(QPalette::HighlightedText);
    for (std::size_t i = 0; i < axisLabels_.size(); ++i)
        axisLabels_[i] =
            AxisLabelWidget(*canvas_, kAxes[i], bold, kAxes[i].moving ? ToQColor(kMovingAxisColour) : still, scale_);
}

void Form2::Raise(Handler handler, std::optional<std::size_t> mark) {
    if (tearingDown_ || platform_.Ended()) return;
    auto run = [this, handler] {
        if (tearingDown_) return;
        (engine_.*handler)();
        ShowReadout();
        SyncTimer();  // a change while paused lets the timer start the next frame
    };
    if (mark)
        platform_.HandleAfter(*mark, run);
    else
        platform_.Handle(run);
}

// Scene needs the scale of the first resize; a window that is not yet shown
// (or was first shown minimised) has none, and a frame without it would never
// end its run.
void Form2::Tick() {
    platform_.RunHeld();
    if (engine_.State().Radius <= 0 || tearingDown_ || platform_.Ended()) return;
    engine_.Timer1_Timer();
    ShowReadout();
    SyncTimer();
    // What came while a last clear was answering runs now, before anything later.
    platform_.RunHeld();
}

void Form2::PumpEvents() {
    playback_.Pumped();
    platform_.PumpEvents();
    if (!Holding()) return;
    ShowReadout();
    SyncTimer();
    emit Held();
    // Waiting for events, not polling: the window repaints, resizes and
    // answers every control while the picture stands still.
    while (Holding()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        platform_.RunHeld();
    }
    if (platform_.Ended()) throw host::ProgramEnded{};
}

bool Form2::Holding() const {
    return playback_.Holding(engine_.State().Redraw != 0) && !platform_.Ended() && !tearingDown_;
}

void Form2::SyncTimer() {
    const bool hold = playback_.Holding(engine_.State().Redraw != 0);
    if (hold && !timerHeld_ && timer_.Enabled()) {
        timerHeld_ = true;
        timer_.SetEnabled(false);
    } else if (!hold && timerHeld_) {
        timerHeld_ = false;
        timer_.SetEnabled(true);
    }
}

void Form2::SetPaused(bool paused) {
    playback_.SetPaused(paused);
    status_.clear();
    ShowTitle();
    SyncTimer();
}

void Form2::Step(int steps) {
    playback_.Step(steps);
    SyncTimer();
}

void Form2::ShowTitle() {
    QString title = QStringLiteral("Zembrano");
    if (playback_.Paused()) title += QStringLiteral(" (paused)");
    if (!status_.isEmpty()) title += QStringLiteral(" \u2013 ") + status_;
    setWindowTitle(title);
}

void Form2::ShowReadout() {
    if (readout_) readout_->setText(QString::fromStdString(ReadoutText(ReadoutOf(engine_.State()))));
    readoutShown_.start();
}

bool Form2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this && KeyPressed(watched, *static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool Form2::KeyPressed(QObject* target, const QKeyEvent& key) {
    const bool paused = playback_.Paused();
    const host::input::Answer answer = playback_.Key(host::qt::KeyPressOf(key, target));
    if (!answer.taken) return false;
    if (playback_.Paused() != paused) SetPaused(playback_.Paused());
    SyncTimer();
    return CarryOut(answer.action);
}

bool Form2::CarryOut(host::input::Action action) {
    switch (action) {
        case host::input::Action::SavePicture:
            SaveFrame();
            return true;
        case host::input::Action::CopyPicture:
            CopyFrame();
            return true;
        case host::input::Action::SaveVideo:
            if (!platform_.Ended()) SaveClockVideo(*videos_, *this);
            return true;
        case host::input::Action::Record:
            return false;  // recording is the page's: the window makes its videos with V
        case host::input::Action::ToggleFullScreen:
        case host::input::Action::LeaveFullScreen:
            return host::qt::FullScreenAction(*this, action);
        case host::input::Action::ShowHelp:
            // The window's help is its info: the button opens it as a click would.
            if (!(info_ && info_->isVisible())) command2_->click();
            return true;
        default:
            return true;  // the window keeps no SVG nor address: the key does nothing here
    }
}

QImage Form2::FrameImage() {
    const double dpr = canvas_->devicePixelRatioF();
    const int width = static_cast<int>(std::lround(picture1_->x() * dpr));
    QImage image = picture::DrawingArea(canvas_->Surface(), width);
    image.setDevicePixelRatio(dpr);
    QPainter painter(&image);
    for (QLabel* label : axisLabels_)
        if (label->isVisibleTo(canvas_)) label->render(&painter, label->pos(), QRegion(), QWidget::DrawChildren);
    return image;
}

QString Form2::SaveFolder() const {
    if (!saveFolder_.isEmpty()) return saveFolder_;
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + QStringLiteral("/Zembrano");
}

QString Form2::SaveFrame() {
    auto fail = [this](const QString& why) {
        status_ = QStringLiteral("not saved: ") + why;
        ShowTitle();
        return QString();
    };
    const QString folder = SaveFolder();
    if (!QDir().mkpath(folder)) return fail(QStringLiteral("cannot make the folder ") + folder);

    QImage image = FrameImage();
    image.setDevicePixelRatio(1);
    QString error;
    const QByteArray png = picture::PngBytes(image, QStringLiteral("Zembrano"), SettingsOf(engine_, *this, scale_), error);
    if (png.isEmpty()) return fail(error);

    const QString base = folder + QStringLiteral("/zembrano_") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss_")) +
                         QString::fromStdString(SettingsTag(engine_, *this));
    QString path = base + QStringLiteral(".png");
    for (int n = 2; QFileInfo::exists(path); ++n) path = base + QStringLiteral("_%1.png").arg(n);
    if (const std::string why = host::io::WriteFile(path.toStdString(), png); !why.empty())
        return fail(QString::fromStdString(why));
    status_ = QStringLiteral("saved ") + QDir::toNativeSeparators(path);
    ShowTitle();
    return path;
}

void Form2::CopyFrame() {
    QGuiApplication::clipboard()->setImage(FrameImage());
    status_ = QStringLiteral("copied to the clipboard");
    ShowTitle();
}

// Form_Resize: the canvas covers the whole client area, the panel hugs its
// right edge at full height.
void Form2::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const std::size_t mark = platform_.Mark();
    canvas_->setGeometry(rect());
    canvas_->SyncSize();
    picture1_->setGeometry(width() - picture1_->width(), 0, picture1_->width(), height());
    Raise(&Viewer::Form_Resize, mark);
}

// Minimising, maximising and restoring are resizes too.
void Form2::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) Raise(&Viewer::Form_Resize);
}

// Form_Unload ends the program; the info window goes with it.
// It is the one event heard at once while a long clear is answering.
void Form2::closeEvent(QCloseEvent* event) {
    event->accept();
    if (!tearingDown_ && !platform_.Ended()) engine_.Form_Unload();
    if (info_) info_->hide();
}

host::WindowState Form2::State() const {
    if (isMinimized()) return host::WindowState::Minimized;
    if (isMaximized() || isFullScreen()) return host::WindowState::Maximized;
    return host::WindowState::Normal;
}

int Form2::OuterWidthTwips() const { return static_cast<int>(std::lround(frameGeometry().width() * Twips())); }
int Form2::OuterHeightTwips() const { return static_cast<int>(std::lround(frameGeometry().height() * Twips())); }

// The size is set at once; the minimum-size hint keeps a window manager that
// is resizing the window from dragging it below the floor again.
void Form2::SetOuterWidthTwips(int twips) {
    const int frame = frameGeometry().width() - width();
    const int client = std::max(0, static_cast<int>(std::ceil(twips / Twips())) - frame);
    setMinimumWidth(client);
    resize(client, height());
}

void Form2::SetOuterHeightTwips(int twips) {
    const int frame = frameGeometry().height() - height();
    const int client = std::max(0, static_cast<int>(std::ceil(twips / Twips())) - frame);
    setMinimumHeight(client);
    resize(width(), client);
}

int Form2::ClientWidthTwips() const { return PixelsToTwips(*this, width()); }
int Form2::ClientHeightTwips() const { return PixelsToTwips(*this, height()); }

int Form2::ScreenWidthTwips() const {
    const QScreen* s = screen();
    return s ? PixelsToTwips(*this, s->geometry().width()) : 0;
}

int Form2::ScreenHeightTwips() const {
    const QScreen* s = screen();
    return s ? PixelsToTwips(*this, s->geometry().height()) : 0;
}

void Form2::MoveTwips(int left, int top) { move(TwipsToPixels(*this, left), TwipsToPixels(*this, top)); }

int Form2::PanelWidthTwips() const { return PixelsToTwips(*this, picture1_->width()); }

void Form2::SetPanelVisible(bool visible) { picture1_->setVisible(visible); }

int Form2::ScrollValue(int which) const { return scroll_.at(static_cast<std::size_t>(which - 1))->value(); }

void Form2::SetCaption(Caption label, const std::string& text) {
    captions_.at(static_cast<std::size_t>(label))->setText(QString::fromStdString(text));
}

// The label's top-left corner goes to the raster pixel of the user point; the
// raster counts device pixels, the label logical ones.
void Form2::PlaceLabel(AxisLabel label, double left, double top) {
    const host::Raster& r = canvas_->Surface();
    const double dpr = canvas_->devicePixelRatioF();
    constexpr double kFar = 1e6;  // anything beyond is off the canvas anyway
    const double x = std::clamp(r.ToPixelX(left) / dpr, -kFar, kFar);
    const double y = std::clamp(r.ToPixelY(top) / dpr, -kFar, kFar);
    axisLabels_.at(static_cast<std::size_t>(label))->move(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

void Form2::SetLabelVisible(AxisLabel label, bool visible) {
    axisLabels_.at(static_cast<std::size_t>(label))->setVisible(visible);
}

void Form2::SetInfoButton(const std::string& caption, const std::string& toolTip) {
    command2_->setText(QString::fromStdString(caption));
    command2_->setToolTip(QString::fromStdString(toolTip));
}

FormHlp& Form2::Info() {
    if (!info_) info_ = new FormHlp([this] { Raise(&Viewer::FormHlp_Form_Unload); });
    return *info_;
}

// A minimised info window counts as visible, so the button hides it.
bool Form2::InfoVisible() { return Info().isVisible(); }

void Form2::SetInfoVisible(bool visible) {
    FormHlp& info = Info();
    if (!visible) {
        info.hide();
        return;
    }
    // Shown means readable: a window hidden while minimised comes back restored.
    info.setWindowState(info.windowState() & ~Qt::WindowMinimized);
    info.show();
}

void Form2::SetInfoText(const std::string& text) { Info().SetText(text); }

void Form2::MoveInfoTwips(int left, int top) { Info().move(TwipsToPixels(*this, left), TwipsToPixels(*this, top)); }

}  // namespace viewer::qt
