// Zembrano on a very large surface (offscreen): clearing it takes longer than
// a frame, so a clear inside a run answers between bands; a close that comes
// meanwhile ends the program at the first answer, while at usual sizes a
// clear never answers at all.

#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "viewer/qt/form2.h"

namespace {

constexpr int kNeverMs = 1 << 30;

struct Outcome {
    long long answers = -1;
    bool closedWhileAnswering = false;
    int ends = 0;
};

// One short run in which a click at the first pump ends the run, which
// clears; a close is posted meanwhile, two event deliveries later, so that
// the pump does not see it.
Outcome ClickThenClose(int width, int height) {
    viewer::qt::Form2 form;
    form.Timer1().SetInterval(kNeverMs);
    form.Platform().SetPaced(false);
    form.Platform().SetAnswerInterval(0);
    Outcome run;
    form.Platform().SetOnEnd([&] { ++run.ends; });
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.resize(width, height);
    QApplication::processEvents();
    form.findChild<QScrollBar*>("HScroll2")->setValue(-6);
    const long long before = form.Surface().Answers();
    QMetaObject::invokeMethod(&form, [&] {
        form.findChild<QRadioButton*>("Option2")->click();  // Redraw: the run clears and ends
        QMetaObject::invokeMethod(&form, [&] {
            QMetaObject::invokeMethod(&form, [&] {
                run.closedWhileAnswering = form.Platform().Answering();
                form.close();
            }, Qt::QueuedConnection);
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
    form.Timer().Fire();
    run.answers = form.Surface().Answers() - before;
    if (run.ends == 0) form.close();
    return run;
}

TEST(ZembranoLarge, ACloseDuringTheClearOfAVeryLargeSurfaceEndsTheProgramAtTheFirstAnswer) {
    // 25 million pixels: three bands, so two answers if nothing stops it.
    const Outcome large = ClickThenClose(5000, 5000);
    EXPECT_EQ(large.answers, 1);
    EXPECT_TRUE(large.closedWhileAnswering);
    EXPECT_EQ(large.ends, 1);
}

TEST(ZembranoLarge, AtUsualSizesAClearNeverAnswers) {
    const Outcome usual = ClickThenClose(1900, 1000);
    EXPECT_EQ(usual.answers, 0);
    EXPECT_FALSE(usual.closedWhileAnswering);
    EXPECT_EQ(usual.ends, 1) << "the close came at the next pump";
}

}  // namespace
