// Palet and Palet0: which method a draw picks, distinct entries, the shared
// loop counters and the entries a call leaves alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/support/scripted_carpet.h"

namespace {

using host::ColourRgb;
using host::StandardColour;
using testing_support::ScriptedCarpet;

// A draw that Int(15.99999 x r) turns into the standard-colour number n.
float NumberDraw(int n) { return (n + 0.5f) / 16.0f; }

TEST(Palet, WithFifteenColoursUsesEveryStandardColourOnceRedrawingTakenNumbers) {
    ScriptedCarpet c;
    c.s.NCol = 15;
    c.random.Script({0.5f});  // exactly 0.5 picks the standard colours
    const int order[16] = {7, 3, 15, 0, 9, 12, 1, 4, 14, 2, 8, 11, 5, 13, 6, 10};
    int redraws = 0;
    for (int i = 0; i < 16; ++i) {
        if (i > 0) {  // a taken number before every new one: entry 0 and the one just taken
            c.random.Script({NumberDraw(order[0]), NumberDraw(order[i - 1])});
            redraws += 2;
        }
        c.random.Script({NumberDraw(order[i])});
    }
    c.engine.Palet();

    EXPECT_EQ(c.random.Left(), 0u);
    EXPECT_EQ(c.random.Draws(), 1 + 16 + redraws);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(c.s.Pal[i], StandardColour(order[i])) << "entry " << i;
    EXPECT_EQ(c.s.X, 16) << "X counts the entries as the loop counter";
}

TEST(Palet, WithRandomColoursRedrawsAColourThatAnEarlierEntryHolds) {
    ScriptedCarpet c;
    c.s.NCol = 2;
    c.random.Script({0.75f,                // random colours
                     0.5f, 0.0f, 0.25f,    // entry 0: 127.5 rounds to 128, 63.75 to 64
                     0.5f, 0.0f, 0.25f,    // the same colour again: redrawn
                     0.0f, 0.99999994f, 0.0f,
                     0.5f, 0.0f, 0.25f,    // entry 0 once more: redrawn
                     0.0f, 0.99999994f, 0.0f,  // entry 1 again: redrawn
                     0.2f, 0.4f, 0.6f});
    c.engine.Palet();

    EXPECT_EQ(c.random.Left(), 0u);
    EXPECT_EQ(c.s.Pal[0], ColourRgb(128, 0, 64));
    EXPECT_EQ(c.s.Pal[1], ColourRgb(0, 255, 0));
    EXPECT_EQ(c.s.Pal[2], ColourRgb(51, 102, 153));
    EXPECT_EQ(c.s.CurColor, ColourRgb(51, 102, 153));
}

TEST(Palet, KeepsEveryWrittenEntryDistinctForAnyColourCount) {
    for (float method : {0.25f, 0.75f}) {
        for (int nCol = 2; nCol <= 15; ++nCol) {
            ScriptedCarpet c;
            c.random.Script({method});
            c.s.NCol = static_cast<float>(nCol);
            c.s.Pal.fill(0xABCDEFu);
            c.engine.Palet();
            const std::set<host::Colour> distinct(c.s.Pal.begin(), c.s.Pal.begin() + nCol + 1);
            EXPECT_EQ(distinct.size(), static_cast<std::size_t>(nCol + 1)) << nCol;
            EXPECT_EQ(distinct.count(0xABCDEFu), 0u);
            for (int i = nCol + 1; i < 16; ++i) EXPECT_EQ(c.s.Pal[i], 0xABCDEFu) << "entry " << i;
        }
    }
}

TEST(Palet0, BlackensEntriesUpToTheColourCountAndLeavesTheRest) {
    ScriptedCarpet c;
    c.s.NCol = 7;
    c.s.Pal.fill(ColourRgb(1, 2, 3));
    c.engine.Palet0();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(c.s.Pal[i], i <= 7 ? ColourRgb(0, 0, 0) : ColourRgb(1, 2, 3)) << i;
    EXPECT_EQ(c.random.Draws(), 0);
}

}  // namespace
