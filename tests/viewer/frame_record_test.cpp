// The frame's record: what stays visible of the painting, as primitives.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/viewer/viewer_fixture.h"
#include "viewer/frame_record.h"
#include "viewer/readout.h"

namespace viewer_tests {
namespace {

using viewer::FrameRecord;
using Kind = FrameRecord::Kind;

constexpr host::Colour kBlack = 0;
constexpr host::Colour kYellow = host::ColourRgb(255, 255, 0);
constexpr host::Colour kBlue = host::ColourRgb(0, 0, 255);
constexpr host::Colour kCyan = host::ColourRgb(0, 255, 255);
constexpr host::Colour kWhite = host::ColourRgb(255, 255, 255);

std::vector<host::Colour> Colours(const FrameRecord& record) {
    std::vector<host::Colour> out;
    for (const FrameRecord::Item& item : record.Items()) out.push_back(item.colour);
    return out;
}

TEST(FrameRecordRules, PaintingOverReplacesErasingRemovesClearingEmpties) {
    FrameRecord record(kBlack);
    record.Point(1, 2, kYellow, 1);
    record.Line(0, 0, 5, 5, kWhite, 1);
    record.Point(1, 2, kBlue, 1);  // a trace over the signal: the signal is gone
    EXPECT_EQ(Colours(record), (std::vector<host::Colour>{kWhite, kBlue}));

    record.Point(1, 2, kBlack, 1);  // erased: nothing left there
    EXPECT_EQ(Colours(record), (std::vector<host::Colour>{kWhite}));

    record.Point(-0.0f, 0, kCyan, 3);  // -0 is the same place as 0
    record.Point(0, 0, kYellow, 1);    // a narrower dot leaves the wide one under it
    record.Point(0.0f, -0.0f, kBlack, 3);  // the wide black dot erases both
    EXPECT_EQ(Colours(record), (std::vector<host::Colour>{kWhite}));

    record.Line(-2, 0, 2, 0, kCyan, 1);
    record.Line(0, 0, 5, 5, kBlue, 1);  // the same line again comes to the top, once
    record.Line(0, 0, 5, 5, kBlue, 2);  // a wider pen is another line
    EXPECT_EQ(Colours(record), (std::vector<host::Colour>{kCyan, kBlue, kBlue}));
    record.Circle(3, 3, 1, kWhite, 1);
    record.Circle(3, 3, 1, kCyan, 1);
    EXPECT_EQ(record.Size(), 4u);
    EXPECT_EQ(record.Items().back().kind, Kind::Circle);
    EXPECT_EQ(record.Items().back().colour, kCyan);

    record.Clear();
    EXPECT_EQ(record.Size(), 0u);
    EXPECT_TRUE(record.Items().empty());
}

TEST(FrameRecordRules, ManyOverpaintingsKeepTheOrderAndStayBounded) {
    FrameRecord record(kBlack);
    record.Line(0, 0, 1, 1, kWhite, 1);
    for (int round = 0; round < 50; ++round)
        for (int i = 0; i < 1000; ++i) record.Point(static_cast<float>(i), 0, round % 2 ? kBlue : kYellow, 1);
    const std::vector<FrameRecord::Item> items = record.Items();
    ASSERT_EQ(items.size(), 1001u);
    EXPECT_EQ(items[0].kind, Kind::Line);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(items[1 + i].x1, static_cast<float>(i));
        EXPECT_EQ(items[1 + i].colour, kBlue);
    }
}

// A frame recorded while it is drawn: the fixed constructions once each, the
// signals and the centre where they are now, no erasing points.
TEST_F(ViewerTest, RecordOfAFrameHoldsWhatIsVisible) {
    FrameRecord record(Surface().Background());
    engine.Record(&record);
    window.Scroll(1, 12);
    window.ClickCheck(3);
    window.After(5, [this] { window.Close(); });
    EXPECT_THROW(window.Tick(), host::ProgramEnded);

    int lines = 0, circles = 0, points = 0;
    for (const FrameRecord::Item& item : record.Items()) {
        EXPECT_NE(item.colour, kBlack);
        lines += item.kind == Kind::Line;
        circles += item.kind == Kind::Circle;
        points += item.kind == Kind::Point;
    }
    // x and t axes, 4 ticks, 3 world lines, the y axis in 2 parts, 8 lines of
    // the Lorentz diagram, 36 outline segments, 4 box sides; then the centre's
    // path (the x axis redrawn each step is the same line).
    EXPECT_EQ(lines, 1 + 1 + 4 + 3 + 2 + 8 + 36 + 4 + 1);
    EXPECT_EQ(circles, 8);
    // The signals (36 lands on 0 in single precision, one dot) and the centre.
    EXPECT_EQ(points, 36 + 1);

    // The readout's ratios are the diagram's: the circle at (R / G, 0) against
    // the one at (R, 0), the one at (0, G R) against (0, R).
    const std::vector<FrameRecord::Item> items = record.Items();
    std::vector<FrameRecord::Item> marks;
    std::copy_if(items.begin(), items.end(), std::back_inserter(marks),
                 [](const FrameRecord::Item& i) { return i.kind == Kind::Circle; });
    ASSERT_EQ(marks.size(), 8u);
    const viewer::Readout readout = viewer::ReadoutOf(S());
    EXPECT_FLOAT_EQ(marks[0].x1 / marks[1].x1, static_cast<float>(readout.lengthRatio));
    EXPECT_FLOAT_EQ(marks[4].y1 / marks[6].y1, static_cast<float>(readout.timeRatio));
    EXPECT_EQ(viewer::ThreeDecimals(marks[0].x1 / marks[1].x1), "0.800");
    engine.Record(nullptr);
}

TEST_F(ViewerTest, ResizeAndAnEndedRunClearTheRecord) {
    FrameRecord record(Surface().Background());
    engine.Record(&record);
    window.After(3, [this] { window.Scroll(1, 6); });  // raises Redraw: the run clears and ends
    window.Tick();
    EXPECT_EQ(record.Size(), 0u);
    window.After(2, [this] { window.Close(); });
    EXPECT_THROW(window.Tick(), host::ProgramEnded);
    EXPECT_GT(record.Size(), 0u);
    window.ResizeClient(700, 500);
    EXPECT_EQ(record.Size(), 0u);
    engine.Record(nullptr);
}

}  // namespace
}  // namespace viewer_tests
