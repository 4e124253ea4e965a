#include "host/qt/canvas.h"

#include <QBackingStore>
#include <QElapsedTimer>
#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/qt/raster_image.h"

namespace host::qt {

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

}  // namespace host::qt
