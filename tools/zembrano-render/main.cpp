// zembrano-render: draws frames and runs of the light clocks headless and
// writes the picture (PNG) and/or the signal positions (text).

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QString>

#include <cstdio>
#include <string>
#include <vector>

#include "host/io/file_output.h"
#include "host/qt/raster_image.h"
#include "host/version.h"
#include "viewer/render.h"

namespace {

// The axis labels are text boxes over the window's canvas; a picture for a
// slide shows them too, as the window does: bold, the fixed axes in the
// highlight-text colour (white), the moving ones in cyan.
void DrawAxisLabels(const viewer::Rendering& rendering, QImage& image) {
    struct Label {
        viewer::AxisLabel id;
        const char* text;
        QColor colour;
    };
    const Label labels[] = {
        {viewer::AxisLabel::x_as, "x", Qt::white},        {viewer::AxisLabel::t_as, "t", Qt::white},
        {viewer::AxisLabel::y_as, "y=y'", Qt::white},     {viewer::AxisLabel::x_mov_as, "x'", QColor(0, 255, 255)},
        {viewer::AxisLabel::t_mov_as, "t'", QColor(0, 255, 255)},
    };
    const host::Raster& r = rendering.Surface();
    QPainter painter(&image);
    QFont font;
    font.setPixelSize(11);  // 8.25 points at 96 dots per inch
    font.setBold(true);
    painter.setFont(font);
    for (const Label& label : labels) {
        const viewer::LabelPlacement& at = rendering.Host().Label(label.id);
        if (!at.visible || at.placements == 0) continue;
        const QPointF corner(r.ToPixelX(at.left), r.ToPixelY(at.top));
        painter.setPen(label.colour);
        painter.drawText(QRectF(corner, QSizeF(64, 16)), Qt::AlignLeft | Qt::AlignTop, label.text);
    }
}

// Only the drawing area left of the panel goes into the file; empty when the
// encoder failed.
QByteArray Png(const viewer::Rendering& rendering) {
    const host::Raster& r = rendering.Surface();
    QImage image = host::qt::RasterImage(r).copy(0, 0, rendering.DrawingWidth(), r.Height());
    DrawAxisLabels(rendering, image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return {};
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const viewer::ParsedArguments parsed = viewer::ParseRenderArguments(args);
    if (parsed.help) {
        std::fputs(viewer::RenderUsage().c_str(), stdout);
        return 0;
    }
    if (parsed.version) {
        std::fputs(host::VersionText("zembrano-render").c_str(), stdout);
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "zembrano-render: %s (try --help)\n", parsed.error.c_str());
        return viewer::kUsageError;
    }

    // Text needs fonts, which need a GUI application; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // A headless run has no session runtime directory; Qt's notice about it is noise here.
    QLoggingCategory::setFilterRules("default.warning=false");
    int qtArgc = 1;
    char qtName[] = "zembrano-render";
    char* qtArgv[] = {qtName, nullptr};
    QGuiApplication app(qtArgc, qtArgv);

    viewer::Rendering rendering(parsed.options);
    rendering.Run();

    // The picture and the dump land together or not at all.
    host::io::FileSet files;
    if (!parsed.options.out.empty()) {
        const QByteArray png = Png(rendering);
        if (png.isEmpty()) {
            std::fprintf(stderr, "zembrano-render: cannot encode the picture as PNG\n");
            return 1;
        }
        files.Add(parsed.options.out, png);
    }
    if (!parsed.options.dump.empty()) {
        const std::string text = rendering.DumpText();
        files.Add(parsed.options.dump, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    }
    if (const std::string error = files.WriteAll(); !error.empty()) {
        std::fprintf(stderr, "zembrano-render: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
