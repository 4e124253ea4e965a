// Form2's start-up, its handlers and its resize rules.

#include <cmath>
#include <functional>
#include <string>

#include "tests/viewer/viewer_fixture.h"

namespace viewer_tests {
namespace {

using testing_support::FakeViewerWindow;
using viewer::Caption;
using viewer::ViewerState;

// Gamma is 1 / sqrt(1 - Beta * Beta); for 0.9 that is 1 / sqrt(0.19).
constexpr double kGammaAt09 = 2.294157338705618;

TEST_F(ViewerTest, StartsIn3DFromTheRestSystemAtRestWithTheDesignedControls) {
    const ViewerState& s = S();
    EXPECT_DOUBLE_EQ(s.Pi, M_PI);
    EXPECT_DOUBLE_EQ(s.ArgY, 300 * M_PI / 180);
    EXPECT_DOUBLE_EQ(s.ModY, 0.45);
    // The y axis is drawn at ArgY with length ModY, so YtoU is ModY * cos(300 degrees) = 0.45 *
    // 0.5, and YtoV uses the sine, which is negative here.
    EXPECT_DOUBLE_EQ(s.YtoU, 0.45 * 0.5);
    EXPECT_NEAR(s.YtoV, -0.45 * std::sqrt(3.0) / 2, 1e-15);
    EXPECT_EQ(s.Beta, 0);
    EXPECT_EQ(s.Gamma, 1);
    EXPECT_EQ(s.SloDwn, 1000);
    EXPECT_EQ(s.DegStep, 10);
    // One clock every DegStep degrees around the circle: 360 / 10 = 36.
    EXPECT_EQ(s.NClocks, 36);
    EXPECT_EQ(s.View2D, 0);
    EXPECT_EQ(s.Standpoint, 0);
    EXPECT_EQ(s.ShowLorentz, 0);
    EXPECT_EQ(s.Tracing, 0);
    // The first show's resize has set the scale and asks for a frame.
    EXPECT_EQ(s.Span, 100);
    EXPECT_EQ(s.Radius, 95);
    EXPECT_EQ(s.Redraw, 1);
    // The panel stays hidden until a frame has run; the resize test below sees it appear after
    // RunOnce.
    EXPECT_FALSE(window.PanelVisible());

    // Positions are in twips, 15 to a pixel: a fifth of a 1920 pixel wide screen is 5760, and a
    // tenth of the 1080 pixel height is 1620.
    EXPECT_EQ(window.Left(), 1920 * 15 / 5);
    EXPECT_EQ(window.Top(), 1080 * 15 / 10);
    EXPECT_TRUE(window.InfoExists());
    EXPECT_FALSE(window.InfoShown());
    EXPECT_EQ(window.InfoLeft(), 0);
    EXPECT_EQ(window.InfoTop(), 0);
    EXPECT_EQ(window.InfoButtonCaption(), "show Info");
    EXPECT_EQ(window.InfoButtonToolTip(), "read info");
}

// One row of the table: act works a control, then check looks at the state it should have changed.
// A row without a caption still names a label, whose text must then stay as it was.
struct HandlerCase {
    const char* what;
    std::function<void(FakeViewerWindow&)> act;
    std::function<void(const ViewerState&)> check;
    Caption label;
    const char* caption;  // nullptr: the caption is left alone
    int redraw;
};

// The rows share one window and run in order, so each starts from the settings the earlier ones
// left; moving a row can change what a later one should expect.
TEST_F(ViewerTest, EachControlSetsItsStateItsCaptionAndRedrawAsTabled) {
    const HandlerCase cases[] = {
        {"speed 3", [](auto& w) { w.Scroll(1, 3); },
         [](auto& s) { EXPECT_DOUBLE_EQ(s.Beta, 0.15); }, Caption::Label1, "v/c : 0.15", 1},
        {"speed -18", [](auto& w) { w.Scroll(1, -18); },
         [](auto& s) {
             EXPECT_EQ(s.Beta, -0.9);
             // Gamma depends on the square of Beta, so speeds -18 and 18 share one expected value.
             EXPECT_DOUBLE_EQ(s.Gamma, kGammaAt09);
         },
         Caption::Label1, "v/c : -0.9", 1},
        {"speed 18", [](auto& w) { w.Scroll(1, 18); },
         [](auto& s) {
             EXPECT_EQ(s.Beta, 0.9);
             EXPECT_DOUBLE_EQ(s.Gamma, kGammaAt09);
         },
         Caption::Label1, "v/c : 0.9", 1},
        {"slow-down -6", [](auto& w) { w.Scroll(2, -6); },
         [](auto& s) { EXPECT_NEAR(s.SloDwn, 87.7914951989026, 1e-12); }, Caption::Label2, "SloDwn : -6", 0},
        {"slow-down 6", [](auto& w) { w.Scroll(2, 6); },
         [](auto& s) { EXPECT_EQ(s.SloDwn, 11390.625); }, Caption::Label2, "SloDwn : 6", 0},
        {"arg y 270", [](auto& w) { w.Scroll(3, 270); },
         [](auto& s) {
             // The cosine of 270 degrees, taken through a rounded Pi, is a tiny number rather than
             // exactly zero, hence the tolerance.
             EXPECT_NEAR(s.YtoU, 0, 1e-15);
             EXPECT_DOUBLE_EQ(s.YtoV, -0.45);
         },
         Caption::Label3, "arg y : 270", 1},
        // After arg y 270 (the cases run in order): the tip's y axis straight down.
        {"mod y 100", [](auto& w) { w.Scroll(4, 100); },
         [](auto& s) {
             // The handler divides the scroll value by 100 and works out both projections again
             // with the angle still held: 1 * sin(270 degrees) = -1.
             EXPECT_EQ(s.ModY, 1);
             EXPECT_NEAR(s.YtoU, 0, 1e-15);
             EXPECT_EQ(s.YtoV, -1);
         },
         Caption::Label4, "mod y : 1", 1},
        {"mod y 45", [](auto& w) { w.Scroll(4, 45); },
         [](auto& s) { EXPECT_DOUBLE_EQ(s.ModY, 0.45); }, Caption::Label4, "mod y : 0.45", 1},
        {"mod y 12", [](auto& w) { w.Scroll(4, 12); },
         [](auto& s) { EXPECT_DOUBLE_EQ(s.ModY, 0.12); }, Caption::Label4, "mod y : 0.12", 1},
        {"moving system", [](auto& w) { w.ClickOption(2); },
         [](auto& s) { EXPECT_EQ(s.Standpoint, 1); }, Caption::Label1, nullptr, 1},
        {"rest system", [](auto& w) { w.ClickOption(1); },
         [](auto& s) { EXPECT_EQ(s.Standpoint, 0); }, Caption::Label1, nullptr, 1},
        {"2D", [](auto& w) { w.ClickOption(4); },
         [](auto& s) { EXPECT_EQ(s.View2D, 1); }, Caption::Label1, nullptr, 1},
        {"3D", [](auto& w) { w.ClickOption(3); },
         [](auto& s) { EXPECT_EQ(s.View2D, 0); }, Caption::Label1, nullptr, 1},
        {"Lorentz", [](auto& w) { w.ClickCheck(3); },
         [](auto& s) { EXPECT_EQ(s.ShowLorentz, 1); }, Caption::Label1, nullptr, 1},
        {"Tracing", [](auto& w) { w.ClickCheck(4); },
         [](auto& s) { EXPECT_EQ(s.Tracing, 1); }, Caption::Label1, nullptr, 1},
    };
    for (const HandlerCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Redraw is cleared before each row. Otherwise the 1 left by the previous row would hide a
        // handler that fails to set it, and the slow-down rows, which must leave it alone, would
        // fail.
        S().Redraw = 0;
        // The caption is copied before the control is worked, so that rows with a null caption can
        // show it did not change.
        const std::string captionBefore = window.CaptionText(c.label);
        c.act(window);
        c.check(S());
        EXPECT_EQ(window.CaptionText(c.label), c.caption ? c.caption : captionBefore);
        EXPECT_EQ(S().Redraw, c.redraw);
    }
}

TEST_F(ViewerTest, CheckBoxesAndTheirFlagsStartTogetherAndStayInStep) {
    // Lorentz is clicked on every pass and Tracing on every other one, so the checks meet all four
    // combinations of the two boxes.
    for (int click = 0; click < 5; ++click) {
        EXPECT_EQ(S().ShowLorentz, window.Checked(3) ? 1 : 0);
        EXPECT_EQ(S().Tracing, window.Checked(4) ? 1 : 0);
        window.ClickCheck(3);
        if (click % 2 == 0) window.ClickCheck(4);
    }
    // The loop checks before it clicks, so the result of the last pass still needs this check.
    EXPECT_EQ(S().ShowLorentz, window.Checked(3) ? 1 : 0);
    EXPECT_EQ(S().Tracing, window.Checked(4) ? 1 : 0);
}

TEST_F(ViewerTest, EndButtonAndCloseBoxEndTheProgram) {
    EXPECT_THROW(window.ClickCommand(1), host::ProgramEnded);
    EXPECT_TRUE(window.Ended());

    // The first viewer has already ended, so the close box is tried on a second one.
    StartedViewer other;
    EXPECT_THROW(other.window.Close(), host::ProgramEnded);
    EXPECT_TRUE(other.window.Ended());
}

TEST_F(ViewerTest, ResizeMapsTheDrawingAreaLeftOfThePanelWithTheOriginNearItsMiddle) {
    // 640 x 480 pixels: E = 640 * 1212 / 8388 in single precision, H = 320 * 7200 / 8388.
    const host::Raster& r = Surface();
    EXPECT_EQ(r.ScaleLeft(), -288);
    // The right edge is 288 + E, so taking 288 off gives E back. The 8388 in its formula is the
    // client width less the panel, in twips: 640 * 15 - 1212.
    const double E = r.ScaleRight() - 288;
    EXPECT_NEAR(E, 92.47496, 1e-5);
    // The cast changes nothing if E carries no more than single precision; a value worked out in
    // double would almost surely differ.
    EXPECT_EQ(E, static_cast<double>(static_cast<float>(E)));
    EXPECT_DOUBLE_EQ(r.ScaleTop(), 0.9 * (320.0 * 7200 / 8388));
    EXPECT_EQ(r.ScaleBottom(), -r.ScaleTop());

    const double drawingCentre = (640 - 1212 / 15.0) / 2;
    // The origin is only near the middle: 640 * 288 / 668.475 is about 275.7, while the drawing
    // area's centre is at 279.6, so the gap of 3.9 just fits the tolerance of 4.
    EXPECT_NEAR(r.ToPixelX(0), drawingCentre, 4);
    EXPECT_DOUBLE_EQ(r.ToPixelY(0), 240);
    // u to the right, v upward, units nearly square.
    const double perUnitX = r.ToPixelX(1) - r.ToPixelX(0);
    // Pixel rows grow downward while v grows upward, so the subtraction is turned round to give a
    // positive size. The ratio comes to about 0.971 / 0.957 = 1.014.
    const double perUnitY = r.ToPixelY(0) - r.ToPixelY(1);
    EXPECT_GT(perUnitX, 0);
    EXPECT_NEAR(perUnitY / perUnitX, 1, 0.02);
}

TEST_F(ViewerTest, ResizeHidesThePanelClearsAndAsksForANewFrame) {
    // A run comes first so that there is a visible panel and a picture to remove; without it the
    // checks after the resize could pass with nothing done.
    RunOnce();
    EXPECT_TRUE(window.PanelVisible());
    EXPECT_LT(Count(Surface().Background()), Pixels());
    window.ResizeClient(700, 500);
    EXPECT_FALSE(window.PanelVisible());
    EXPECT_EQ(Count(Surface().Background()), Pixels());
    EXPECT_EQ(S().Redraw, 1);
}

TEST_F(ViewerTest, ANormalWindowSnapsBackToItsMinimumSize) {
    window.ResizeClient(100, 100);
    EXPECT_EQ(window.OuterHeightTwips(), 5880);
    EXPECT_GE(window.OuterWidthTwips(), 1212 + 5400);
    // Widths are whole pixels of 15 twips, so the floor of 6612 is rounded up to 441 pixels, or
    // 6615 twips. The height of 5880 is exactly 392 pixels and can be compared for equality.
    EXPECT_LT(window.OuterWidthTwips(), 1212 + 5400 + 15);
    EXPECT_EQ(Surface().Width(), window.ClientWidthPixels());
}

TEST_F(ViewerTest, AShortAndSlightlyNarrowWindowIsWidenedToo) {
    // Once the height's nested resize has set the user scale, the panel is a
    // few user units wide; the width floor must still be the one in twips.
    window.ResizeClient(6000 / 15 - FakeViewerWindow::kFrameWidth, 100);
    EXPECT_EQ(window.OuterHeightTwips(), 5880);
    // The outer width asked for is 6000 twips, 612 below the floor. A floor worked out with the
    // panel's width in user units would be far too small to correct it fully.
    EXPECT_GE(window.OuterWidthTwips(), 1212 + 5400);
}

TEST_F(ViewerTest, AMaximisedWindowIsNotHeldToTheMinimumAndAMinimisedOneIsLeftAlone) {
    // The state is set before the resize, because the minimum size is enforced only on a normal
    // window.
    window.SetState(host::WindowState::Maximized);
    window.ResizeClient(300, 200);
    EXPECT_EQ(window.ClientWidthPixels(), 300);
    EXPECT_EQ(window.ClientHeightPixels(), 200);

    window.SetState(host::WindowState::Normal);
    window.ResizeClient(640, 480);
    // A finished run leaves Redraw at 0, the panel visible and a picture on the surface, so any
    // resize work done on minimising would show in the checks below.
    RunOnce();
    const double top = Surface().ScaleTop();
    const int background = Count(Surface().Background());
    window.SetState(host::WindowState::Minimized);
    EXPECT_EQ(S().Redraw, 0);
    EXPECT_TRUE(window.PanelVisible());
    EXPECT_EQ(Surface().ScaleTop(), top);
    EXPECT_EQ(Count(Surface().Background()), background);
}

TEST_F(ViewerTest, AfterAHeightSnapTheOuterResizeKeepsTheScaleReadInTheNestedOnesUnits) {
    // A window of the right width but too short: the nested resize sets the
    // user scale for the floor height; the outer one then reads the panel and
    // the client in those units. E is the same; the height comes out smaller
    // by 576 CW / (576 CW + 64 PW), and that scale is the one that stays.
    window.ResizeClient(640, 100);
    const host::Raster& snapped = Surface();

    // This viewer opens at the size the first one snapped to, so its height needs no correction
    // and its scale is set by a single, un-nested resize.
    StartedViewer fresh(640, window.ClientHeightPixels());
    const host::Raster& direct = fresh.Surface();

    EXPECT_EQ(snapped.ScaleLeft(), direct.ScaleLeft());
    EXPECT_EQ(snapped.ScaleRight(), direct.ScaleRight());
    const double CW = 640 * 15.0, PW = 1212;
    // With CW 9600 and PW 1212 the factor is 5529600 / 5607168, about 0.986. That is 1.4 percent
    // below the direct scale, far more than the tolerance, so the two scales cannot be confused.
    EXPECT_NEAR(snapped.ScaleTop() / direct.ScaleTop(), 576 * CW / (576 * CW + 64 * PW), 1e-7);
    EXPECT_EQ(snapped.ScaleBottom(), -snapped.ScaleTop());
}

}  // namespace
}  // namespace viewer_tests
