// Both windows at sizes whose first fill and first whole paint take longer
// than a frame (offscreen, made small by lowering the raster's answer limit):
// the fill of a new size answers between its bands and a close there ends the
// program before the fill is done; what else comes meanwhile waits and then
// runs after the resize, in order; a whole paint to the screen goes in bands
// over several turns of the event loop, hears a close between them, and
// without one ends with the screen showing exactly the raster.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "carpet/qt/weaver_window.h"
#include "host/qt/event_loop.h"
#include "viewer/qt/form2.h"

namespace {

constexpr int kNeverMs = 1 << 30;
// Surfaces above this many pixels answer; a fill's band is the rows that fit
// in an eighth of it.
constexpr std::size_t kAnswerPixels = 8000;

struct FillClose {
    int rowsAtClose = -1;
    int rows = -1;
    long long bands = -1;
    bool ended = false;
};

// Shows the window, then resizes it to 600 x 400 with a close posted first:
// the fill hears it at its first answer.
template <class Window>
FillClose CloseDuringTheFill(Window& w, host::qt::Platform& platform, host::qt::Canvas& canvas) {
    FillClose run;
    platform.SetOnEnd([&] { run.ended = true; });
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    platform.SetAnswerInterval(0);
    canvas.Surface().SetAnswerPixels(kAnswerPixels);
    const long long before = canvas.Surface().FillBands();
    QMetaObject::invokeMethod(&w, [&] {
        run.rowsAtClose = canvas.Surface().FilledRows();
        w.close();
    }, Qt::QueuedConnection);
    w.resize(600, 400);
    QApplication::processEvents();
    run.rows = canvas.Surface().Height();
    run.bands = canvas.Surface().FillBands() - before;
    return run;
}

void ExpectEndedInsideTheFill(const FillClose& run, const char* name) {
    EXPECT_TRUE(run.ended) << name;
    EXPECT_EQ(run.rows, 400) << name;
    // A band is as many whole rows as fit in 1,000 pixels: one row of 600,
    // and the first answer comes after it.
    EXPECT_EQ(run.rowsAtClose, 1) << name;
    EXPECT_EQ(run.bands, 1) << name << ": of 400";
}

TEST(LargeSurface, ACloseDuringTheFillOfANewSizeEndsTheProgramBeforeTheFillIsDone) {
    {
        carpet::qt::WeaverWindow w;
        ExpectEndedInsideTheFill(CloseDuringTheFill(w, w.Platform(), w.Canvas()), "weaver");
        EXPECT_FALSE(w.isVisible());
    }
    {
        viewer::qt::Form2 form;
        form.Timer1().SetInterval(kNeverMs);
        ExpectEndedInsideTheFill(CloseDuringTheFill(form, form.Platform(), form.Canvas()), "Zembrano");
    }
}

// At start-up the first fill runs inside show(), before the event loop, where
// Qt's quit() and exit() do nothing: a close heard there must still end the
// loop once it runs, not leave a process without a window.
int RunEventLoopFor(int ms) {
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    watchdog.start(ms);
    return QApplication::exec();
}

template <class Window>
void CloseBeforeTheEventLoop(Window& w, host::qt::Platform& platform, host::qt::Canvas& canvas) {
    platform.SetAnswerInterval(0);
    canvas.Surface().SetAnswerPixels(kAnswerPixels);
    QMetaObject::invokeMethod(&w, [&] { w.close(); }, Qt::QueuedConnection);
    w.resize(600, 400);
    w.show();  // fills, answers and hears the close: the program ends here
    QApplication::processEvents();
}

TEST(LargeSurface, ACloseBeforeTheEventLoopRunsEndsItAsSoonAsItStarts) {
    {
        carpet::qt::WeaverWindow w;
        CloseBeforeTheEventLoop(w, w.Platform(), w.Canvas());
        ASSERT_TRUE(w.Platform().Ended()) << "weaver";
        EXPECT_EQ(RunEventLoopFor(5000), 0) << "weaver: the event loop ran on after the close";
    }
    {
        viewer::qt::Form2 form;
        form.Timer1().SetInterval(kNeverMs);
        CloseBeforeTheEventLoop(form, form.Platform(), form.Canvas());
        ASSERT_TRUE(form.Platform().Ended()) << "Zembrano";
        EXPECT_EQ(RunEventLoopFor(5000), 0) << "Zembrano: the event loop ran on after the close";
    }
    // With the code it is given, and not once its context is gone.
    {
        QObject context;
        host::qt::LeaveEventLoop(context, [] { QCoreApplication::exit(7); });
        QApplication::processEvents();
        EXPECT_EQ(RunEventLoopFor(5000), 7);
    }
    {
        auto context = std::make_unique<QObject>();
        host::qt::LeaveEventLoop(*context, [] { QCoreApplication::exit(7); });
        context.reset();
        EXPECT_EQ(RunEventLoopFor(50), 3);
    }
}

TEST(LargeSurface, WithoutACloseTheFillAnswersAndTheNewSizeIsWholeBackground) {
    carpet::qt::WeaverWindow w;
    bool ended = false;
    w.Platform().SetOnEnd([&] { ended = true; });
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Platform().SetAnswerInterval(0);
    host::Raster& r = w.Surface();
    r.SetAnswerPixels(kAnswerPixels);
    const long long answers = r.Answers();
    w.resize(600, 400);
    QApplication::processEvents();
    EXPECT_FALSE(ended);
    EXPECT_EQ(r.Answers() - answers, 399) << "between 400 bands of one row";
    ASSERT_EQ(r.FilledRows(), 400);
    long long background = 0;
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) background += r.PixelAt(x, y) == r.Background();
    EXPECT_EQ(background, 600 * 400);
}

// What comes during a fill's answers is held: the resize's own handler runs
// first, then the rest in the order it came, at once when nothing was held
// before, or kept with the rest when the resize itself came inside an answer.
TEST(LargeSurface, EventsDuringAFillRunAfterTheResizeInOrder) {
    carpet::qt::WeaverWindow w;
    host::qt::Platform& p = w.Platform();
    p.SetAnswerInterval(0);
    std::vector<std::string> order;
    auto record = [&](std::string what) { return [&order, what] { order.push_back(what); }; };
    auto postEvent = [&](std::string what) {
        QMetaObject::invokeMethod(&w, [&p, h = record(what)] { p.Handle(h); }, Qt::QueuedConnection);
    };

    // Outside any answer (a resize at the top of the event loop or at a pump).
    std::size_t mark = p.Mark();
    postEvent("click");
    postEvent("key");
    EXPECT_FALSE(p.AnswerFill());
    EXPECT_TRUE(order.empty()) << "held while the fill answers";
    p.HandleAfter(mark, record("resize"));
    EXPECT_EQ(order, (std::vector<std::string>{"resize", "click", "key"}));

    // Nothing came meanwhile: the handler runs at once, as Handle would.
    order.clear();
    mark = p.Mark();
    EXPECT_FALSE(p.AnswerFill());
    p.HandleAfter(mark, record("resize"));
    EXPECT_EQ(order, (std::vector<std::string>{"resize"}));

    // A resize that comes while the cells answer: everything stays held.
    order.clear();
    postEvent("before");
    QMetaObject::invokeMethod(&w, [&] {
        const std::size_t inner = p.Mark();
        postEvent("during");
        EXPECT_FALSE(p.AnswerFill()) << "answers although an answer is running";
        p.HandleAfter(inner, record("resize"));
    }, Qt::QueuedConnection);
    postEvent("after");
    EXPECT_FALSE(p.Answer());
    EXPECT_TRUE(order.empty());
    p.RunHeld();
    // "after" was posted before "during", so it came first.
    EXPECT_EQ(order, (std::vector<std::string>{"before", "resize", "after", "during"}));
}

// Counts paint events of a widget and runs an action at the first.
class PaintWatch : public QObject {
public:
    std::function<void()> atFirst;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && paints++ == 0 && atFirst) atFirst();
        return false;
    }
    // Turns of the event loop until three in a row bring no paint (each
    // band's rest is asked for in the turn after it): every paint asked for
    // is done, or `until` holds.
    void Settle(const std::function<bool()>& until = [] { return false; }) {
        for (int idle = 0, turn = 0; idle < 3 && turn < 5000 && !until(); ++turn) {
            const int before = paints;
            QApplication::processEvents();
            idle = paints == before ? idle + 1 : 0;
        }
    }
};

// Pixels of an image that differ from the raster's (every one when the sizes
// differ).
long long DifferingPixels(const QImage& image, const host::Raster& r) {
    if (image.size() != QSize(r.Width(), r.Height())) return static_cast<long long>(r.Width()) * r.Height();
    long long differing = 0;
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x)
            differing += (image.pixel(x, y) & 0xFFFFFF) != (r.Pixels()[static_cast<std::size_t>(y) * r.Width() + x] & 0xFFFFFF);
    return differing;
}

// A canvas as a window of its own with a pattern on its raster; every paint
// to the screen larger than 8,000 pixels goes in bands of two rows (1,000
// pixels), one band a turn, until what is left is small enough.
struct BandedCanvas {
    BandedCanvas() {
        c.resize(500, 300);
        c.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&c));
        host::Raster& r = c.Surface();
        EXPECT_EQ(r.Width(), 500);
        for (int y = 0; y < r.Height(); ++y)
            for (int x = 0; x < r.Width(); ++x)
                r.Pixels()[static_cast<std::size_t>(y) * r.Width() + x] =
                    host::ToArgb(host::ColourRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
        c.installEventFilter(&watch);
        watch.Settle();  // the paints of the show, whole
        watch.paints = 0;
        r.SetAnswerPixels(kAnswerPixels);
        c.SetPaintSliceMs(0);
    }
    long long Bands() const { return c.PaintBands(); }
    host::qt::Canvas c;
    PaintWatch watch;
};

TEST(LargeSurface, AWholePaintGoesInBandsOverSeveralTurnsAndShowsTheRasterExactly) {
    BandedCanvas b;
    const long long bands = b.Bands();
    b.c.update();
    b.watch.Settle();
    // One band of two rows a paint, each at its own turn of the event loop,
    // until the last 16 rows (8,000 pixels) are small enough to go at once:
    // 142 bands and the rest.
    EXPECT_EQ(b.Bands() - bands, 143);
    EXPECT_EQ(b.watch.paints, 143);
    EXPECT_EQ(b.c.PaintsSplit(), 142);
    const QImage screen = b.c.screen()->grabWindow(b.c.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(DifferingPixels(screen, b.c.Surface()), 0);
}

// A close is one of the events a turn runs: one posted at the first band runs
// before the second.
TEST(LargeSurface, AnEventPostedDuringABandedPaintRunsBeforeThePaintIsDone) {
    BandedCanvas b;
    const long long bands = b.Bands();
    long long bandsWhenRun = -1;
    b.watch.atFirst = [&] {
        QMetaObject::invokeMethod(&b.c, [&] { bandsWhenRun = b.Bands() - bands; }, Qt::QueuedConnection);
    };
    b.c.update();
    b.watch.Settle();
    EXPECT_EQ(bandsWhenRun, 1) << "of 143";
    EXPECT_EQ(b.Bands() - bands, 143);
}

TEST(LargeSurface, ACloseDuringABandedPaintEndsTheProgramBeforeThePaintIsDone) {
    carpet::qt::WeaverWindow w;
    bool ended = false;
    w.Platform().SetOnEnd([&] { ended = true; });
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    PaintWatch watch;
    w.Canvas().installEventFilter(&watch);
    watch.Settle();
    w.Surface().SetAnswerPixels(kAnswerPixels);
    w.Canvas().SetPaintSliceMs(0);
    const long long bands = w.Canvas().PaintBands();
    watch.atFirst = [&] { QMetaObject::invokeMethod(&w, [&] { w.close(); }, Qt::QueuedConnection); };
    watch.paints = 0;
    w.Canvas().update();
    watch.Settle();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.Canvas().PaintBands() - bands, 1);
}

// Rendering into an image (a grab) is never split: the image is whole at once.
TEST(LargeSurface, AGrabIsPaintedWhole) {
    BandedCanvas b;
    const long long bands = b.Bands();
    const QImage grabbed = b.c.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(b.Bands() - bands, 1);
    EXPECT_EQ(DifferingPixels(grabbed, b.c.Surface()), 0);
}

}  // namespace
