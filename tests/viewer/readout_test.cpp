// The readout beside the picture: gamma, t'/t and x'/x as the Lorentz diagram
// draws them, and the run's time.

#include <gtest/gtest.h>

#include <string>

#include "tests/viewer/viewer_fixture.h"
#include "viewer/readout.h"

namespace viewer_tests {
namespace {

TEST_F(ViewerTest, ReadoutShowsGammaDilationContractionAndTimeWithThreeDecimals) {
    struct Case {
        int speed;  // HScroll1: v/c = speed x 0.05
        const char* gamma;
        const char* dilation;
        const char* contraction;
    };
    const Case cases[] = {
        {0, "1.000", "1.000", "1.000"},
        {12, "1.250", "1.250", "0.800"},
        {18, "2.294", "2.294", "0.436"},
        {-18, "2.294", "2.294", "0.436"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        window.Scroll(1, c.speed);
        const std::string expected = std::string("\u03b3 : ") + c.gamma + "\nt\u2032/t : " + c.dilation +
                                     "\nx\u2032/x : " + c.contraction + "\nT : 0.000";
        S().T = 0;
        EXPECT_EQ(viewer::ReadoutText(viewer::ReadoutOf(S())), expected);
    }
}

TEST_F(ViewerTest, ReadoutFollowsTheRunsTime) {
    window.After(10, [this] { window.Close(); });  // ends the run inside its tenth step's pump
    EXPECT_THROW(window.Tick(), host::ProgramEnded);
    // Ten steps of 95 / 1000 from -95.
    EXPECT_EQ(viewer::ReadoutText(viewer::ReadoutOf(S())).substr(std::string("\u03b3 : 1.000\nt\u2032/t : 1.000\nx\u2032/x : 1.000\n").size()),
              "T : -94.050");
}

TEST(ReadoutNumbers, ThreeDecimalsWithoutANegativeZero) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "0.000"}, {-0.0, "0.000"}, {-0.0004, "0.000"}, {-0.0005001, "-0.001"}, {2.2941573, "2.294"},
        {217.9449471770337, "217.945"}, {-94.05, "-94.050"},
    };
    for (const auto& [x, text] : cases) EXPECT_EQ(viewer::ThreeDecimals(x), text) << x;
}

}  // namespace
}  // namespace viewer_tests
