// The MORVA window on Qt (offscreen): the info text box, the mouse commands
// reaching the engine through the text box, the minimum size, the timer that
// is never re-entered, and the close that ends a running image at once.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>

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

// The keys do what the buttons do, through the same commands: P the left
// button's, W the middle's, Enter and Space the right's.
TEST(WeaverWindow, KeysPressTheButtonsTheyName) {
    WeaverWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::keyClick(&w, Qt::Key_P);
    EXPECT_EQ(w.Engine().State().Running, 0);
    EXPECT_EQ(w.Platform().BeepsRequested(), 1);
    QTest::keyClick(&w, Qt::Key_W);
    EXPECT_EQ(w.Engine().State().WaitMs, 5000);
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_FALSE(w.Text1().isVisible());
    EXPECT_TRUE(w.Timer().Enabled());
    QTest::keyClick(&w, Qt::Key_Space);
    EXPECT_TRUE(w.Text1().isVisible());
    EXPECT_FALSE(w.Timer().Enabled());
    QTest::keyClick(&w, Qt::Key_Enter);  // the keypad's
    EXPECT_FALSE(w.Text1().isVisible());
    // Modified, they are left to others.
    QTest::keyClick(&w, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(w.Text1().isVisible());
}

// The window's client area in device pixels, from its own geometry.
QSize DevicePixels(const QWidget& w) {
    const qreal dpr = w.devicePixelRatioF();
    return {static_cast<int>(std::lround(w.width() * dpr)), static_cast<int>(std::lround(w.height() * dpr))};
}

TEST(WeaverWindow, NeverStaysSmallerThanTheMinimum) {
    WeaverWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.resize(10, 10);
    QApplication::processEvents();
    EXPECT_GE(w.OuterWidthTwips(), 1680);
    EXPECT_GE(w.OuterHeightTwips(), 800);
    // The drawing surface and the half sizes follow the window as it is now.
    const QSize device = DevicePixels(w);
    EXPECT_EQ(w.Surface().Width(), device.width());
    EXPECT_EQ(w.Surface().Height(), device.height());
    EXPECT_EQ(w.Engine().State().HalfW, device.width() / 2 + 1);
    EXPECT_EQ(w.Engine().State().HalfH, device.height() / 2 + 1);
}

TEST(WeaverWindow, TheSurfaceFollowsEveryResizeInDevicePixelsClearedAndCentred) {
    WeaverWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    struct Size {
        int width, height;  // asked for, in device-independent pixels
        int halfW, halfH;   // at one device pixel per pixel
    };
    for (const Size size : {Size{301, 201, 151, 101}, Size{640, 480, 321, 241}, Size{257, 300, 129, 151}}) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        w.Surface().PlotPoint(0, 0, host::ColourRgb(255, 0, 0));
        w.resize(size.width, size.height);
        QApplication::processEvents();
        ASSERT_EQ(w.size(), QSize(size.width, size.height));
        EXPECT_EQ(w.Canvas().geometry(), w.rect()) << "the canvas covers the client area";
        const QSize device = DevicePixels(w);
        const host::Raster& r = w.Surface();
        EXPECT_EQ(r.Width(), device.width());
        EXPECT_EQ(r.Height(), device.height());
        EXPECT_EQ(w.Engine().State().HalfW, device.width() / 2 + 1);
        EXPECT_EQ(w.Engine().State().HalfH, device.height() / 2 + 1);
        if (w.devicePixelRatioF() == 1) {
            EXPECT_EQ(w.Engine().State().HalfW, size.halfW);
            EXPECT_EQ(w.Engine().State().HalfH, size.halfH);
        }
        for (int y = 0; y < r.Height(); y += 7)
            for (int x = 0; x < r.Width(); x += 7) ASSERT_EQ(r.PixelAt(x, y), 0u);
        EXPECT_EQ(r.ScaleLeft(), -(device.width() / 2));
        EXPECT_EQ(r.ScaleTop(), device.height() / 2);
        // What the screen shows is the surface, pixel for pixel.
        EXPECT_EQ(w.Canvas().grab().toImage().size() * w.devicePixelRatioF(), device);
    }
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

// The guarded timer on its own. Nothing waits a fixed time: each wait ends on
// an event (a tick, a probe timer's timeout), with a long timeout only as a
// safety net.
TEST(GuardedTimer, ATickThatFallsDueDuringATickIsDropped) {
    host::qt::Canvas canvas;
    host::qt::Platform platform(canvas);
    int depth = 0, maxDepth = 0, ticks = 0;
    bool probed = false;
    host::qt::GuardedTimer* self = nullptr;
    host::qt::GuardedTimer timer(platform, [&] {
        ++ticks;
        maxDepth = std::max(maxDepth, ++depth);
        if (depth == 1 && ticks == 1) {
            // A tick delivered by a pump inside the handler.
            self->Fire();
            // The handler sets the interval, as Timer1_Timer does, which
            // starts the timer anew; then its loop pumps events until a
            // probe that falls due later than the next tick has fired, so
            // that next tick has been due and delivered inside this handler.
            self->SetInterval(1);
            QTimer probe;
            probe.setTimerType(Qt::PreciseTimer);
            probe.setSingleShot(true);
            QObject::connect(&probe, &QTimer::timeout, [&] { probed = true; });
            probe.start(5);
            EXPECT_TRUE(QTest::qWaitFor([&] { return probed; }, 60000));
        }
        --depth;
    });
    self = &timer;
    timer.SetInterval(1);
    timer.SetEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 60000)) << "the timer ticks again after the handler";
    timer.SetEnabled(false);
    EXPECT_TRUE(probed);
    EXPECT_EQ(maxDepth, 1) << "no tick ran inside another";
}

TEST(GuardedTimer, ATickRunsNothingWhileDisabledOrAfterTheEnd) {
    host::qt::Canvas canvas;
    host::qt::Platform platform(canvas);
    platform.SetOnEnd([] {});
    int ticks = 0;
    host::qt::GuardedTimer timer(platform, [&] { ++ticks; });
    timer.Fire();
    EXPECT_EQ(ticks, 0) << "disabled";
    timer.SetEnabled(true);
    timer.Fire();
    EXPECT_EQ(ticks, 1);
    platform.EndProgram();
    timer.Fire();
    EXPECT_EQ(ticks, 1) << "ended";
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

// Counts the paint events a widget receives while a condition holds.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(std::function<bool()> when) : when_(std::move(when)) {}
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint && when_();
        return false;
    }

private:
    std::function<bool()> when_;
};

// A window whose right click has started images, answering at every row of
// an attempt's cells instead of once a frame, so that posted events come in
// while the cells are computed.
struct AnsweringWindow {
    explicit AnsweringWindow(int width, int height) {
        w.Platform().SetOnEnd([this] { ended = true; });
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.resize(width, height);
        QApplication::processEvents();
        w.Engine().Opts().forcedSweep = 1;
        QTest::mouseClick(&w, Qt::RightButton);
        w.Platform().SetAnswerInterval(0);
    }
    // True while the first attempt of an image computes its cells.
    bool InAttempt() {
        const carpet::CarpetState& s = w.Engine().State();
        return w.Timer().Running() && s.CycleState == 0 && s.X < s.HalfW;
    }
    WeaverWindow w;
    bool ended = false;
};

TEST(WeaverWindow, AnAttemptsCellsRepaintAndHearACloseButHoldEveryOtherEvent) {
    AnsweringWindow a(400, 300);
    PaintCounter counter([&] { return a.InAttempt(); });
    a.w.Canvas().installEventFilter(&counter);
    bool inAttempt = false;
    double runningMeanwhile = -1;
    QString titleMeanwhile;
    QMetaObject::invokeMethod(&a.w, [&] {
        inAttempt = a.InAttempt();
        // Both held until the next pump.
        QTest::mouseClick(&a.w, Qt::LeftButton);
        QTest::keyClick(&a.w, Qt::Key_C, Qt::ControlModifier);
        a.w.Canvas().update();
    }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(&a.w, [&] {
        runningMeanwhile = a.w.Engine().State().Running;
        titleMeanwhile = a.w.windowTitle();
    }, Qt::QueuedConnection);
    a.w.Timer().Fire();
    EXPECT_TRUE(inAttempt);
    EXPECT_EQ(runningMeanwhile, 1) << "the click waits for the pump";
    EXPECT_FALSE(titleMeanwhile.contains("copied")) << "so does the key";
    EXPECT_TRUE(a.w.windowTitle().contains("copied"));
    EXPECT_GE(counter.paints, 1) << "the window repaints while the cells are computed";
    EXPECT_EQ(a.w.Engine().State().Running, 0) << "the click ran at the pump";
    EXPECT_EQ(a.w.Engine().State().CycleState, 1) << "the image went on to its end";
    EXPECT_FALSE(a.ended);
}

TEST(WeaverWindow, ACloseDuringAnAttemptsCellsEndsTheProgramThere) {
    // The smaller attempt is computed on one core, the larger on two.
    for (const QSize size : {QSize(400, 300), QSize(1000, 700)}) {
        AnsweringWindow a(size.width(), size.height());
        bool inAttempt = false;
        QMetaObject::invokeMethod(&a.w, [&] {
            inAttempt = a.InAttempt();
            a.w.close();
        }, Qt::QueuedConnection);
        a.w.Timer().Fire();  // returns: the attempt was unwound, not finished
        EXPECT_TRUE(inAttempt);
        EXPECT_TRUE(a.ended);
        EXPECT_FALSE(a.w.isVisible());
        // Only the first X was computed: its cells went to its own column or,
        // flipped, to the last one.
        const carpet::Grid& grid = a.w.Engine().State().grid;
        int columnsWithCells = 0;
        for (int x = 0; x < grid.Columns(); ++x) {
            bool any = false;
            for (int y = 0; y < grid.Rows(); ++y) any = any || grid.Cell(x, y) != 0;
            columnsWithCells += any;
        }
        EXPECT_LE(columnsWithCells, 2) << size.width();
    }
}

TEST(HostPlatform, ABurstOfBeepsIsCoalesced) {
    WeaverWindow w;
    for (int i = 0; i < 5000; ++i) w.Beep();
    EXPECT_EQ(w.Platform().BeepsRequested(), 5000);
    EXPECT_LE(w.Platform().BeepsSounded(), 2);
}

}  // namespace
