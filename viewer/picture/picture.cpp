#include "viewer/picture/picture.h"

#include <QBuffer>
#include <QPainter>
#include <QPen>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "host/image/png.h"
#include "host/numeric.h"
#include "host/qt/raster_image.h"

namespace viewer::picture {

namespace {
constexpr int kLabelPixels = 11;  // 8.25 points at 96 dots per inch
constexpr double kLabelBoxWidth = 64;
constexpr double kLabelBoxHeight = 16;

QColor ToQColor(host::Colour c) {
    return QColor(static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu), static_cast<int>((c >> 16) & 0xFFu));
}

// A pen `w` pixels wide paints a square centred on the pixel, one pixel more
// up and left for even widths: its centre lies this far from the pixel's
// top-left corner.
double Centre(int w) { return -(w / 2) + w / 2.0; }
}  // namespace

std::vector<LabelText> RenderedLabels(const Rendering& rendering) {
    struct Label {
        AxisLabel id;
        const char* text;
        QColor colour;
    };
    // As in the window: the fixed axes in the highlight-text colour (white),
    // the moving ones in cyan.
    const Label labels[] = {
        {AxisLabel::x_as, "x", Qt::white},        {AxisLabel::t_as, "t", Qt::white},
        {AxisLabel::y_as, "y=y'", Qt::white},     {AxisLabel::x_mov_as, "x'", QColor(0, 255, 255)},
        {AxisLabel::t_mov_as, "t'", QColor(0, 255, 255)},
    };
    const host::Raster& r = rendering.Surface();
    std::vector<LabelText> out;
    for (const Label& label : labels) {
        const LabelPlacement& at = rendering.Host().Label(label.id);
        if (!at.visible || at.placements == 0) continue;
        out.push_back({QPointF(r.ToPixelX(at.left), r.ToPixelY(at.top)), QString::fromLatin1(label.text), label.colour});
    }
    return out;
}

QFont LabelFont(double fontScale) {
    QFont font;
    font.setPixelSize(static_cast<int>(std::lround(kLabelPixels * fontScale)));
    font.setBold(true);
    return font;
}

void PaintLabels(QPainter& painter, const std::vector<LabelText>& labels, const QFont& font) {
    const double scale = font.pixelSize() / static_cast<double>(kLabelPixels);
    painter.setFont(font);
    for (const LabelText& label : labels) {
        painter.setPen(label.colour);
        painter.drawText(QRectF(label.corner, QSizeF(kLabelBoxWidth * scale, kLabelBoxHeight * scale)),
                         Qt::AlignLeft | Qt::AlignTop, label.text);
    }
}

QImage DrawingArea(const host::Raster& raster, int width) {
    return host::qt::RasterImage(raster).copy(0, 0, std::clamp(width, 0, raster.Width()), raster.Height());
}

QByteArray PngBytes(const QImage& image, const QString& program, const SettingList& settings, QString& error) {
    host::png::Texts text = host::png::Provenance(program, host::png::CreationTime());
    for (const auto& [key, value] : settings) text.push_back({QString::fromStdString(key), QString::fromStdString(value)});
    QByteArray png;
    if (!host::png::Encode(image, text, png, error)) return {};
    return png;
}

QByteArray SvgBytes(const FrameRecord& record, const host::Raster& raster, int width,
                    const std::vector<LabelText>& labels, const QFont& font, const QString& description) {
    const int height = raster.Height();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return {};
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(width, height));
    svg.setViewBox(QRect(0, 0, width, height));
    svg.setResolution(96);
    svg.setTitle(QStringLiteral("Zembrano light clocks"));
    svg.setDescription(description);

    QPainter p;
    if (!p.begin(&svg)) return {};
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(raster.Background()));
    p.drawRect(QRectF(0, 0, width, height));

    // The generator starts a new group at every change of pen or brush: set
    // them only when they change, so that a trace's dots share one group.
    QPen currentPen(Qt::NoPen);
    QBrush currentBrush = p.brush();
    auto use = [&](const QPen& pen, const QBrush& brush) {
        if (pen != currentPen) p.setPen(currentPen = pen);
        if (brush != currentBrush) p.setBrush(currentBrush = brush);
    };

    const QRectF area(0, 0, width, height);
    for (const FrameRecord::Item& item : record.Items()) {
        const double o = Centre(item.pen);
        const QColor colour = ToQColor(item.colour);
        // At the pixels the raster painted: end points and centres on its
        // pixel grid, so that at the picture's own size every shape covers
        // the PNG's pixels.
        auto at = [&](float x, float y) {
            return QPointF(host::RoundHalfEven(raster.ToPixelX(x)) + o, host::RoundHalfEven(raster.ToPixelY(y)) + o);
        };
        const QPointF a = at(item.x1, item.y1);
        QRectF extent;  // what the primitive covers, to leave out what lies outside
        switch (item.kind) {
            case FrameRecord::Kind::Point: {
                const QRectF dot(a - QPointF(item.pen / 2.0, item.pen / 2.0), QSizeF(item.pen, item.pen));
                if (!dot.intersects(area)) break;
                use(QPen(Qt::NoPen), QBrush(colour));
                p.drawRect(dot);
                break;
            }
            case FrameRecord::Kind::Line: {
                const QPointF b = at(item.x2, item.y2);
                const double m = item.pen;
                extent = QRectF(a, b).normalized().adjusted(-m, -m, m, m);
                if (!extent.intersects(area)) break;
                use(QPen(colour, item.pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin), QBrush(Qt::NoBrush));
                p.drawLine(a, b);
                break;
            }
            case FrameRecord::Kind::Circle: {
                const double r =
                    std::round(std::fabs(static_cast<double>(item.x2) * (raster.ToPixelX(1) - raster.ToPixelX(0))));
                const double m = r + item.pen;
                extent = QRectF(a.x() - m, a.y() - m, 2 * m, 2 * m);
                if (!extent.intersects(area)) break;
                use(QPen(colour, item.pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin), QBrush(Qt::NoBrush));
                p.drawEllipse(a, r, r);
                break;
            }
        }
    }
    PaintLabels(p, labels, font);
    if (!p.end()) return {};
    return bytes;
}

}  // namespace viewer::picture
