// The MORVA window on Qt (offscreen): the info text box, the mouse commands
// reaching the engine through the text box, the minimum size, the timer that
// is never re-entered, and the close that ends a running image at once.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include "carpet/qt/weaver_window.h"

namespace {

using carpet::qt::WeaverWindow;

TEST(WeaverWindow, OpensCoveredByItsReadOnlyInfoText) {
    WeaverWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), "MORVA");
    QPlainTextEdit& text = w.Text1();
    EXPECT_TRUE(text.isVisible());
    EXPECT_TRUE(text.isReadOnly());
    EXPECT_TRUE(text.isEnabled()) << "not greyed out";
    EXPECT_EQ(text.focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(text.font().bold());
    EXPECT_TRUE(QFontInfo(text.font()).fixedPitch());
    EXPECT_EQ(text.palette().color(QPalette::Base), QColor(255, 255, 192));
    EXPECT_EQ(text.palette().color(QPalette::Text), QColor(0, 0, 255));
    EXPECT_EQ(text.toPlainText().split('\n').size(), 25) << "24 lines and one naming the keys";
    EXPECT_EQ(text.toPlainText().split('\n')[1], QString(23, '-') + "MORVA" + QString(24, '-'));
    // The text box covers the whole client area.
    EXPECT_GE(text.width(), w.width());
    EXPECT_GE(text.height(), w.height());
    EXPECT_FALSE(w.Timer().Enabled());
}

TEST(WeaverWindow, MouseButtonsOverTheTextReachTheWindow) {
    WeaverWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QPoint middle = w.rect().center();
    QTest::mouseClick(&w.Text1(), Qt::LeftButton, {}, middle);
    EXPECT_EQ(w.Engine().State().Running, 0);
    EXPECT_EQ(w.Platform().BeepsRequested(), 1);
    QTest::mouseClick(&w.Text1(), Qt::MiddleButton, {}, middle);
    EXPECT_EQ(w.Engine().State().WaitMs, 5000);
    QTest::mouseClick(&w.Text1(), Qt::RightButton, {}, middle);
    EXPECT_FALSE(w.Text1().isVisible());
    EXPECT_TRUE(w.Timer().Enabled());
    QTest::mouseClick(&w.Canvas(), Qt::RightButton, {}, middle);
    EXPECT_TRUE(w.Text1().isVisible());
    EXPECT_FALSE(w.Timer().Enabled());
}

TEST(WeaverWindow, NeverStaysSmallerThanTheMinimum) {
    WeaverWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.resize(10, 10);
    QApplication::processEvents();
    EXPECT_GE(w.OuterWidthTwips(), 1680);
    EXPECT_GE(w.OuterHeightTwips(), 800);
    // The engine's half sizes follow the client area in device pixels.
    EXPECT_EQ(w.Engine().State().HalfW, w.ClientWidth() / 2 + 1);
    EXPECT_EQ(w.Engine().State().HalfH, w.ClientHeight() / 2 + 1);
}

TEST(WeaverWindow, ResizingClearsTheSurfaceAndSetsTheCentredScale) {
    WeaverWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Surface().PlotPoint(0, 0, host::ColourRgb(255, 0, 0));
    w.resize(301, 201);
    QApplication::processEvents();
    const host::Raster& r = w.Surface();
    ASSERT_EQ(r.Width(), w.ClientWidth());
    for (int y = 0; y < r.Height(); y += 7)
        for (int x = 0; x < r.Width(); x += 7) ASSERT_EQ(r.PixelAt(x, y), 0u);
    EXPECT_EQ(r.ScaleLeft(), -(r.Width() / 2));
    EXPECT_EQ(r.ScaleTop(), r.Height() / 2);
}

TEST(WeaverWindow, AnImageRunsFromATickAndPresentsWhatItPainted) {
    WeaverWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.resize(200, 120);
    QApplication::processEvents();
    w.Engine().Opts().forcedSweep = 1;
    QTest::mouseClick(&w, Qt::RightButton);
    w.Timer().Fire();
    EXPECT_EQ(w.Engine().State().CycleState, 1);
    EXPECT_EQ(w.Timer().Interval(), 1000) << "the pause after the image";
    const QImage shown = w.Canvas().grab().toImage();
    int coloured = 0;
    for (int y = 0; y < shown.height(); y += 3)
        for (int x = 0; x < shown.width(); x += 3) coloured += shown.pixelColor(x, y) != QColor(0, 0, 0);
    EXPECT_GT(coloured, 0);
}

TEST(WeaverWindow, ATickThatFallsDueDuringATickIsDropped) {
    WeaverWindow w;
    int depth = 0, maxDepth = 0, ticks = 0;
    host::qt::GuardedTimer timer(w.Platform(), [&] {
        ++ticks;
        maxDepth = std::max(maxDepth, ++depth);
        timer.Fire();  // as a pump would deliver a due tick
        QTest::qWait(5);
        --depth;
    });
    timer.SetInterval(1);
    timer.SetEnabled(true);
    QTest::qWait(30);
    timer.SetEnabled(false);
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(maxDepth, 1);
}

TEST(WeaverWindow, ClosingInTheMiddleOfAnImageEndsItAtOnce) {
    WeaverWindow w;
    bool ended = false;
    w.Platform().SetOnEnd([&] { ended = true; });
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Engine().Opts().forcedSweep = 1;
    w.Engine().Opts().forcedDirection = 1;
    QTest::mouseClick(&w, Qt::RightButton);
    // Close while the sweep pumps events: the close is posted and handled at
    // the first pump point.
    QMetaObject::invokeMethod(&w, [&] { w.close(); }, Qt::QueuedConnection);
    w.Timer().Fire();  // returns: the sweep was unwound, not continued
    EXPECT_TRUE(ended);
    EXPECT_TRUE(w.Platform().Ended());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.Timer().Running());
    // Nothing reaches the engine after the end.
    const double state = w.Engine().State().Running;
    QTest::mouseClick(&w, Qt::LeftButton);
    EXPECT_EQ(w.Engine().State().Running, state);
}

TEST(HostPlatform, ABurstOfBeepsIsCoalesced) {
    WeaverWindow w;
    for (int i = 0; i < 5000; ++i) w.Beep();
    EXPECT_EQ(w.Platform().BeepsRequested(), 5000);
    EXPECT_LE(w.Platform().BeepsSounded(), 2);
}

}  // namespace
