// zembrano-render: draws frames and runs of the light clocks headless and
// writes the picture (PNG or SVG) and/or the signal positions (text).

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
#include "host/version.h"
#include "viewer/picture/picture.h"
#include "viewer/render.h"

namespace {

// The drawing area left of the panel with the axis labels: PNG with the
// settings as text chunks, or SVG from the frame's record. Empty when the
// encoder failed, with the reason in `error`.
QByteArray Picture(const viewer::Rendering& rendering, const viewer::RenderOptions& options, QString& error) {
    namespace picture = viewer::picture;
    const host::Raster& r = rendering.Surface();
    const std::vector<picture::LabelText> labels = picture::RenderedLabels(rendering);
    const QFont font = picture::LabelFont(options.fontScale);
    if (const viewer::FrameRecord* record = rendering.Record()) {
        error = "the SVG generator failed";
        return picture::SvgBytes(*record, r, rendering.DrawingWidth(), labels, font,
                                 QString::fromStdString(rendering.SettingsText()));
    }
    QImage image = picture::DrawingArea(r, rendering.DrawingWidth());
    QPainter painter(&image);
    picture::PaintLabels(painter, labels, font);
    painter.end();
    return picture::PngBytes(image, QStringLiteral("zembrano-render"), rendering.Settings(), error);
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
        QString error;
        const QByteArray picture = Picture(rendering, parsed.options, error);
        if (picture.isEmpty()) {
            std::fprintf(stderr, "zembrano-render: cannot encode the picture: %s\n", qPrintable(error));
            return 1;
        }
        files.Add(parsed.options.out, picture);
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
