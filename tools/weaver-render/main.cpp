// weaver-render: carpets without a display, written as PNG files or as the
// text of one grid.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "host/version.h"
#include "tools/weaver-render/render.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    weaver_render::RenderOptions options;
    std::string error;
    if (!weaver_render::ParseArguments(args, options, error)) {
        std::cerr << "weaver-render: " << error << "\n(weaver-render --help shows the options)\n";
        return 2;
    }
    if (options.help) {
        std::cout << weaver_render::Usage();
        return 0;
    }
    if (options.version) {
        std::cout << host::VersionText("weaver-render");
        return 0;
    }
    return weaver_render::Run(options, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
}
