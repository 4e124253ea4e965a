// zembrano-render: draws frames and runs of the light clocks headless and
// writes the picture (PNG) and/or the signal positions (text).

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QString>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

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

bool WritePng(const viewer::Rendering& rendering, const std::string& path) {
    // Only the drawing area left of the panel goes into the file.
    const host::Raster& r = rendering.Surface();
    QImage image = host::qt::RasterImage(r).copy(0, 0, rendering.DrawingWidth(), r.Height());
    DrawAxisLabels(rendering, image);
    return image.save(QString::fromStdString(path), "PNG");
}

bool WriteText(const std::string& text, const std::string& path) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    return static_cast<bool>(file.flush());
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

    int status = 0;
    if (!parsed.options.out.empty() && !WritePng(rendering, parsed.options.out)) {
        std::fprintf(stderr, "zembrano-render: cannot write %s\n", parsed.options.out.c_str());
        status = 1;
    }
    if (!parsed.options.dump.empty() && !WriteText(rendering.DumpText(), parsed.options.dump)) {
        std::fprintf(stderr, "zembrano-render: cannot write %s\n", parsed.options.dump.c_str());
        status = 1;
    }
    return status;
}
