#pragma once
// The raster seen as a Qt image without a copy: its pixels are 0xFFRRGGBB,
// the layout of QImage::Format_RGB32. The image is valid while the raster
// keeps its size; copy() it to keep it longer.

#include <QImage>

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

}  // namespace host::qt
