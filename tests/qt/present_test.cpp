// How pictures reach the screen: painted regions gathered across pumps and
// handed to Qt once per display frame, and whole when a tick ends; the pace of the pump on an injected clock; input inside a
// paced sweep still acting at the pump it arrives in.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "carpet/qt/weaver_window.h"
#include "manual_clock.h"

namespace {

using carpet::qt::WeaverWindow;
using host::Pace;
using testing_qt::ManualClock;

constexpr host::Colour kRed = host::ColourRgb(255, 0, 0);

// A shown window of known size whose pump runs on a clock of the test's own.
class Presenting : public ::testing::Test {
protected:
    void SetUp() override {
        w.Platform().SetClock(&clock);
        w.Platform().SetOnEnd([this] { ended = true; });
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.resize(320, 200);
        QApplication::processEvents();
        w.Engine().Opts().forcedSweep = 1;
        w.Engine().Opts().forcedDirection = 1;
        w.Canvas().Present();  // start from nothing painted
        QApplication::processEvents();
    }

    host::qt::Platform& P() { return w.Platform(); }
    // The pump's own presents, counted where it makes them: the canvas counts
    // only presents that had something to hand over, so a pump that presented
    // with nothing painted would not show in its count.
    void CountPumpPresents() {
        P().SetBeforePresent([this] { ++pumpPresents; });
    }
    // Pumps as the engine does, swallowing nothing: the window must not end.
    void Pump() { P().PumpEvents(); }

    // Right button: hides the info text and enables the timer for an image.
    void StartImages() { QTest::mouseClick(&w, Qt::RightButton); }

    ManualClock clock;
    WeaverWindow w;
    bool ended = false;
    long long pumpPresents = 0;
};

TEST_F(Presenting, ARegionPaintedOverSeveralPumpsIsPresentedOnceAFrameHasBegun) {
    P().SetPaced(false);
    host::Raster& r = w.Surface();
    const double frame = P().PresentInterval();
    ASSERT_GE(frame, P().FrameInterval());
    ASSERT_LE(frame, 0.1);

    clock.Advance(frame);
    r.PlotPoint(-100, 50, kRed);
    Pump();  // a frame is due: presented at once
    const long long first = w.Canvas().Presents();
    EXPECT_TRUE(w.Canvas().LastPresented().contains(QPoint(60, 50)));

    // Within the same frame: painted and pumped five times, nothing presented.
    for (int i = 0; i < 5; ++i) {
        r.PlotPoint(static_cast<float>(60 * i - 150), 0, kRed);  // in blocks of their own
        clock.Advance(frame / 10);
        Pump();
    }
    EXPECT_EQ(w.Canvas().Presents(), first);

    // The next frame: one present holding all five points, and only them.
    clock.Advance(frame * 0.6);
    Pump();
    EXPECT_EQ(w.Canvas().Presents(), first + 1);
    const QRegion shown = w.Canvas().LastPresented();
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(shown.contains(QPoint(10 + 60 * i, 100))) << i;
    EXPECT_EQ(shown.rectCount(), 5);
    EXPECT_EQ(shown.boundingRect().height(), 1);

    // Nothing painted: a frame passes without a present.
    CountPumpPresents();
    clock.Advance(2 * frame);
    Pump();
    EXPECT_EQ(w.Canvas().Presents(), first + 1);
    EXPECT_EQ(pumpPresents, 0);
}

// No frame interval (a test's or a benchmark's choice): every pump that follows
// painting presents, rather than the frame grid breaking down.
TEST_F(Presenting, WithoutAFrameIntervalEveryPumpAfterPaintingPresents) {
    P().SetPaced(false);
    P().SetMinPresentGap(0);
    for (const double interval : {0.0, -1.0, std::nan("")}) {
        SCOPED_TRACE(interval);
        P().SetFrameInterval(interval);
        EXPECT_GT(P().FrameInterval(), 0.0);
        for (int i = 0; i < 3; ++i) {
            const long long before = w.Canvas().Presents();
            w.Surface().PlotPoint(static_cast<float>(10 * i), 0, kRed);
            clock.Advance(1e-6);
            Pump();
            EXPECT_EQ(w.Canvas().Presents(), before + 1) << i;
        }
    }
}

// While work is pending, every display frame shows it once, at the common
// refresh rates: unpaced with three pumps a frame, and paced, where the pump's
// one wake a frame both lets the work through and presents. Pumps that paint
// nothing present nothing.
TEST_F(Presenting, WhileWorkIsPendingEachDisplayFrameHasOnePresent) {
    for (const double rate : {60.0, 120.0, 144.0, 75.0}) {
        SCOPED_TRACE(rate);
        const double frame = 1.0 / rate;
        P().SetFrameInterval(frame);
        EXPECT_NEAR(P().PresentInterval(), frame, 1e-15);
        host::Raster& r = w.Surface();

        // Unpaced: a point painted at every pump, pumps at a third of a frame.
        P().SetPaced(false);
        clock.Advance(1.0 + frame / 6);  // away from the frames' edges
        r.PlotPoint(0, 0, kRed);
        Pump();  // presented at once: the grid of frames starts here
        long long before = w.Canvas().Presents();
        const int frames = static_cast<int>(std::lround(rate));
        for (int i = 0; i < 3 * frames; ++i) {
            r.PlotPoint(static_cast<float>(i % 300 - 150), 0, kRed);
            clock.Advance(frame / 3);
            Pump();
        }
        EXPECT_EQ(w.Canvas().Presents() - before, frames) << "unpaced";

        // Nothing painted for a second: no present.
        w.Canvas().Present();
        before = w.Canvas().Presents();
        CountPumpPresents();
        pumpPresents = 0;
        for (int i = 0; i < 3 * frames; ++i) {
            clock.Advance(frame / 3);
            Pump();
        }
        EXPECT_EQ(w.Canvas().Presents(), before) << "nothing painted";
        EXPECT_EQ(pumpPresents, 0) << "the pump presented with nothing painted";
        P().SetBeforePresent({});

        // Paced: pumps of 3,000 pixels (about a millisecond of the ideal host
        // each) on the clock that moves only when the pump waits.
        P().SetPaced(true);
        clock.Advance(1.0);  // the pace forgets the idle time
        r.PlotPoint(0, 0, kRed);
        Pump();  // presented at once: the grid of frames starts here
        before = w.Canvas().Presents();
        const long long waitsBefore = P().Waits();
        const double start = clock.Now();
        while (clock.Now() - start < 1.0) {
            for (int k = 0; k < 3000; ++k) r.PlotPoint(static_cast<float>(k % 300 - 150), static_cast<float>(k / 300 - 5), kRed);
            Pump();
        }
        const double shown = (clock.Now() - start) * rate;
        const long long presents = w.Canvas().Presents() - before;
        EXPECT_GE(presents, shown - 1) << "paced";
        EXPECT_LE(presents, shown + 1) << "paced";
        EXPECT_GE(P().Waits() - waitsBefore, shown - 1) << "paced: a wake a frame";
        EXPECT_LE(P().Waits() - waitsBefore, shown + 1) << "paced: a wake a frame";
    }
    // The benchmark's older spacing: the fewest whole frames that span the gap.
    P().SetFrameInterval(1.0 / 60);
    P().SetMinPresentGap(0.05);
    EXPECT_NEAR(P().PresentInterval(), 3.0 / 60, 1e-12);
}

// A whole sweep on a clock that never moves: one present at its first pump,
// none during it, and the whole rest when the tick ends, so the screen shows
// exactly the finished picture.
TEST_F(Presenting, AFinishedSweepIsPresentedWholeWhenItsTickEnds) {
    P().SetPaced(false);
    clock.Advance(1.0);
    StartImages();
    const long long before = w.Canvas().Presents();
    w.Timer().Fire();
    EXPECT_EQ(w.Engine().State().CycleState, 1) << "the image ran to its end";
    EXPECT_GT(P().Pumps(), 100);
    EXPECT_EQ(w.Canvas().Presents(), before + 2) << "the first pump's frame, then the rest when the tick ended";
    EXPECT_FALSE(w.Surface().HasPainted());

    QApplication::processEvents();  // Qt paints what it was handed
    const QImage screen = w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const host::Raster& r = w.Surface();
    ASSERT_EQ(screen.width(), r.Width());
    ASSERT_EQ(screen.height(), r.Height());
    long long differing = 0;
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x)
            differing += (screen.pixel(x, y) & 0xFFFFFF) != (r.Pixels()[static_cast<std::size_t>(y) * r.Width() + x] & 0xFFFFFF);
    EXPECT_EQ(differing, 0);
}

TEST_F(Presenting, NPumpPointsTakeNOverTheRateOnTheInjectedClock) {
    struct Case {
        const char* name;
        int pixelsPerPump;
    };
    for (const Case c : {Case{"empty pumps", 0}, Case{"pumps of 3,000 pixels", 3000}}) {
        clock.waits.clear();
        const double start = clock.Now();
        const long long waitsBefore = P().Waits();
        constexpr int kPumps = 400;
        host::Raster& r = w.Surface();
        for (int i = 0; i < kPumps; ++i) {
            for (int k = 0; k < c.pixelsPerPump; ++k) r.PlotPoint(static_cast<float>(k % 300 - 150), 0, kRed);
            Pump();
        }
        const double expected = kPumps * (Pace::kSecondsPerPump + c.pixelsPerPump * Pace::kSecondsPerPixel);
        // The last pumps (and those before the first case) may leave up to a
        // frame unwaited: a pump waits only once the pace reaches into a later frame.
        const double frame = P().PresentInterval();
        EXPECT_NEAR(clock.Now() - start, expected, frame + 1e-9) << c.name;
        EXPECT_FALSE(clock.waits.empty()) << c.name << ": ahead of the pace, the pump waited";
        for (double wait : clock.waits) EXPECT_GT(wait, 0.0) << c.name;
        // One wait for each frame the pace crosses: its work, and up to a frame
        // carried from the case before.
        EXPECT_LE(P().Waits() - waitsBefore, static_cast<long long>(expected / frame) + 2) << c.name << ": at most one wait a frame";
    }
}

TEST_F(Presenting, BehindThePaceThePumpDoesNotWaitNorMakeUpLater) {
    clock.waits.clear();
    // A slow machine: every pump comes 5 ms after the last, far more than its work.
    for (int i = 0; i < 50; ++i) {
        clock.Advance(5e-3);
        Pump();
    }
    EXPECT_TRUE(clock.waits.empty());
    // Then fast again: the pace makes up at most kMaxLag of the time lost,
    // then goes on at its rate.
    const double start = clock.Now();
    for (int i = 0; i < 400; ++i) Pump();
    const double ideal = 400 * Pace::kSecondsPerPump;
    EXPECT_GE(clock.Now() - start, ideal - Pace::kMaxLag - P().PresentInterval());
    EXPECT_LE(clock.Now() - start, ideal);
}

TEST_F(Presenting, WhileAheadThePumpWaitsOnceInTheEventLoopAndPresentsWhenTheWaitEnds) {
    // A pump with much work is ahead by about kMaxSecondsPerPump: it waits,
    // running events, until the ideal host would be done, and the painted
    // pixels are shown then.
    host::Raster& r = w.Surface();
    clock.Advance(1.0);
    r.PlotPoint(0, 0, kRed);
    Pump();  // presented: the next frame is a frame interval away
    int ranDuringWait = 0;
    clock.onWait = [&] {
        if (ranDuringWait == 0) QTimer::singleShot(0, [&] { ++ranDuringWait; });
    };
    for (int k = 0; k < 200000; ++k) r.PlotPoint(static_cast<float>(k % 300 - 150), static_cast<float>(k / 300 % 200 - 100), kRed);
    const long long before = w.Canvas().Presents();
    const long long waitsBefore = P().Waits();
    clock.waits.clear();
    const double start = clock.Now();
    Pump();
    clock.onWait = nullptr;
    // Capped: one pump's work cannot be shown bit by bit (the pump before
    // left its own small share).
    EXPECT_NEAR(clock.Now() - start, Pace::kMaxSecondsPerPump, 1e-3);
    EXPECT_GE(ranDuringWait, 1) << "an event posted during the wait ran inside this pump";
    EXPECT_EQ(P().Waits(), waitsBefore + 1);
    ASSERT_EQ(clock.waits.size(), 1u) << "one sleep, not one per frame";
    EXPECT_EQ(w.Canvas().Presents(), before + 1) << "shown when the wait ended";
    EXPECT_FALSE(r.HasPainted());
    EXPECT_TRUE(w.Canvas().LastPresented().contains(QPoint(10, 10)));
}

// Input arriving while a paced sweep waits acts at that same pump: the right
// button and a resize stop the sweep there (one more pump follows, after the
// sweep), a close ends it at once.
TEST_F(Presenting, ClickResizeAndCloseInsideAPacedSweepActAtThatPump) {
    enum class Act { RightClick, Resize, Close };
    struct Case {
        const char* name;
        Act act;
        long long pumpsAfter;
    };
    for (const Case c : {Case{"right click", Act::RightClick, 1}, Case{"resize", Act::Resize, 1},
                         Case{"close", Act::Close, 0}}) {
        ManualClock own;
        WeaverWindow win;
        bool winEnded = false;
        win.Platform().SetClock(&own);
        win.Platform().SetOnEnd([&] { winEnded = true; });
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
        win.resize(800, 600);
        QApplication::processEvents();
        win.Engine().Opts().forcedSweep = 1;
        win.Engine().Opts().forcedDirection = 1;
        QTest::mouseClick(&win, Qt::RightButton);
        long long actedAt = -1;
        int waits = 0;
        own.onWait = [&] {
            if (++waits != 2) return;
            actedAt = win.Platform().Pumps();
            switch (c.act) {
                case Act::RightClick:
                    QTimer::singleShot(0, &win, [&] { QTest::mouseClick(&win, Qt::RightButton); });
                    break;
                case Act::Resize: QTimer::singleShot(0, &win, [&] { win.resize(500, 300); }); break;
                case Act::Close: QTimer::singleShot(0, &win, [&] { win.close(); }); break;
            }
        };
        win.Timer().Fire();
        own.onWait = nullptr;
        ASSERT_GT(actedAt, 0) << c.name << ": the sweep was paced";
        EXPECT_LT(actedAt, 300) << c.name << ": in the middle of the sweep";
        EXPECT_EQ(win.Platform().Pumps(), actedAt + c.pumpsAfter) << c.name;
        EXPECT_EQ(winEnded, c.act == Act::Close) << c.name;
        if (c.act == Act::Resize) {
            const host::Raster& r = win.Surface();
            long long lit = 0;
            for (int y = 0; y < r.Height(); ++y)
                for (int x = 0; x < r.Width(); ++x) lit += r.PixelAt(x, y) != 0;
            EXPECT_EQ(lit, 0) << "nothing painted on the cleared surface";
        }
    }
}

}  // namespace
