// zembrano-render's pictures: the SVG of a known frame, the same geometry in
// the SVG as in the PNG, and the PNG with its settings.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <algorithm>
#include <map>
#include <sstream>
#include <string>

#include "host/qt/raster_image.h"
#include "viewer/picture/picture.h"
#include "viewer/render.h"

namespace {

namespace picture = viewer::picture;

// v/c 0.6 with the Lorentz diagram, five steps into the first run.
viewer::RenderOptions KnownFrame(const char* out) {
    viewer::RenderOptions o;
    o.width = 800;
    o.height = 600;
    o.speed = 12;
    o.lorentz = true;
    o.steps = 5;
    o.out = out;
    return o;
}

TEST(ZembranoPicture, SvgOfAKnownFrameIsXmlWithEveryVisiblePrimitive) {
    viewer::Rendering rendering(KnownFrame("frame.svg"));
    rendering.Run();
    ASSERT_NE(rendering.Record(), nullptr);
    const QByteArray svg = picture::SvgBytes(*rendering.Record(), rendering.Surface(), rendering.DrawingWidth(),
                                             picture::RenderedLabels(rendering), picture::LabelFont(1),
                                             QStringLiteral("v/c: 0.6"));
    ASSERT_FALSE(svg.isEmpty());

    std::map<std::string, int> elements;
    std::string texts;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const std::string name = xml.name().toString().toStdString();
        ++elements[name];
        if (name == "svg") {
            EXPECT_EQ(xml.attributes().value("viewBox").toString(),
                      QStringLiteral("0 0 %1 600").arg(rendering.DrawingWidth()));
        }
        if (name == "text") texts += xml.readElementText().toStdString() + " ";
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // 51 lines of the frame with the Lorentz diagram's 8, and the centre's path.
    EXPECT_EQ(elements["line"], 52 + 8);
    EXPECT_EQ(elements["circle"], 8);
    // The background, 36 signals (the 37th lies on the first) and the centre dot.
    EXPECT_EQ(elements["rect"], 1 + 36 + 1);
    EXPECT_EQ(elements["text"], 5);
    // Nothing else: every element is one the writer makes.
    EXPECT_EQ(elements.size(), 7u) << "svg, title, desc, rect, line, circle, text";
    EXPECT_EQ(texts, "x t y=y' x' t' ");
}

// The SVG as Qt's SVG renderer draws it at the picture's size, moved by
// (dx, dy) pixels.
QImage DrawnSvg(const QByteArray& svg, QSize size, int dx = 0, int dy = 0) {
    QSvgRenderer renderer(svg);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.translate(dx, dy);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

int Ink(QRgb c) { return std::max({qRed(c), qGreen(c), qBlue(c)}); }

// The record drawn again by the raster that drew the PNG: the PNG without
// the holes that erasing left (the record keeps what was erased out of the
// SVG, not its holes).
QImage Redrawn(const viewer::FrameRecord& record, const host::Raster& like, int width) {
    host::Raster r(like.Width(), like.Height());
    r.SetBackground(like.Background());
    r.ClearSurface();
    r.SetUserScale(like.ScaleLeft(), like.ScaleTop(), like.ScaleRight(), like.ScaleBottom());
    for (const viewer::FrameRecord::Item& item : record.Items()) {
        r.SetPenWidth(item.pen);
        switch (item.kind) {
            case viewer::FrameRecord::Kind::Point: r.PlotPoint(item.x1, item.y1, item.colour); break;
            case viewer::FrameRecord::Kind::Line: r.DrawLine(item.x1, item.y1, item.x2, item.y2, item.colour); break;
            case viewer::FrameRecord::Kind::Circle: r.DrawCircle(item.x1, item.y1, item.x2, item.colour); break;
        }
    }
    return picture::DrawingArea(r, width).convertToFormat(QImage::Format_RGB32);
}

// Where the drawn SVG and the redrawn PNG (both on black) disagree beyond
// smoothing. The vector shapes have their ends and centres on the PNG's
// pixel grid, and the raster's lines stray at most half a pixel from them:
// a painted pixel is at least half covered, and Qt's renderer splits such a
// pixel as unevenly as 30:70, so the SVG must show at least a fifth of its
// brightness there. (A square pen wider than a pixel sweeps a wider band
// than a stroke on a slant, and squarer circles: for it only pixels inside a
// mark count, not those on its edge.) A pixel the PNG leaves black beside a
// painted one is at most half covered likewise: the SVG may show at most 85%
// of the brightest painted neighbour there, and at most a quarter where no
// neighbour is painted. Where two shapes meet (an outline's vertex, the box
// touching the outline) each is rounded to the grid on its own, and a few
// pixels of the joint may fall either side: up to kJointPixels per frame. A
// picture one pixel off shows up on both counts in the hundreds.
constexpr int kJointPixels = 10;
struct Disagreement {
    int missing = 0;  // painted in the PNG, faint or absent in the SVG
    int stray = 0;    // shown by the SVG where the PNG is black
    std::string where;
};

Disagreement Compare(const QImage& png, const QImage& svg, int pen) {
    Disagreement d;
    std::ostringstream where;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x) {
            const int painted = Ink(png.pixel(x, y)), shown = Ink(svg.pixel(x, y));
            if (painted > 0) {
                const auto inside = [&] {
                    for (const auto& [u, v] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}})
                        if (u < 0 || v < 0 || u >= png.width() || v >= png.height() || Ink(png.pixel(u, v)) == 0)
                            return false;
                    return true;
                };
                if (5 * shown < painted && (pen == 1 || inside()) && d.missing++ < 3)
                    where << " missing at " << x << "," << y;
                continue;
            }
            int near = 0;
            for (int v = std::max(0, y - 1); v <= std::min(png.height() - 1, y + 1); ++v)
                for (int u = std::max(0, x - 1); u <= std::min(png.width() - 1, x + 1); ++u)
                    near = std::max(near, Ink(png.pixel(u, v)));
            if ((near == 0 ? 4 * shown > 255 : 20 * shown > 17 * near) && d.stray++ < 3)
                where << " stray at " << x << "," << y;
        }
    d.where = where.str();
    return d;
}

TEST(ZembranoPicture, SvgShowsThePngsGeometryPixelForPixel) {
    viewer::RenderOptions rest;
    rest.steps = 150;
    viewer::RenderOptions moving;
    moving.moving = moving.lorentz = moving.tracing = true;
    moving.speed = 12;
    moving.runs = 2;
    moving.steps = 100;
    viewer::RenderOptions flat;
    flat.view2D = true;
    flat.speed = -9;
    flat.steps = 200;
    viewer::RenderOptions wide;
    wide.speed = 12;
    wide.lorentz = wide.tracing = true;
    wide.lineWidth = 3;
    wide.steps = 60;
    viewer::RenderOptions even = flat;
    even.moving = true;
    even.speed = 15;
    even.lineWidth = 2;
    even.steps = 80;
    const struct {
        const char* what;
        viewer::RenderOptions options;
    } cases[] = {
        {"rest standpoint, 3D", rest},
        {"moving standpoint, Lorentz, tracing, second run", moving},
        {"2D", flat},
        {"line width 3, Lorentz, tracing", wide},
        {"line width 2, 2D, moving", even},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        c.options.width = 800;
        c.options.height = 600;
        c.options.out = "frame.svg";
        viewer::Rendering rendering(c.options);
        rendering.Run();
        ASSERT_NE(rendering.Record(), nullptr);
        const host::Raster& surface = rendering.Surface();
        const int width = rendering.DrawingWidth();
        const QImage png = picture::DrawingArea(surface, width).convertToFormat(QImage::Format_RGB32);
        const QImage redrawn = Redrawn(*rendering.Record(), surface, width);
        // The record holds everything the PNG shows.
        int differ = 0;
        for (int y = 0; y < png.height(); ++y)
            for (int x = 0; x < png.width(); ++x)
                differ += Ink(png.pixel(x, y)) > 0 && png.pixel(x, y) != redrawn.pixel(x, y);
        EXPECT_EQ(differ, 0);

        const QByteArray svg = picture::SvgBytes(*rendering.Record(), surface, width, {}, picture::LabelFont(1), {});
        const Disagreement d = Compare(redrawn, DrawnSvg(svg, png.size()), c.options.lineWidth);
        EXPECT_LE(d.missing, kJointPixels) << d.where;
        EXPECT_LE(d.stray, kJointPixels) << d.where;
        // The comparison sees a picture one pixel up and to the left.
        const Disagreement off = Compare(redrawn, DrawnSvg(svg, png.size(), -1, -1), c.options.lineWidth);
        EXPECT_GT(off.missing + off.stray, 50 * kJointPixels) << off.missing << " " << off.stray;
    }
}

TEST(ZembranoPicture, PngHoldsTheDrawingAreaAndEverySettingAsText) {
    viewer::Rendering rendering(KnownFrame("frame.png"));
    rendering.Run();
    EXPECT_EQ(rendering.Record(), nullptr);
    const QImage area = picture::DrawingArea(rendering.Surface(), rendering.DrawingWidth());
    ASSERT_EQ(area.width(), rendering.DrawingWidth());
    QString error;
    const QByteArray png = picture::PngBytes(area, "zembrano-render", rendering.Settings(), error);
    ASSERT_FALSE(png.isEmpty()) << error.toStdString();
    QImage read;
    ASSERT_TRUE(read.loadFromData(png, "PNG"));
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), area);
    EXPECT_TRUE(read.text("Software").startsWith("zembrano-render "));
    const std::map<QString, QString> expected = {
        {"v/c", "0.6"},          {"SloDwn", "0"},     {"arg y", "300"},   {"mod y", "0.45"},
        {"Standpoint", "Rest system"}, {"View", "3D = xyt"}, {"Lorentz", "on"}, {"Tracing", "off"},
        {"Line width", "1"},     {"Font scale", "1"},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(read.text(key), value) << key.toStdString();
    EXPECT_EQ(read.text("T").toDouble(), rendering.State().T);
}

}  // namespace
