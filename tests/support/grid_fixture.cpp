/*
 * Repeats a recorded pattern attempt and checks its grid against the reference. The first line of
 * a fixture goes through the command-line parser and becomes the request from which a
 * PatternAttempt is built; after Run, CompareGrid sets the engine's grid against the cells read
 * from the same file. Errors in a file come back as messages that begin with its path or come from
 * the parser.
 */
#include "tests/support/grid_fixture.h"

#include "tools/weaver-render/render_options.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace testing_support {

// The arguments are weaver-render's: its own parser reads them.
bool ParseRenderArguments(std::string_view args, RenderRequest& request, std::string& error) {
    std::istringstream in{std::string(args)};
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    // Added here, so callers pass only the size and the settings.
    words.insert(words.end(), {"--grid", "-"});
    weaver_render::RenderOptions options;
    if (!weaver_render::ParseArguments(words, options, error)) return false;
    request.width = options.width;
    request.height = options.height;
    request.fixed = options.fixed;
    return true;
}

PatternAttempt::PatternAttempt(const RenderRequest& request)
    : window_(request.width, request.height),
      random_(std::make_unique<host::Random>([] { return 0.0; })),
      engine_(std::make_unique<carpet::Carpet>(window_, *random_)) {
    random_->FixSeed(1);
    engine_->Form_Resize();
    engine_->Opts().fixed = request.fixed;
    // Set after the copy, so it replaces whatever ImageKind the request carries.
    engine_->Opts().fixed.ImageKind = 1;
}

void PatternAttempt::Run() {
    carpet::CarpetState& s = engine_->State();
    // As inside a cycle: no event pending, bookkeeping reset.
    s.CycleState = 0;
    s.CellMin = 0;
    s.CellMax = 0;
    // The difference counts this run's beeps alone: 3 before and 5 after give 2 faults.
    const int before = window_.Beeps();
    engine_->Attempt();
    faults_ = window_.Beeps() - before;
}

// On false the fixture may already hold the request and some of the cells, so it must not be used.
bool LoadGridFixture(const std::string& path, GridFixture& fixture, std::string& error) {
    std::ifstream in(path);
    std::string header;
    // With position 0, rfind matches only at the very start of the line.
    if (!in || !std::getline(in, header) || header.rfind("# ", 0) != 0) {
        error = path + ": no argument line";
        return false;
    }
    if (!ParseRenderArguments(std::string_view(header).substr(2), fixture.request, error)) return false;
    if (!(in >> fixture.halfW >> fixture.halfH >> fixture.faults >> fixture.cellMax)) {
        error = path + ": no summary line";
        return false;
    }
    // Both halves count from zero: HalfW 3 and HalfH 2 give 4 x 3 = 12 cells.
    const std::size_t count = static_cast<std::size_t>(fixture.halfW + 1) * (fixture.halfH + 1);
    fixture.cells.assign(count, 0);
    for (std::int16_t& c : fixture.cells) {
        if (!(in >> c)) {
            error = path + ": fewer cells than HalfW and HalfH promise";
            return false;
        }
    }
    // Read as a word, not a number, so trailing text of any kind is refused too.
    std::string rest;
    if (in >> rest) {
        error = path + ": more cells than HalfW and HalfH promise";
        return false;
    }
    return true;
}

std::string CompareGrid(const GridFixture& fixture, const carpet::Grid& grid) {
    // Sizes come first, since the loops take their bounds from the fixture and would run past a
    // smaller grid.
    if (grid.Columns() != fixture.halfW + 1 || grid.Rows() != fixture.halfH + 1) {
        std::ostringstream out;
        out << "grid is " << grid.Columns() << " x " << grid.Rows() << ", reference " << fixture.halfW + 1 << " x "
            << fixture.halfH + 1;
        return out.str();
    }
    std::ostringstream first;
    int differing = 0;
    for (int y = 0; y <= fixture.halfH; ++y) {
        for (int x = 0; x <= fixture.halfW; ++x) {
            if (grid.Cell(x, y) == fixture.At(x, y)) continue;
            // Every difference is counted, but only the first five are written out.
            if (++differing <= 5)
                first << " (" << x << ", " << y << "): " << grid.Cell(x, y) << " instead of " << fixture.At(x, y) << ";";
        }
    }
    if (differing == 0) return {};
    return std::to_string(differing) + " cells differ:" + first.str();
}

}  // namespace testing_support
