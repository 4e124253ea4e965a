#pragma once
// The windows' design values: sizes and positions in twips (widgets want
// logical pixels of the screen they are on), colours as 0xBBGGRR, the panel font.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QWidget>
#include <cmath>

#include "host/colour.h"
#include "host/qt/twips.h"
#include "host/qt/raster_image.h"

namespace viewer::qt {

inline int TwipsToPixels(const QWidget& widget, double twips) {
    return static_cast<int>(std::lround(twips / host::qt::TwipsPerPixel(widget)));
}

inline int PixelsToTwips(const QWidget& widget, int pixels) {
    return static_cast<int>(std::lround(pixels * host::qt::TwipsPerPixel(widget)));
}

// Places a child by its designed rectangle in twips.
inline void PlaceTwips(QWidget& child, int left, int top, int width, int height) {
    child.setGeometry(TwipsToPixels(child, left), TwipsToPixels(child, top), TwipsToPixels(child, width),
                      TwipsToPixels(child, height));
}

using host::qt::ToQColor;

// An ordinary sans-serif face of 8.25 points (times a scale for a projector),
// by family fallback.
inline QFont PanelFont(double scale = 1) {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"),
                      QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25 * scale);
    return font;
}

}  // namespace viewer::qt
