/*
 * Turns a rendering into Qt labels, images and file bytes. RenderedLabels supplies the labels that
 * PaintLabels draws on an image or SvgBytes writes as text, and both take their size from the same
 * font. PngBytes adds no labels itself, so they have to be painted on the image before it is
 * encoded.
 */
#include "viewer/picture/picture.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "host/image/png.h"
#include "host/qt/raster_image.h"
#include "viewer/svg.h"

namespace viewer::picture {

using host::qt::ToQColor;

std::vector<LabelText> RenderedLabels(const Rendering& rendering) {
    std::vector<LabelText> out;
    for (const SvgLabel& label : PlacedLabels(rendering.Host(), rendering.Surface()))
        out.push_back({QPointF(label.x, label.y), QString::fromStdString(label.text), ToQColor(label.colour)});
    return out;
}

QFont LabelFont(double fontScale) {
    QFont font;
    // Set in pixels, not points, because PaintLabels and SvgBytes read pixelSize(), which is -1
    // for a font sized in points.
    font.setPixelSize(LabelPixels(fontScale));
    font.setBold(true);
    return font;
}

void PaintLabels(QPainter& painter, const std::vector<LabelText>& labels, const QFont& font) {
    // The cast keeps the fraction: 22 pixels give 2.0, and 14 give about 1.27 instead of 1. The
    // label boxes grow by this factor.
    const double scale = font.pixelSize() / static_cast<double>(kLabelPixels);
    painter.setFont(font);
    for (const LabelText& label : labels) {
        painter.setPen(label.colour);
        painter.drawText(QRectF(label.corner, QSizeF(kLabelBoxWidth * scale, kLabelBoxHeight * scale)),
                         Qt::AlignLeft | Qt::AlignTop, label.text);
    }
}

QImage DrawingArea(const host::Raster& raster, int width) {
    // A width beyond the raster is cut to it, since QImage::copy would otherwise pad the picture
    // with empty columns.
    return host::qt::RasterImage(raster).copy(0, 0, std::clamp(width, 0, raster.Width()), raster.Height());
}

QByteArray PngBytes(const QImage& image, const QString& program, const SettingList& settings, QString& error) {
    host::png::Texts text = host::png::Provenance(program, host::png::CreationTime());
    // The settings follow the provenance entries, in the order of the list.
    for (const auto& [key, value] : settings) text.push_back({QString::fromStdString(key), QString::fromStdString(value)});
    QByteArray png;
    // Whatever was written before a failure is dropped, so an empty result is the sign to read
    // error.
    if (!host::png::Encode(image, text, png, error)) return {};
    return png;
}

QByteArray SvgBytes(const FrameRecord& record, const host::Raster& raster, int width,
                    const std::vector<LabelText>& labels, const QFont& font, const QString& description) {
    std::vector<SvgLabel> placed;
    for (const LabelText& label : labels) {
        const QRgb rgb = label.colour.rgb();
        // Only red, green and blue are carried over; a label's alpha is lost.
        placed.push_back({label.corner.x(), label.corner.y(), label.text.toStdString(),
                          host::ColourRgb(qRed(rgb), qGreen(rgb), qBlue(rgb))});
    }
    const std::string svg = SvgText(record, raster, width, placed, font.pixelSize(), description.toStdString());
    // The bytes are copied, as svg ends with this function.
    return QByteArray(svg.data(), static_cast<qsizetype>(svg.size()));
}

}  // namespace viewer::picture
