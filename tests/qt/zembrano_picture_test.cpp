// zembrano-render's pictures: the SVG of a known frame, and the PNG with its
// settings.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QXmlStreamReader>
#include <map>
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
    EXPECT_EQ(elements["polyline"] + elements["line"], 52 + 8);
    EXPECT_EQ(elements["circle"] + elements["ellipse"], 8);
    // The background, 36 signals (the 37th lies on the first) and the centre dot.
    EXPECT_EQ(elements["rect"], 1 + 36 + 1);
    EXPECT_EQ(elements["text"], 5);
    EXPECT_EQ(texts, "x t y=y' x' t' ");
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
