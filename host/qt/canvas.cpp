#include "host/qt/canvas.h"

#include "host/qt/raster_image.h"

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace host::qt {

namespace {
// Beeps closer together than this are counted but not sounded.
constexpr qint64 kBeepGapMs = 150;
// A pump ahead of the pace by less than this does not wait: a timer cannot
// wake it so precisely. The pace carries the difference to the next pump.
constexpr double kMinWait = 2e-3;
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
    if (QSize(w, h) == asked_) return false;
    asked_ = QSize(w, h);
    raster_.ResizeWithin(w, h, fillAnswer_);
    return true;
}

void Canvas::resizeEvent(QResizeEvent* event) {
    SyncSize();
    QWidget::resizeEvent(event);
}

QRegion Canvas::LogicalRegion(const std::vector<PixelRect>& deviceRects, qreal dpr) {
    QRegion region;
    if (deviceRects.empty()) return region;
    if (dpr == 1.0) {
        // The raster hands over bands already in the form QRegion keeps.
        std::vector<QRect> rects;
        rects.reserve(deviceRects.size());
        for (const PixelRect& r : deviceRects) rects.emplace_back(r.x, r.y, r.width, r.height);
        region.setRects(rects.data(), static_cast<int>(rects.size()));
        return region;
    }
    // Qt maps a logical edge e to the device edge round(e * dpr), so the
    // logical edges floor(x / dpr) and ceil((x + w) / dpr) cover device x..x+w.
    std::vector<QRegion> parts;
    parts.reserve(deviceRects.size());
    for (const PixelRect& r : deviceRects) {
        const int x0 = static_cast<int>(std::floor(r.x / dpr));
        const int y0 = static_cast<int>(std::floor(r.y / dpr));
        const int x1 = static_cast<int>(std::ceil((r.x + r.width) / dpr));
        const int y1 = static_cast<int>(std::ceil((r.y + r.height) / dpr));
        parts.emplace_back(x0, y0, x1 - x0, y1 - y0);
    }
    // The rectangles may overlap now: unite them pairwise, which keeps the
    // cost near linear.
    for (std::size_t step = 1; step < parts.size(); step *= 2)
        for (std::size_t i = 0; i + step < parts.size(); i += 2 * step) parts[i] += parts[i + step];
    return parts.front();
}

bool Canvas::Present() {
    if (!raster_.HasPainted()) return false;
    raster_.TakePainted(painted_);
    for (const PixelRect& r : painted_) presentedPixels_ += static_cast<long long>(r.width) * r.height;
    lastPresented_ = LogicalRegion(painted_, devicePixelRatioF());
    ++presents_;
    if (isVisible()) update(lastPresented_);
    return true;
}

bool Canvas::OnScreen() const {
    QBackingStore* store = window()->backingStore();
    return store && redirected(nullptr) == store->paintDevice();
}

// drawImage at the origin, clipped to each rectangle of the band in turn:
// each device pixel comes from the raster pixel at the same place, whatever
// the scale factor, so nothing is stretched or left behind. A clip of one
// rectangle takes Qt's plain copy; a clip of many goes through its span
// filler, which hands large jobs to worker threads: waking them took half
// the processor time of a column sweep on screen.
void Canvas::PaintBand(QPainter& painter, const QRegion& band, qreal dpr) {
    ++paintBands_;
    painter.setClipping(false);  // the last band's rectangle
    if (Reduced()) {
        const Colour c = raster_.Background();
        const QRect shown(0, 0, static_cast<int>(std::floor(raster_.Width() / dpr)),
                          static_cast<int>(std::floor(raster_.Height() / dpr)));
        for (const QRect& r : band.subtracted(shown))
            painter.fillRect(r, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    }
    if (raster_.Width() == 0 || raster_.Height() == 0) return;
    if (dpr == 1.0 && CopyRows(painter, band)) return;
    // Writable, so that setting the ratio does not copy the whole picture at
    // every paint (as it would for a read-only image).
    QImage image = RasterImage(raster_);
    image.setDevicePixelRatio(dpr);
    for (const QRect& r : band) {
        painter.setClipRect(r);
        painter.drawImage(QPointF(0, 0), image);
    }
}

// At a scale factor of 1 the backing store's pixels are the raster's, moved
// by the widget's place in the window: copied row by row, without a painter's
// clip and blend per rectangle (which made half of a light-clock frame's
// paint). Only where the painter may draw (its system clip leaves out opaque
// widgets above the canvas). False when the device is not such an image.
bool Canvas::CopyRows(QPainter& painter, const QRegion& band) {
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return false;
    auto* target = static_cast<QImage*>(device);
    if (target->format() != QImage::Format_RGB32 && target->format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    if (target->devicePixelRatio() != 1.0) return false;
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy())) return false;
    const QPoint offset(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
    QRegion area = band.intersected(QRect(0, 0, raster_.Width(), raster_.Height())).translated(offset);
    area &= target->rect();
    const QRegion system = engine->systemClip();
    if (!system.isEmpty()) area &= system;
    const auto* source = raster_.Pixels();
    const auto stride = static_cast<std::size_t>(raster_.Width());
    for (const QRect& r : area) {
        const std::size_t bytes = static_cast<std::size_t>(r.width()) * 4;
        const std::size_t x = static_cast<std::size_t>(r.x() - offset.x());
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(target->scanLine(y) + static_cast<std::size_t>(r.x()) * 4,
                        source + static_cast<std::size_t>(y - offset.y()) * stride + x, bytes);
    }
    return true;
}

void Canvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const qreal dpr = devicePixelRatioF();
    QRegion region = event->region();
    if (!OnScreen()) {
        PaintBand(painter, region, dpr);
        return;
    }
    QRegion later;
    // Rows a new size has not filled yet wait for their pixels.
    if (raster_.FilledRows() < raster_.Height()) {
        const int top = static_cast<int>(std::floor(raster_.FilledRows() / dpr));
        later = region.intersected(QRect(0, top, width(), height() - top));
        region -= later;
    }
    long long area = 0;
    for (const QRect& r : region) area += static_cast<long long>(r.width()) * r.height();
    const double devicePixels = static_cast<double>(area) * dpr * dpr;
    if (devicePixels <= static_cast<double>(raster_.AnswerPixels())) {
        if (!region.isEmpty()) PaintBand(painter, region, dpr);
    } else {
        QElapsedTimer slice;
        slice.start();
        const QRect bounds = region.boundingRect();
        const double bandPixels = static_cast<double>(raster_.AnswerPixels() / 8);
        const int rows = std::max(1, static_cast<int>(bandPixels / (bounds.width() * dpr * dpr)));
        for (int y = bounds.top(); y <= bounds.bottom(); y += rows) {
            if (y > bounds.top() && slice.elapsed() >= paintSliceMs_) {
                later += region.intersected(QRect(bounds.left(), y, bounds.width(), bounds.bottom() + 1 - y));
                ++paintsSplit_;
                break;
            }
            const QRegion band = region.intersected(QRect(bounds.left(), y, bounds.width(), rows));
            if (!band.isEmpty()) PaintBand(painter, band, dpr);
        }
    }
    // Not from inside the paint: the rest comes at a later turn of the loop.
    if (!later.isEmpty()) QMetaObject::invokeMethod(this, [this, later] { update(later); }, Qt::QueuedConnection);
}

SteadyClock::SteadyClock() {
    elapsed_.start();
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wake_, &QTimer::timeout, &loop_, &QEventLoop::quit);
}

double SteadyClock::Now() { return static_cast<double>(elapsed_.nsecsElapsed()) * 1e-9; }

void SteadyClock::RunEventsUntil(double until) {
    // Timers count whole milliseconds: wake at the next one after until; the
    // pace takes the difference off the next wait.
    const auto ms = static_cast<int>(std::ceil((until - Now()) * 1000.0));
    if (ms <= 0) return;
    wake_.start(ms);
    loop_.exec();
    wake_.stop();
}

void SteadyClock::Interrupt() {
    if (loop_.isRunning()) loop_.quit();
}

namespace {
Clock* defaultClock = nullptr;

// Frames of a screen whose rate Qt does not know come at 60 per second.
double FrameIntervalOf(const QWidget& widget) {
    const QScreen* screen = widget.screen();
    const double rate = screen ? screen->refreshRate() : 0.0;
    return 1.0 / (rate >= 20.0 && rate <= 500.0 ? rate : 60.0);
}
}  // namespace

void Platform::SetDefaultClock(Clock* clock) noexcept { defaultClock = clock; }

Platform::Platform(Canvas& canvas)
    : canvas_(canvas), clock_(defaultClock ? defaultClock : &steady_), frameInterval_(FrameIntervalOf(canvas)) {
    canvas_.SetFillAnswer([this] { return AnswerFill(); });
}

void Platform::SetClock(Clock* clock) { clock_ = clock ? clock : &steady_; }

void Platform::PresentFrame(double now) {
    if (beforePresent_) beforePresent_();
    canvas_.Present();
    // Presents lie on a grid of whole display frames: one present per cell.
    nextPresent_ = (PresentCell(now) + 1.0) * PresentInterval();
}

void Platform::PresentNow() {
    if (!ended_) PresentFrame(clock_->Now());
}

// One sleep: what was painted before the wait is the work the ideal host
// finishes at its end, so it is shown then. Work within one display frame
// goes on without a wait (it is shown at the same frame either way), so the
// pump sleeps once a frame, and that one wake both lets the pace's work
// through and presents.
void Platform::WaitUntil(double until) {
    ++waits_;
    while (!ended_ && clock_->Now() < until) clock_->RunEventsUntil(until);
    const double now = clock_->Now();
    if (!ended_ && canvas_.Surface().HasPainted() && PresentDue(now)) PresentFrame(now);
}

void Platform::PumpEvents() {
    // What happened while the window was only answering comes first.
    RunHeld();
    Answered();
    if (!ended_) {
        ++pumps_;
        const double now = clock_->Now();
        if (canvas_.Surface().HasPainted() && PresentDue(now)) PresentFrame(now);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const std::uint64_t painted = pace_.Painted(canvas_.Surface().PixelsPainted());
        if (paced_ && !ended_) {
            const double due = pace_.Due(now, painted);
            const double at = clock_->Now();
            if (due - at >= kMinWait && PresentCell(due) > PresentCell(at)) WaitUntil(due);
        }
    }
    if (ended_) throw ProgramEnded{};
}

void Platform::RunHeld() {
    held_.Run([this] { return ended_; });
}

void Platform::KeepAnswering() {
    if (Answer()) throw ProgramEnded{};
}

bool Platform::Answer() { return AnswerEvents(false); }

bool Platform::AnswerEvents(bool nested) {
    if (ended_) return true;
    if (answering_ && !nested) return false;  // a long step inside an answer's own events
    if (!sinceAnswer_.isValid()) Answered();
    if (sinceAnswer_.elapsed() < answerIntervalMs_) return false;
    const bool outer = answering_;
    answering_ = true;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    answering_ = outer;
    Answered();
    return ended_;
}

void Platform::HandleAfter(std::size_t mark, std::function<void()> handler) {
    if (ended_) return;
    if (held_.Mark() <= mark) {
        Handle(std::move(handler));
        return;
    }
    held_.KeepAt(mark, std::move(handler));
    if (mark == 0 && !answering_) RunHeld();
}

void Platform::Handle(std::function<void()> handler) {
    if (ended_) return;
    // Once one is kept, those after it wait too, so that the order holds.
    if (answering_ || !held_.Empty())
        held_.Keep(std::move(handler));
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
    clock_->Interrupt();
    if (onEnd_)
        onEnd_();
    else
        // Straight out of the loop: quit() would first ask every window to
        // close (a screen saver's daemon window among them), and a window
        // still visible would keep the program running.
        LeaveEventLoop(canvas_, [] { QCoreApplication::exit(0); });
}

void LeaveEventLoop(QObject& context, std::function<void()> leave) {
    if (QThread::currentThread()->loopLevel() > 0) {
        leave();
        return;
    }
    // Asked again at every turn until the loop runs: events processed before
    // exec() (the rest of a fill, a paint) would otherwise take the request.
    QMetaObject::invokeMethod(
        &context, [&context, leave = std::move(leave)]() mutable { LeaveEventLoop(context, std::move(leave)); },
        Qt::QueuedConnection);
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
    // A tick due while a fill answers outside a tick is dropped too: the
    // engine must not draw on a surface being filled.
    if (inTick_ || !enabled_ || platform_.Ended() || platform_.Answering()) return;
    inTick_ = true;
    platform_.Answered();
    try {
        onTick_();
    } catch (const ProgramEnded&) {
        // The program was ended inside the tick: its loops are unwound, and
        // the event loop is already told to quit.
    }
    inTick_ = false;
    // A sweep or a run ends inside its tick: show it whole before the pause.
    platform_.PresentNow();
}

double TwipsPerPixel(const QWidget& widget) {
    const QScreen* screen = widget.screen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return dpi > 0 ? 1440.0 / dpi : host::kTwipsPerPixel;
}

}  // namespace host::qt
