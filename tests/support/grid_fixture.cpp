#include "tests/support/grid_fixture.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

namespace testing_support {

namespace {

bool ParseNumber(std::string_view text, double& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

std::optional<double>* Field(carpet::FixedParameters& p, std::string_view name) {
    struct Entry {
        std::string_view name;
        std::optional<double> carpet::FixedParameters::*field;
    };
    using P = carpet::FixedParameters;
    static constexpr Entry kFields[] = {
        {"Family", &P::Family},     {"FormulaRoll", &P::FormulaRoll}, {"RhoRoll", &P::RhoRoll},
        {"ModulRoll", &P::ModulRoll}, {"NCol", &P::NCol},             {"Fa", &P::Fa},
        {"Fb", &P::Fb},             {"Angle", &P::Angle},             {"RingStep", &P::RingStep},
        {"FlipX", &P::FlipX},       {"Mirror", &P::Mirror},           {"SweepRoll", &P::SweepRoll},
        {"ImageKind", &P::ImageKind}, {"SweepStep", &P::SweepStep},
    };
    for (const Entry& e : kFields)
        if (e.name == name) return &(p.*e.field);
    return nullptr;
}

bool ParseSettings(std::string_view list, carpet::FixedParameters& fixed, std::string& error) {
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        const std::size_t eq = item.find('=');
        double value = 0;
        std::optional<double>* field = eq == std::string_view::npos ? nullptr : Field(fixed, item.substr(0, eq));
        if (field == nullptr || !ParseNumber(item.substr(eq + 1), value)) {
            error = "bad setting: " + std::string(item);
            return false;
        }
        *field = value;
    }
    return true;
}

}  // namespace

bool ParseRenderArguments(std::string_view args, RenderRequest& request, std::string& error) {
    std::istringstream in{std::string(args)};
    std::string word;
    while (in >> word) {
        std::string value;
        if (!(in >> value)) {
            error = word + " needs a value";
            return false;
        }
        if (word == "--size") {
            const std::size_t x = value.find('x');
            double w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(std::string_view(value).substr(0, x), w) ||
                !ParseNumber(std::string_view(value).substr(x + 1), h) || w < 1 || h < 1) {
                error = "bad size: " + value;
                return false;
            }
            request.width = static_cast<int>(w);
            request.height = static_cast<int>(h);
        } else if (word == "--set") {
            if (!ParseSettings(value, request.fixed, error)) return false;
        } else {
            error = "unknown argument: " + word;
            return false;
        }
    }
    if (request.width == 0) {
        error = "no --size";
        return false;
    }
    return true;
}

PatternAttempt::PatternAttempt(const RenderRequest& request)
    : window_(request.width, request.height),
      random_(std::make_unique<host::Random>([] { return 0.0; })),
      engine_(std::make_unique<carpet::Carpet>(window_, *random_)) {
    random_->FixSeed(1);
    engine_->Form_Resize();
    engine_->Opts().fixed = request.fixed;
    engine_->Opts().fixed.ImageKind = 1;
}

void PatternAttempt::Run() {
    carpet::CarpetState& s = engine_->State();
    // As inside a cycle: no event pending, bookkeeping reset.
    s.CycleState = 0;
    s.CellMin = 0;
    s.CellMax = 0;
    const int before = window_.Beeps();
    engine_->Attempt();
    faults_ = window_.Beeps() - before;
}

bool LoadGridFixture(const std::string& path, GridFixture& fixture, std::string& error) {
    std::ifstream in(path);
    std::string header;
    if (!in || !std::getline(in, header) || header.rfind("# ", 0) != 0) {
        error = path + ": no argument line";
        return false;
    }
    if (!ParseRenderArguments(std::string_view(header).substr(2), fixture.request, error)) return false;
    if (!(in >> fixture.halfW >> fixture.halfH >> fixture.faults >> fixture.cellMax)) {
        error = path + ": no summary line";
        return false;
    }
    const std::size_t count = static_cast<std::size_t>(fixture.halfW + 1) * (fixture.halfH + 1);
    fixture.cells.assign(count, 0);
    for (std::int16_t& c : fixture.cells) {
        if (!(in >> c)) {
            error = path + ": fewer cells than HalfW and HalfH promise";
            return false;
        }
    }
    std::string rest;
    if (in >> rest) {
        error = path + ": more cells than HalfW and HalfH promise";
        return false;
    }
    return true;
}

std::string CompareGrid(const GridFixture& fixture, const carpet::Grid& grid) {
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
            if (++differing <= 5)
                first << " (" << x << ", " << y << "): " << grid.Cell(x, y) << " instead of " << fixture.At(x, y) << ";";
        }
    }
    if (differing == 0) return {};
    return std::to_string(differing) + " cells differ:" + first.str();
}

}  // namespace testing_support
