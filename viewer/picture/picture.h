#pragma once
// The light-clock picture as files: the drawing area of the raster with the
// axis labels on it (PNG, with the settings as text chunks), or the frame's
// record as vector graphics (SVG) with the labels as text.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>
#include <vector>

#include "host/raster.h"
#include "viewer/frame_record.h"
#include "viewer/render.h"
#include "viewer/settings.h"

class QPainter;

namespace viewer::picture {

// An axis label as the picture shows it: its top-left corner in pixels.
struct LabelText {
    QPointF corner;
    QString text;
    QColor colour;
};

// The labels zembrano-render's window placed, in raster pixels, and the bold
// face they are drawn in (11 pixels, 8.25 points at 96 dots per inch, times
// the font scale).
std::vector<LabelText> RenderedLabels(const Rendering& rendering);
QFont LabelFont(double fontScale);
void PaintLabels(QPainter& painter, const std::vector<LabelText>& labels, const QFont& font);

// The drawing area left of the panel: the raster's first `width` columns, copied.
QImage DrawingArea(const host::Raster& raster, int width);

// PNG bytes with the program's provenance (Software, Creation Time) and one
// text chunk per setting; empty with the reason in `error` when encoding failed.
QByteArray PngBytes(const QImage& image, const QString& program, const SettingList& settings, QString& error);

// The record as SVG, `width` x the raster's height pixels: a black
// background, every visible line, circle and point in painting order at the
// pixels the raster painted, then the labels.
QByteArray SvgBytes(const FrameRecord& record, const host::Raster& raster, int width,
                    const std::vector<LabelText>& labels, const QFont& font, const QString& description);

}  // namespace viewer::picture
