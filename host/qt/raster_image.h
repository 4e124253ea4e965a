#pragma once
// The raster seen as a Qt image without a copy: its pixels are 0xFFRRGGBB,
// the layout of QImage::Format_RGB32. The image is valid while the raster
// keeps its size; copy() it to keep it longer. And the engines' colours as
// Qt's.

#include <QColor>
#include <QImage>

#include "host/colour.h"
#include "host/raster.h"

namespace host::qt {

inline QImage RasterImage(const Raster& raster) {
    return QImage(reinterpret_cast<const uchar*>(raster.Pixels()), raster.Width(), raster.Height(),
                  raster.Width() * 4, QImage::Format_RGB32);
}

// The same over pixels that may be written: Qt then changes the image's
// settings (its device pixel ratio) without copying the pixels first.
inline QImage RasterImage(Raster& raster) {
    return QImage(reinterpret_cast<uchar*>(raster.Pixels()), raster.Width(), raster.Height(), raster.Width() * 4,
                  QImage::Format_RGB32);
}

// An engine's colour (0x00BBGGRR) as Qt's.
inline QColor ToQColor(host::Colour c) {
    return QColor(static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu), static_cast<int>((c >> 16) & 0xFFu));
}

}  // namespace host::qt
