// The info text and the info window's life cycle.

#include <string>
#include <vector>

#include "tests/viewer/viewer_fixture.h"

namespace viewer_tests {
namespace {

// Splits at each separator and keeps empty pieces, so "a\r\n\r\nb" gives "a", "", "b", and a text
// that ends in the separator gives a last empty piece. Empty text gives one empty line. The
// separator must not be empty: the search would then stay at the same place and the loop would not
// end.
std::vector<std::string> Lines(const std::string& text, const std::string& separator) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        // On the last piece end is npos, and end - start is still larger than what remains, so
        // substr stops at the end of the text.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return lines;
        start = end + separator.size();
    }
}

// The search moves on by one character, so overlapping matches count too: "aa" occurs twice in
// "aaa".
int Occurrences(const std::string& s, const std::string& what) {
    int n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

TEST_F(ViewerTest, InfoTextHasThirtyOneLinesJoinedByCrLf) {
    const std::string& text = S().InfoText;
    EXPECT_EQ(S().CrLf, "\r\n");
    const std::vector<std::string> lines = Lines(text, "\r\n");
    // An ASSERT, since the fixed indices below would read past the end of a shorter vector.
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_EQ(Occurrences(text, "\n"), 30);  // no stray line feeds, none after the last line
    EXPECT_EQ(lines[0], "LIGHT CLOCKS AND -CONES 2D/3D:");
    EXPECT_EQ(lines[1], std::string(30, '*'));
    EXPECT_EQ(lines[12], std::string(9, '*'));
    EXPECT_EQ(lines[29], std::string(8, '*'));
    // These are line numbers counted from 1, while the indices around them count from 0.
    for (int empty : {7, 11, 22, 25, 28}) EXPECT_EQ(lines[empty - 1], "") << "line " << empty;
    EXPECT_EQ(lines[26], "arrow keys and page up/down keys.");
    EXPECT_FALSE(lines[28].empty());
    EXPECT_FALSE(lines[30].empty());
}

TEST_F(ViewerTest, InfoTextControlLinesAlignTheirColonsInColumn32) {
    const std::vector<std::string> lines = Lines(S().InfoText, "\r\n");
    ASSERT_EQ(lines.size(), 31u);
    const std::size_t blanks[] = {1, 8, 0, 1, 20, 14, 19, 19};
    for (int n = 14; n <= 21; ++n) {
        SCOPED_TRACE(n);
        const std::string& line = lines[static_cast<std::size_t>(n - 1)];
        // Index 31 is column 32. Three blanks follow at 32 to 34, so the value starts at index 35.
        EXPECT_EQ(line.find(':'), 31u);
        EXPECT_EQ(line.substr(32, 3), "   ");
        EXPECT_NE(line[35], ' ');
        EXPECT_EQ(line.find_first_not_of(' '), blanks[n - 14]);
    }
}

TEST_F(ViewerTest, InfoTextDegreeSignsAreEncodedInUtf8) {
    const std::vector<std::string> lines = Lines(S().InfoText, "\r\n");
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_EQ(lines[15], "projection angle y-axis 'arg y':   0\xC2\xB0 -> 360\xC2\xB0");
    EXPECT_EQ(lines[23], "evolving 'in their space' -> View 2D; arg y=270\xC2\xB0; mod y=1.00");
    EXPECT_EQ(Occurrences(S().InfoText, "\xC2\xB0"), 3);
}

TEST_F(ViewerTest, InfoButtonShowsHidesAndRecreatesTheInfoWindow) {
    window.ClickCommand(2);
    EXPECT_TRUE(window.InfoShown());
    EXPECT_EQ(window.InfoTextShown(), S().InfoText);
    EXPECT_EQ(window.InfoButtonCaption(), "hide Info");
    EXPECT_EQ(window.InfoButtonToolTip(), "close info");

    // Hiding keeps the window in existence, unlike the close box below.
    window.ClickCommand(2);
    EXPECT_FALSE(window.InfoShown());
    EXPECT_TRUE(window.InfoExists());
    EXPECT_EQ(window.InfoButtonCaption(), "show Info");
    EXPECT_EQ(window.InfoButtonToolTip(), "read info");

    // The user closes it with its close box: destroyed, the button resets.
    window.ClickCommand(2);
    window.CloseInfo();
    EXPECT_FALSE(window.InfoExists());
    EXPECT_EQ(window.InfoButtonCaption(), "show Info");
    EXPECT_EQ(window.InfoButtonToolTip(), "read info");
    // Still one: the third click showed the hidden window again instead of creating another.
    EXPECT_EQ(window.InfoCreations(), 1);

    // The next click creates it anew, at its designed place, with the full text.
    window.ClickCommand(2);
    EXPECT_EQ(window.InfoCreations(), 2);
    EXPECT_TRUE(window.InfoShown());
    EXPECT_EQ(window.InfoTextShown(), S().InfoText);
    EXPECT_EQ(window.InfoLeft(), viewer::MemoryWindow::kInfoDesignLeft);
    EXPECT_EQ(window.InfoTop(), viewer::MemoryWindow::kInfoDesignTop);
    EXPECT_EQ(window.InfoButtonCaption(), "hide Info");
}

TEST_F(ViewerTest, InfoButtonNeverTouchesTheDrawing) {
    window.ClickCommand(2);
    window.ClickCommand(2);
    EXPECT_EQ(S().Redraw, 1);  // still the resize's request, nothing more
    // From zero, even a request that merely sets the value to 1 would show.
    S().Redraw = 0;
    window.ClickCommand(2);
    EXPECT_EQ(S().Redraw, 0);
}

}  // namespace
}  // namespace viewer_tests
