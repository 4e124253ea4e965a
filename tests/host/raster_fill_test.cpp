// A new size of a very large surface is filled in bands with the window's
// answer called between them: a close there stops the fill, a resize there
// makes the new size whole and ends the old fill, and without an answer (or
// at usual sizes) a fill is one band, as before.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "host/raster.h"

namespace {

using host::Raster;

constexpr host::Colour kBlue = host::ColourRgb(0, 0, 255);
constexpr host::Colour kRed = host::ColourRgb(255, 0, 0);

long long PixelsOf(const Raster& r, host::Colour c, int rows) {
    long long n = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < r.Width(); ++x) n += r.PixelAt(x, y) == c;
    return n;
}

// A surface that answers above 800 pixels: a fill's band is 100 pixels.
Raster SmallAnswering() {
    Raster r(10, 10);
    r.SetAnswerPixels(800);
    r.SetBackground(kBlue);
    return r;
}

TEST(RasterFill, ALargeFillAnswersBetweenBandsAndEndsWhole) {
    struct Case {
        const char* name;
        int width, height;
        bool withAnswer;
        long long bands, answers;
    };
    for (const Case c : {Case{"above the limit, answering", 100, 40, true, 40, 39},
                         Case{"above the limit, no answer", 100, 40, false, 1, 0},
                         Case{"at the limit", 40, 20, true, 1, 0}}) {
        Raster r = SmallAnswering();
        const long long bandsBefore = r.FillBands();
        long long calls = 0;
        std::function<bool()> answer;
        if (c.withAnswer)
            answer = [&] {
                ++calls;
                // Each answer sees the new size with whole rows filled so far.
                EXPECT_EQ(r.Width(), c.width) << c.name;
                EXPECT_EQ(PixelsOf(r, kBlue, r.FilledRows()), static_cast<long long>(r.FilledRows()) * c.width) << c.name;
                return false;
            };
        EXPECT_TRUE(r.ResizeWithin(c.width, c.height, answer)) << c.name;
        EXPECT_EQ(r.FillBands() - bandsBefore, c.bands) << c.name;
        EXPECT_EQ(calls, c.answers) << c.name;
        EXPECT_EQ(r.Answers(), c.answers) << c.name;
        EXPECT_EQ(r.FilledRows(), c.height) << c.name;
        EXPECT_EQ(PixelsOf(r, kBlue, c.height), static_cast<long long>(c.width) * c.height) << c.name;
    }
}

TEST(RasterFill, AnAnswerThatEndsTheProgramStopsTheFillThere) {
    Raster r = SmallAnswering();
    int calls = 0;
    EXPECT_TRUE(r.ResizeWithin(100, 40, [&] { return ++calls == 3; }));
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(r.FilledRows(), 3) << "three bands of one row each, then nothing";
    EXPECT_EQ(r.Width(), 100);
    EXPECT_EQ(r.Height(), 40);
}

TEST(RasterFill, AResizeDuringAnAnswerLeavesTheNewSizeWholeAndEndsTheOldFill) {
    Raster r = SmallAnswering();
    int calls = 0;
    r.ResizeWithin(100, 40, [&] {
        if (++calls == 2) {
            r.SetBackground(kRed);
            r.ResizeWithin(30, 20);  // the nested size, filled in one band
        }
        return false;
    });
    EXPECT_EQ(calls, 2) << "the old fill went no further";
    EXPECT_EQ(r.Width(), 30);
    EXPECT_EQ(r.Height(), 20);
    EXPECT_EQ(r.FilledRows(), 20);
    EXPECT_EQ(PixelsOf(r, kRed, 20), 600);
}

TEST(RasterFill, AClearFillsTheRowsAFillLeftAndCountsAsFilled) {
    Raster r = SmallAnswering();
    r.ResizeWithin(100, 40, [] { return true; });
    ASSERT_EQ(r.FilledRows(), 1);
    r.SetBackground(kRed);
    r.ClearSurface();
    EXPECT_EQ(r.FilledRows(), 40);
    EXPECT_EQ(PixelsOf(r, kRed, 40), 4000);
}

}  // namespace
