#pragma once
// Where Scene and Animate paint: the window's raster, and the frame's record
// when one is kept. Coordinates go to both in single precision.

#include "host/raster.h"
#include "viewer/colours.h"
#include "viewer/frame_record.h"

namespace viewer {

class Drawing {
public:
    Drawing(host::Raster& raster, FrameRecord* record) noexcept : r_(raster), record_(record) {}

    void Line(double x1, double y1, double x2, double y2, host::Colour c) {
        r_.DrawLine(F(x1), F(y1), F(x2), F(y2), c);
        if (record_) record_->Line(F(x1), F(y1), F(x2), F(y2), c, r_.PenWidth());
    }
    // A line from where the last one ended.
    void ContinueLine(double x2, double y2, host::Colour c) {
        const host::UserPoint from = r_.CurrentPoint();
        r_.ContinueLine(F(x2), F(y2), c);
        if (record_) record_->Line(from.x, from.y, F(x2), F(y2), c, r_.PenWidth());
    }
    void Circle(double x, double y, double radius, host::Colour c) {
        r_.DrawCircle(F(x), F(y), F(radius), c);
        if (record_) record_->Circle(F(x), F(y), F(radius), c, r_.PenWidth());
    }
    void Point(double x, double y, host::Colour c) {
        r_.PlotPoint(F(x), F(y), c);
        if (record_) record_->Point(F(x), F(y), c, r_.PenWidth());
    }
    void PenWidth(int width) noexcept { r_.SetPenWidth(width); }
    void Clear() {
        r_.ClearSurface();
        if (record_) record_->Clear();
    }

private:
    host::Raster& r_;
    FrameRecord* record_;
};

}  // namespace viewer
