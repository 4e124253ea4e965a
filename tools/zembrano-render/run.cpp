#include "tools/zembrano-render/run.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdio>
#include <new>
#include <vector>

#include "host/io/file_output.h"
#include "host/memory.h"
#include "viewer/picture/picture.h"

namespace zembrano_render {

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
    if (image.isNull()) throw std::bad_alloc();  // Qt's way of saying so
    QPainter painter(&image);
    picture::PaintLabels(painter, labels, font);
    painter.end();
    return picture::PngBytes(image, QStringLiteral("zembrano-render"), rendering.Settings(), error);
}

int RunOrThrow(const viewer::RenderOptions& options, std::string& error) {
    // The window's raster, and the picture cut from it, are the large ones.
    if (!host::AllocationAllowed(host::PictureBytes(options.width, options.height))) throw std::bad_alloc();
    viewer::Rendering rendering(options);
    rendering.Run();

    // The picture and the dump land together or not at all; standard output
    // ("-") takes its part once the files are in place.
    host::io::FileSet files;
    QByteArray printed;
    auto add = [&](const std::string& path, const QByteArray& bytes) {
        if (path == "-")
            printed = bytes;
        else
            files.Add(path, bytes);
    };
    if (!options.out.empty()) {
        QString problem;
        const QByteArray picture = Picture(rendering, options, problem);
        if (picture.isEmpty()) {
            error = "cannot encode the picture: " + problem.toStdString();
            return 1;
        }
        add(options.out, picture);
    }
    if (!options.dump.empty()) {
        const std::string text = rendering.DumpText();
        add(options.dump, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    }
    error = files.WriteAll();
    if (!error.empty()) return 1;
    if (!printed.isEmpty() &&
        (std::fwrite(printed.constData(), 1, static_cast<std::size_t>(printed.size()), stdout) !=
             static_cast<std::size_t>(printed.size()) ||
         std::fflush(stdout) != 0)) {
        error = "cannot write to standard output";
        return 1;
    }
    return 0;
}

}  // namespace

int Run(const viewer::RenderOptions& options, std::string& error) {
    try {
        return RunOrThrow(options, error);
    } catch (const std::bad_alloc&) {
        error = "not enough memory for a " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                " picture";
        return 1;
    }
}

}  // namespace zembrano_render
