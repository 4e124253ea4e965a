#include "host/qt/canvas.h"

#include "host/qt/raster_image.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <cmath>

namespace host::qt {

namespace {
// Beeps closer together than this are counted but not sounded.
constexpr qint64 kBeepGapMs = 150;
}  // namespace

Canvas::Canvas(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel comes from the raster
    setAttribute(Qt::WA_NoSystemBackground);
    SyncSize();
}

bool Canvas::SyncSize() {
    const qreal dpr = devicePixelRatioF();
    const int w = static_cast<int>(std::lround(width() * dpr));
    const int h = static_cast<int>(std::lround(height() * dpr));
    if (w == raster_.Width() && h == raster_.Height()) return false;
    raster_.Resize(w, h);
    return true;
}

void Canvas::resizeEvent(QResizeEvent* event) {
    SyncSize();
    QWidget::resizeEvent(event);
}

void Canvas::Present() {
    if (!raster_.HasPainted()) return;
    const qreal dpr = devicePixelRatioF();
    QRegion region;
    raster_.TakePainted([&](const PixelRect& r) {
        const int x0 = static_cast<int>(std::floor(r.x / dpr));
        const int y0 = static_cast<int>(std::floor(r.y / dpr));
        const int x1 = static_cast<int>(std::ceil((r.x + r.width) / dpr));
        const int y1 = static_cast<int>(std::ceil((r.y + r.height) / dpr));
        region += QRect(x0, y0, x1 - x0, y1 - y0);
    });
    if (isVisible()) repaint(region);
}

void Canvas::paintEvent(QPaintEvent* event) {
    if (raster_.Width() == 0 || raster_.Height() == 0) return;
    QImage image = RasterImage(raster_);
    const qreal dpr = devicePixelRatioF();
    image.setDevicePixelRatio(dpr);
    QPainter painter(this);
    for (const QRect& r : event->region()) {
        const QRect source(static_cast<int>(std::floor(r.x() * dpr)), static_cast<int>(std::floor(r.y() * dpr)),
                           static_cast<int>(std::ceil(r.width() * dpr)), static_cast<int>(std::ceil(r.height() * dpr)));
        painter.drawImage(QRectF(r), image, QRectF(source));
    }
}

void Platform::PumpEvents() {
    // What happened while the window was only answering comes first.
    for (std::size_t i = 0; i < held_.size() && !ended_; ++i) held_[i]();
    held_.clear();
    Answered();
    if (!ended_) {
        canvas_.Present();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    if (ended_) throw ProgramEnded{};
}

void Platform::KeepAnswering() {
    if (ended_) throw ProgramEnded{};
    if (!sinceAnswer_.isValid()) Answered();
    if (sinceAnswer_.elapsed() < answerIntervalMs_) return;
    answering_ = true;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    answering_ = false;
    Answered();
    if (ended_) throw ProgramEnded{};
}

void Platform::Handle(std::function<void()> handler) {
    if (ended_) return;
    if (answering_)
        held_.push_back(std::move(handler));
    else
        handler();
}

void Platform::Beep() {
    ++beepsRequested_;
    if (sinceBeep_.isValid() && sinceBeep_.elapsed() < kBeepGapMs) return;
    sinceBeep_.start();
    ++beepsSounded_;
    QApplication::beep();
}

void Platform::EndProgram() {
    if (ended_) return;
    ended_ = true;
    if (onEnd_)
        onEnd_();
    else
        QCoreApplication::quit();
}

GuardedTimer::GuardedTimer(Platform& platform, std::function<void()> onTick, QObject* parent)
    : QObject(parent), platform_(platform), onTick_(std::move(onTick)) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &GuardedTimer::Fire);
}

void GuardedTimer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Restart();
}

void GuardedTimer::SetInterval(int ms) {
    interval_ = ms;
    Restart();
}

void GuardedTimer::Restart() {
    if (enabled_ && !platform_.Ended())
        timer_.start(interval_);
    else
        timer_.stop();
}

void GuardedTimer::Fire() {
    if (inTick_ || !enabled_ || platform_.Ended()) return;
    inTick_ = true;
    platform_.Answered();
    try {
        onTick_();
    } catch (const ProgramEnded&) {
        // The program was ended inside the tick: its loops are unwound, and
        // the event loop is already told to quit.
    }
    inTick_ = false;
}

double TwipsPerPixel(const QWidget& widget) {
    const QScreen* screen = widget.screen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return dpi > 0 ? 1440.0 / dpi : host::kTwipsPerPixel;
}

}  // namespace host::qt
