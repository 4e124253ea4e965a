// weaver-render's contract: its arguments, the grid text, partial reveals
// and the bounded search for a picture.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tools/weaver-render/render.h"

namespace {

using weaver_render::ParseArguments;
using weaver_render::RenderOptions;

TEST(WeaverRenderArguments, BadArgumentsAreRefusedNamingTheCulprit) {
    const struct {
        std::vector<std::string> args;
        const char* named;
    } cases[] = {
        {{"--out", "a.png", "--set", "Bogus=1"}, "Bogus"},
        {{"--out", "a.png", "--set", "NCol=16"}, "NCol"},
        {{"--out", "a.png", "--set", "NCol=2.5"}, "NCol"},
        {{"--out", "a.png", "--set", "Fa=1.05"}, "Fa"},
        {{"--out", "a.png", "--set", "FormulaRoll=120"}, "FormulaRoll"},
        {{"--out", "a.png", "--set", "Angle=0.08"}, "Angle"},
        {{"--out", "a.png", "--set", "SweepStep=0"}, "SweepStep"},
        {{"--out", "a.png", "--set", "FlipX=x"}, "FlipX"},
        {{"--out", "a.png", "--set", "Family"}, "Family"},
        {{"--out", "a.png", "--size", "100"}, "--size"},
        {{"--out", "a.png", "--sweep", "tk0"}, "--sweep"},
        {{"--out", "a.png", "--direction", "up"}, "--direction"},
        {{"--out", "a.png", "--background", "zz0000"}, "--background"},
        {{"--out", "a.png", "--frobnicate"}, "--frobnicate"},
        {{"--out", "a.png", "--seed"}, "--seed"},
        {{"--count", "3", "--out", "a.png"}, "--count"},
        {{"--size", "10x10"}, "--grid"},
    };
    for (const auto& c : cases) {
        RenderOptions o;
        std::string error;
        EXPECT_FALSE(ParseArguments(c.args, o, error)) << c.named;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

TEST(WeaverRenderArguments, GoodArgumentsAreTakenWithTheStatesPrecision) {
    RenderOptions o;
    std::string error;
    ASSERT_TRUE(ParseArguments({"--size", "1280x720", "--seed", "7", "--set", "Family=2,Fa=0.31,SweepStep=-1",
                                "--sweep", "tk8", "--direction", "in", "--pumps", "4", "--background", "102030",
                                "--out", "a.png"},
                               o, error))
        << error;
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_EQ(*o.fixed.Family, 2);
    EXPECT_EQ(*o.fixed.Fa, 0.31);
    EXPECT_EQ(*o.fixed.SweepStep, -1);
    EXPECT_EQ(o.sweep, 8);
    EXPECT_EQ(o.direction, -1);
    EXPECT_EQ(o.pumps, 4);
    EXPECT_EQ(o.background, host::ColourRgb(0x10, 0x20, 0x30));
}

TEST(WeaverRenderArguments, HelpAndVersionNeedNothingElse) {
    for (const char* flag : {"--help", "--version"}) {
        RenderOptions o;
        std::string error;
        EXPECT_TRUE(ParseArguments({flag}, o, error)) << flag << ": " << error;
        EXPECT_EQ(o.help, std::string(flag) == "--help");
        EXPECT_EQ(o.version, std::string(flag) == "--version");
    }
}

TEST(WeaverRender, TheGridTextIsTheReferenceFormat) {
    std::ifstream file(std::string(TEST_DATA_DIR) + "/grids/direct-row19-flipx.txt");
    std::string header;
    std::getline(file, header);
    std::stringstream rest;
    rest << file.rdbuf();
    std::vector<std::string> args;
    std::stringstream words(header.substr(2));
    for (std::string w; words >> w;) args.push_back(w);
    args.insert(args.end(), {"--grid", "unused.txt"});
    RenderOptions o;
    std::string error;
    ASSERT_TRUE(ParseArguments(args, o, error)) << error;
    EXPECT_EQ(weaver_render::GridText(o), rest.str());
}

int CountNot(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != colour;
    return n;
}

TEST(WeaverRender, PumpsStopTheSweepAsAnEarlyStopWould) {
    RenderOptions o;
    o.width = 160;
    o.height = 100;
    o.seed = 3;
    o.sweep = 1;
    o.direction = 1;
    o.background = host::ColourRgb(1, 2, 3);
    const QRgb unpainted = qRgb(1, 2, 3);
    QImage whole, part;
    std::string error;
    ASSERT_TRUE(weaver_render::RenderImage(o, whole, error)) << error;
    o.pumps = 10;
    ASSERT_TRUE(weaver_render::RenderImage(o, part, error)) << error;
    EXPECT_EQ(CountNot(whole, unpainted), 160 * 100);
    // Ten columns on each side of the centre: x = 0..9 and x = -9..-1.
    EXPECT_EQ(CountNot(part, unpainted), 19 * 100);
    EXPECT_EQ(part.pixel(80 + 9, 50), whole.pixel(80 + 9, 50)) << "the same picture, partly revealed";
    EXPECT_EQ(part.pixel(80 + 10, 50), unpainted);
}

TEST(WeaverRender, FixedParametersThatNeverGiveAPictureFailInsteadOfHanging) {
    RenderOptions o;
    o.width = 40;
    o.height = 30;
    o.fixed.ImageKind = 2;
    QImage image;
    std::string error;
    EXPECT_FALSE(weaver_render::RenderImage(o, image, error));
    EXPECT_NE(error.find("attempts"), std::string::npos);
}

}  // namespace
