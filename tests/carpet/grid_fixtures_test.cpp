// Every reference grid under tests/data/grids (rows/ included) is recomputed
// in-process and must agree cell for cell, in its fault count and in CellMax;
// the grids of rows/ must between them cover every formula row of every family,
// every base shape and every modulus shape.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "tests/support/grid_fixture.h"

namespace {

using testing_support::GridFixture;
using testing_support::PatternAttempt;

const std::string kGridDir = std::string(TEST_DATA_DIR) + "/grids";

// Paths below kGridDir without ".txt", e.g. "distance-row2" or "rows/polar-p0-row4-shape2".
std::vector<std::string> GridFiles(const std::string& under = "") {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kGridDir + under)) {
        if (entry.path().extension() != ".txt") continue;
        names.push_back(std::filesystem::relative(entry.path(), kGridDir).replace_extension().generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

GridFixture Load(const std::string& name) {
    GridFixture fixture;
    std::string error;
    EXPECT_TRUE(testing_support::LoadGridFixture(kGridDir + "/" + name + ".txt", fixture, error)) << error;
    return fixture;
}

class ReferenceGrid : public ::testing::TestWithParam<std::string> {};

TEST_P(ReferenceGrid, IsReproducedCellForCellWithItsFaultsAndCellMax) {
    const GridFixture fixture = Load(GetParam());
    ASSERT_GT(fixture.cells.size(), 0u);

    PatternAttempt attempt(fixture.request);
    attempt.Run();

    EXPECT_EQ(attempt.State().HalfW, fixture.halfW);
    EXPECT_EQ(attempt.State().HalfH, fixture.halfH);
    EXPECT_EQ(testing_support::CompareGrid(fixture, attempt.State().grid), "");
    EXPECT_EQ(attempt.Faults(), fixture.faults);
    EXPECT_EQ(attempt.State().CellMax, fixture.cellMax);
}

INSTANTIATE_TEST_SUITE_P(Grids, ReferenceGrid, ::testing::ValuesIn(GridFiles()), [](const auto& info) {
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
});

// A selector as the cell formulas take it: the roll rounded half to even,
// then the remainder (the rolls are never negative).
int Selector(const std::optional<double>& roll, int count) {
    return static_cast<int>(std::fmod(std::nearbyint(roll.value_or(0)), count));
}

// What a grid of rows/ exercises, read from its parameters and written the way
// its file is named: family, base shape or polar form, formula row, modulus shape.
std::string Exercised(const carpet::FixedParameters& p) {
    std::ostringstream name;
    const int shape = Selector(p.ModulRoll, 7);
    char row[8];
    switch (static_cast<int>(p.Family.value_or(0))) {
        case 1:
            std::snprintf(row, sizeof row, "%02d", Selector(p.FormulaRoll, 28));
            name << "direct-row" << row;
            break;
        case 2:
            std::snprintf(row, sizeof row, "%02d", Selector(p.RhoRoll, 11));
            name << "radial-rho" << row << "-row" << Selector(p.FormulaRoll, 10);
            break;
        case 3:
            name << "polar-p" << Selector(p.RhoRoll, 2) << "-row" << Selector(p.FormulaRoll, 5);
            break;
        default:
            name << "distance-row" << Selector(p.FormulaRoll, 9);
            break;
    }
    name << "-shape" << shape;
    return name.str();
}

TEST(ReferenceGrids, CoverEveryRowOfEveryFamilyEveryBaseShapeAndEveryModulusShape) {
    // Every combination the families offer: 28 direct rows, 11 radial base
    // shapes with 10 rows each, 2 polar forms with 5 rows each, 9 distance rows.
    std::set<std::string> wanted;
    char two[8];
    for (int row = 0; row < 28; ++row) {
        std::snprintf(two, sizeof two, "%02d", row);
        wanted.insert(std::string("direct-row") + two);
    }
    for (int rho = 0; rho < 11; ++rho)
        for (int row = 0; row < 10; ++row) {
            std::snprintf(two, sizeof two, "%02d", rho);
            wanted.insert(std::string("radial-rho") + two + "-row" + std::to_string(row));
        }
    for (int p = 0; p < 2; ++p)
        for (int row = 0; row < 5; ++row) wanted.insert("polar-p" + std::to_string(p) + "-row" + std::to_string(row));
    for (int row = 0; row < 9; ++row) wanted.insert("distance-row" + std::to_string(row));
    ASSERT_EQ(wanted.size(), 157u);

    std::map<std::string, std::set<int>> shapesByFamily, flipsByFamily;
    for (const std::string& file : GridFiles("/rows")) {
        SCOPED_TRACE(file);
        const GridFixture fixture = Load(file);
        const std::string exercised = Exercised(fixture.request.fixed);
        // The name says what the parameters select.
        EXPECT_EQ("rows/" + exercised, file);
        const std::string combination = exercised.substr(0, exercised.rfind("-shape"));
        EXPECT_EQ(wanted.erase(combination), 1u) << "a second grid of " << combination;
        const std::string family = exercised.substr(0, exercised.find('-'));
        shapesByFamily[family].insert(Selector(fixture.request.fixed.ModulRoll, 7));
        flipsByFamily[family].insert(static_cast<int>(fixture.request.fixed.FlipX.value_or(0)));
    }
    std::string missing;
    for (const std::string& m : wanted) missing += m + " ";
    EXPECT_TRUE(wanted.empty()) << "no grid for: " << missing;

    const std::set<int> allShapes = {0, 1, 2, 3, 4, 5, 6}, bothFlips = {0, 1};
    for (const char* family : {"direct", "radial", "polar", "distance"}) {
        SCOPED_TRACE(family);
        EXPECT_EQ(shapesByFamily[family], allShapes);
        EXPECT_EQ(flipsByFamily[family], bothFlips);
    }
}

}  // namespace
