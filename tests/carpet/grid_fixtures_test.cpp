// Every reference grid in tests/data/grids is recomputed in-process and must
// agree cell for cell, in its fault count and in CellMax.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/grid_fixture.h"

namespace {

using testing_support::GridFixture;
using testing_support::PatternAttempt;

std::vector<std::string> GridFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TEST_DATA_DIR) + "/grids"))
        if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ReferenceGrid : public ::testing::TestWithParam<std::string> {};

TEST_P(ReferenceGrid, IsReproducedCellForCellWithItsFaultsAndCellMax) {
    GridFixture fixture;
    std::string error;
    ASSERT_TRUE(testing_support::LoadGridFixture(std::string(TEST_DATA_DIR) + "/grids/" + GetParam() + ".txt",
                                                 fixture, error))
        << error;

    PatternAttempt attempt(fixture.request);
    attempt.Run();

    EXPECT_EQ(attempt.State().HalfW, fixture.halfW);
    EXPECT_EQ(attempt.State().HalfH, fixture.halfH);
    EXPECT_EQ(testing_support::CompareGrid(fixture, attempt.State().grid), "");
    EXPECT_EQ(attempt.Faults(), fixture.faults);
    EXPECT_EQ(attempt.State().CellMax, fixture.cellMax);
}

INSTANTIATE_TEST_SUITE_P(Grids, ReferenceGrid, ::testing::ValuesIn(GridFiles()),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(ReferenceGrids, CoverAllFourFamilies) {
    const auto names = GridFiles();
    for (const char* family : {"direct", "radial", "polar", "distance"})
        EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                                [&](const std::string& n) { return n.rfind(family, 0) == 0; }))
            << family;
}

}  // namespace
