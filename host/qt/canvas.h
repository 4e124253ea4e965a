#pragma once
// The Qt host's drawing surface:
//   Canvas   the widget over the raster; what is painted reaches Qt only as
//            the painted region (on a page: the <canvas>, drawn by
//            host/web/platform.h's Platform)
// The canvas widget's backing image is the raster itself, so drawings survive
// repaints and covering windows; one raster pixel is one device pixel at every
// scale factor, which keeps pictures crisp.

#include <QRegion>
#include <QWidget>
#include <functional>
#include <vector>

#include "host/host.h"

namespace host::qt {

class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);

    Raster& Surface() noexcept { return raster_; }
    // Size of the raster in device pixels.
    int DeviceWidth() const noexcept { return raster_.Width(); }
    int DeviceHeight() const noexcept { return raster_.Height(); }
    // Hands the region painted since the last call to Qt, which paints it at
    // its next update; false when nothing was painted.
    bool Present();
    // Brings the raster to the widget's current size in device pixels; true
    // when the size changed (the raster is then cleared). When memory for
    // that size runs short, the raster takes the largest size of the same
    // shape it can hold, shown at the top-left corner with the rest of the
    // widget in the background colour; the next new size tries again.
    bool SyncSize();
    // Called between the bands of a new size's fill (Raster::ResizeWithin).
    void SetFillAnswer(std::function<bool()> answer) { fillAnswer_ = std::move(answer); }
    // A paint to the screen larger than the raster's AnswerPixels() is done in
    // bands of an eighth of that for up to this long, and the rest at the
    // next turns of the event loop, which hears a close in between (writing
    // a new backing store of that size is slow). Tests set 0: one band a turn.
    void SetPaintSliceMs(int ms) noexcept { paintSliceMs_ = ms; }
    // Bands painted so far, and paints that left a part for a later turn.
    long long PaintBands() const noexcept { return paintBands_; }
    long long PaintsSplit() const noexcept { return paintsSplit_; }
    // Memory for what goes with the raster ran short: about half the pixels.
    bool ShrinkRaster() { return raster_.Shrink(); }
    // The raster is smaller than the widget because memory ran short.
    bool Reduced() const noexcept { return raster_.Width() != asked_.width() || raster_.Height() != asked_.height(); }

    // What the presents handed to Qt so far: their count, the device pixels
    // they covered, and the last one's region in logical pixels.
    long long Presents() const noexcept { return presents_; }
    long long PresentedPixels() const noexcept { return presentedPixels_; }
    const QRegion& LastPresented() const noexcept { return lastPresented_; }

    // The logical region whose device pixels cover the given device pixels
    // at this device pixel ratio.
    static QRegion LogicalRegion(const std::vector<PixelRect>& deviceRects, qreal dpr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Painted to the backing store on the screen, not rendered into an image.
    bool OnScreen() const;
    void PaintBand(QPainter& painter, const QRegion& band, qreal dpr);
    bool CopyRows(QPainter& painter, const QRegion& band);

    Raster raster_;
    std::function<bool()> fillAnswer_;
    int paintSliceMs_ = 8;
    long long paintBands_ = 0;
    long long paintsSplit_ = 0;
    QSize asked_{-1, -1};  // device pixels of the last size synced to
    std::vector<PixelRect> painted_;
    QRegion lastPresented_;
    long long presents_ = 0;
    long long presentedPixels_ = 0;
};

}  // namespace host::qt
