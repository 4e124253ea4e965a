// Full screen in both windows (F11, Esc), the pointer hidden over weaver in
// full screen, and opening sizes that fit the screen.

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include "carpet/qt/weaver_window.h"
#include "held_key.h"
#include "host/qt/window_size.h"
#include "viewer/qt/design.h"
#include "viewer/qt/form2.h"

namespace {

using carpet::qt::WeaverWindow;
using viewer::qt::Form2;

// About twelve days in milliseconds, still within int. Given to Zembrano's timer before the window
// is shown, it keeps ticks from changing the state while a test looks at it.
constexpr int kNeverMs = 1 << 30;

TEST(FitClientSize, KeepsTheDesignedSizeWhenItFitsAndTheFloorOverEverything) {
    struct Case {
        const char* what;
        // The floor is an outer size that includes the frame, whereas designed and expected are
        // client sizes without it.
        QSize designed, floor;
        QRect area;
        QMargins frame;
        QSize expected;
    };
    // The frame takes 8 pixels of width and 34 of height. An area of 1920 x 1040 thus leaves at
    // most 1912 x 1006 for the client, and the floor 441 x 392 becomes 433 x 358, which holds even
    // where the area is smaller. A floor below the frame would turn negative, 4 - 8, and ends at
    // 0. The area's position plays no part, only its size.
    const QMargins frame(4, 30, 4, 4);
    const Case cases[] = {
        {"fits as designed", {760, 560}, {441, 392}, {0, 0, 1920, 1040}, frame, {760, 560}},
        {"exactly fits", {760, 560}, {441, 392}, {0, 0, 768, 594}, frame, {760, 560}},
        {"too wide", {2048, 640}, {112, 54}, {0, 0, 1920, 1040}, frame, {1912, 640}},
        {"too tall", {760, 1120}, {441, 392}, {100, 50, 960, 540}, frame, {760, 506}},
        {"too large both ways", {2048, 1280}, {112, 54}, {0, 0, 960, 540}, frame, {952, 506}},
        {"no frame", {2048, 1280}, {112, 54}, {0, 0, 960, 540}, {}, {960, 540}},
        {"floor wins over a tiny area", {760, 560}, {441, 392}, {0, 0, 300, 200}, frame, {433, 358}},
        {"floor below the frame", {760, 560}, {4, 4}, {0, 0, 6, 6}, frame, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(host::qt::FitClientSize(c.designed, c.floor, c.area, c.frame), c.expected);
    }
}

// After it is shown, the whole window lies in the area, and at most a
// typical frame's room is left over in a direction where it had to shrink.
void ExpectFits(const QWidget& window, const QRect& area, QSize designed) {
    // frameGeometry includes the title bar and borders, which must be on the screen too; geometry
    // would leave them out.
    const QRect outer = window.frameGeometry();
    EXPECT_TRUE(area.contains(outer)) << "window " << outer.x() << "," << outer.y() << " " << outer.width() << "x"
                                      << outer.height() << " outside the area";
    constexpr int kTypicalFrameRoom = 40;
    // Each direction is judged alone: a window narrower than designed must reach within 40 pixels
    // of the right edge, so shrinking too far fails as well, while a direction that did not shrink
    // must have exactly the designed size.
    if (window.width() < designed.width()) {
        EXPECT_GE(outer.right(), area.right() - kTypicalFrameRoom);
    } else {
        EXPECT_EQ(window.width(), designed.width());
    }
    if (window.height() < designed.height()) {
        EXPECT_GE(outer.bottom(), area.bottom() - kTypicalFrameRoom);
    } else {
        EXPECT_EQ(window.height(), designed.height());
    }
}

// The offscreen screen (800 x 800) is narrower than weaver's designed 1024 x 640.
TEST(FitTheScreen, WeaverOpensNoWiderThanTheScreen) {
    WeaverWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QRect area = host::qt::AvailableArea(w);
    // On a wider screen the window would open as designed and the test would prove nothing, so it
    // stops here instead of passing.
    ASSERT_LT(area.width(), 1024) << "the test needs a screen narrower than the designed window";
    ExpectFits(w, area, {1024, 640});
    EXPECT_LT(w.width(), 1024);
    // The engine's half sizes come from the size it opened at.
    EXPECT_EQ(w.Engine().State().HalfW, w.ClientWidth() / 2 + 1);
}

// Zembrano keeps its place (a fifth of the screen from the left, a tenth from
// the top) and fits between it and the screen's edges.
TEST(FitTheScreen, ZembranoFitsBetweenItsPlaceAndTheScreensEdges) {
    Form2 form;
    // A twip is 1/1440 inch, so at 96 dots per inch 15 twips make a pixel and the designed size is
    // 760 x 560.
    const QSize designed(viewer::qt::TwipsToPixels(form, 11400), viewer::qt::TwipsToPixels(form, 8400));
    form.Timer1().SetInterval(kNeverMs);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QRect screen = form.screen()->geometry();
    // On the 800 x 800 screen this is (160, 80). The designed width would end at 920, past the
    // edge, which is what the next assertion makes sure of.
    EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(screen.width() / 5, screen.height() / 10));
    const QRect available = host::qt::AvailableArea(form);
    ASSERT_GT(form.frameGeometry().topLeft().x() + designed.width(), available.right())
        << "the test needs a screen narrower than the designed window beside its place";
    // The room to fit into starts at the window's own corner, not the screen's: a window that
    // shrank only to the screen's width would still stick out on the right.
    ExpectFits(form, QRect(form.frameGeometry().topLeft(), available.bottomRight()), designed);
    // Shrinking stops at a minimum, checked here in twips: the panel's width plus 5400 across, and
    // 5880 down.
    EXPECT_GE(form.OuterWidthTwips(), form.PanelWidthTwips() + 5400);
    EXPECT_GE(form.OuterHeightTwips(), 5880);
}

TEST(FullScreen, F11TogglesWeaverAndEscLeavesAndEachChangeIsAResize) {
    WeaverWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QSize normal = w.size();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isFullScreen()) << "Esc outside full screen does nothing";

    for (int key : {Qt::Key_F11, Qt::Key_Escape}) {
        const bool enters = key == Qt::Key_F11;
        SCOPED_TRACE(enters ? "F11 enters" : "Esc leaves");
        // Spoils the state before each key: a red point at the origin and CycleState at 0. The
        // checks below then cannot pass on values left from the previous round.
        w.Surface().PlotPoint(0, 0, host::ColourRgb(255, 0, 0));
        w.Engine().State().CycleState = 0;
        QTest::keyClick(&w, static_cast<Qt::Key>(key));
        // The full screen flag and the new size may arrive at different times, so both are
        // awaited. The size comparison flips with the direction: entering needs a size other than
        // normal, leaving needs normal again.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.isFullScreen() == enters && (w.size() == normal) != enters; }));
        QApplication::processEvents();
        // The resize rules: the new centred scale, a cleared surface, the
        // running image stopped.
        EXPECT_EQ(w.Engine().State().CycleState, 1);
        EXPECT_EQ(w.Engine().State().HalfW, w.ClientWidth() / 2 + 1);
        EXPECT_EQ(w.Engine().State().HalfH, w.ClientHeight() / 2 + 1);
        EXPECT_EQ(w.Surface().PixelAt(w.Surface().Width() / 2, w.Surface().Height() / 2), 0u);
        EXPECT_EQ(w.Text1().width() >= w.width(), true);
    }
    // Esc did the leaving in the loop; here a second F11 has to do it and bring back the same
    // size.
    QTest::keyClick(&w, Qt::Key_F11);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isFullScreen(); }));
    QTest::keyClick(&w, Qt::Key_F11);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isFullScreen() && w.size() == normal; }));
}

TEST(FullScreen, WeaverHidesThePointerOnlyWhileItRestsInFullScreen) {
    WeaverWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    host::qt::IdlePointer& pointer = w.Pointer();
    QTest::mouseMove(&w.Canvas(), {20, 20});
    EXPECT_FALSE(pointer.Idle().isActive()) << "no hiding in the normal window";

    QTest::keyClick(&w, Qt::Key_F11);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isFullScreen(); }));
    // Entering full screen starts the wait without any movement of the mouse, but the pointer
    // stays visible until the time is up.
    ASSERT_TRUE(pointer.Idle().isActive());
    EXPECT_EQ(pointer.Idle().interval(), 2000);
    EXPECT_FALSE(pointer.Hidden());

    // Two seconds of rest.
    QMetaObject::invokeMethod(&pointer.Idle(), "timeout");
    EXPECT_TRUE(pointer.Hidden());
    EXPECT_EQ(w.cursor().shape(), Qt::BlankCursor);

    // A movement over the canvas (under the info text) shows it and starts
    // the wait again.
    QTest::mouseMove(&w.Canvas(), {40, 30});
    EXPECT_FALSE(pointer.Hidden());
    EXPECT_NE(w.cursor().shape(), Qt::BlankCursor);
    EXPECT_TRUE(pointer.Idle().isActive());

    // Invoking the timer's timeout signal by name runs what is connected to it at once, so no test
    // time goes into waiting. The pointer has to be hidden again here, or leaving full screen
    // would have nothing to show.
    QMetaObject::invokeMethod(&pointer.Idle(), "timeout");
    ASSERT_TRUE(pointer.Hidden());
    QTest::keyClick(&w, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isFullScreen(); }));
    EXPECT_FALSE(pointer.Hidden()) << "leaving full screen shows the pointer";
    EXPECT_FALSE(pointer.Idle().isActive());
}

TEST(FullScreen, F11AndEscReachZembranoAlsoFromAFocusedControl) {
    Form2 form;
    form.Timer1().SetInterval(kNeverMs);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QSize normal = form.size();
    auto* bar = form.findChild<QScrollBar*>("HScroll1");
    ASSERT_NE(bar, nullptr);
    // The key goes to the scroll bar, so it reaches the form only if the bar lets it through or
    // the form catches it first. The value is remembered to prove that the bar did not act on it.
    bar->setFocus();
    const int value = bar->value();

    for (int key : {Qt::Key_F11, Qt::Key_Escape}) {
        const bool enters = key == Qt::Key_F11;
        SCOPED_TRACE(enters ? "F11 enters" : "Esc leaves");
        // Cleared in each round, so a 1 afterwards can only come from this round's change.
        form.Engine().State().Redraw = 0;
        QTest::keyClick(bar, static_cast<Qt::Key>(key));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.isFullScreen() == enters && (form.size() == normal) != enters; }));
        QApplication::processEvents();
        EXPECT_EQ(form.Engine().State().Redraw, 1) << "a resize raises Redraw";
        // The rescale at the new size: the left edge at -288, one unit nearly
        // as long across as down.
        const host::Raster& r = form.Surface();
        EXPECT_EQ(r.Width(), form.Canvas().DeviceWidth());
        // The surface is measured in device pixels: on a display with a ratio of 2, a form 800
        // wide needs 1600.
        EXPECT_EQ(r.Width(), qRound(form.width() * form.devicePixelRatioF()));
        EXPECT_EQ(r.ScaleLeft(), -288);
        // Units per pixel in each direction. The vertical difference is taken as top minus bottom
        // because y grows upward. Equal values keep circles round, and the check allows them to
        // differ by 2 per cent.
        const double across = (r.ScaleRight() - r.ScaleLeft()) / r.Width();
        const double down = (r.ScaleTop() - r.ScaleBottom()) / r.Height();
        EXPECT_NEAR(across / down, 1.0, 0.02);
    }
    EXPECT_EQ(bar->value(), value) << "the keys never move the bar";
}

// Held, F11 changes the window once; repeats would flicker between the two.
TEST(FullScreen, HeldF11ChangesEitherWindowOnce) {
    WeaverWindow weaver;
    Form2 zembrano;
    zembrano.Timer1().SetInterval(kNeverMs);
    // Both are cast to QWidget* because a braced list in a range-based for needs elements of one
    // type.
    for (QWidget* window : {static_cast<QWidget*>(&weaver), static_cast<QWidget*>(&zembrano)}) {
        SCOPED_TRACE(window == &weaver ? "weaver" : "Zembrano");
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // The second hold is a new press of the same key, so it has to change the window back,
        // again just once.
        for (const bool full : {true, false}) {
            std::vector<bool> states;
            testing_qt::HoldKey(*window, Qt::Key_F11, 5, Qt::NoModifier,
                                [&] { states.push_back(window->isFullScreen()); });
            // Six readings are expected, one for the press and five for the repeats, all with the
            // new state. If repeats toggled too, the values would alternate, so looking only at
            // the final state could miss it.
            EXPECT_EQ(states, std::vector<bool>(6, full));
            ASSERT_TRUE(QTest::qWaitFor([&] { return window->isFullScreen() == full; }));
        }
        window->hide();
    }
}

}  // namespace
