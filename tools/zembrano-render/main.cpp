// zembrano-render: draws frames and runs of the light clocks headless and
// writes the picture (PNG) and/or the signal positions (text).

#include <QImage>
#include <QString>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "viewer/render.h"

namespace {

bool WritePng(const viewer::Rendering& rendering, const std::string& path) {
    const host::Raster& r = rendering.Surface();
    // The raster holds 0xFFRRGGBB, the layout of Format_RGB32; only the
    // drawing area left of the panel goes into the file.
    QImage image(rendering.DrawingWidth(), r.Height(), QImage::Format_RGB32);
    for (int y = 0; y < r.Height(); ++y)
        std::memcpy(image.scanLine(y), r.Pixels() + static_cast<std::size_t>(y) * r.Width(),
                    static_cast<std::size_t>(image.width()) * sizeof(std::uint32_t));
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
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "zembrano-render: %s (try --help)\n", parsed.error.c_str());
        return viewer::kUsageError;
    }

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
