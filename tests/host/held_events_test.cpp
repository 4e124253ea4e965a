/*
 * Exercises a queue of deferred callbacks by letting them append letters to one shared string, so
 * the order of running can be read as text. A test keeps handlers, some of which keep more or run
 * the queue again from inside a run, then runs it with a stop condition and compares the string.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/held_events.h"

namespace {

using host::HeldEvents;

class HeldEventsTest : public ::testing::Test {
protected:
    // The name is copied into the handler but the fixture is captured by pointer, so a handler
    // must not outlive it.
    std::function<void()> Note(std::string name) {
        return [this, name] { ran += name; };
    }
    void RunAll() {
        held.Run([] { return false; });
    }
    HeldEvents held;
    std::string ran;
};

TEST_F(HeldEventsTest, RunInTheOrderTheyCameThenThoseKeptMeanwhile) {
    held.Keep(Note("a"));
    held.Keep([this] {
        ran += "b";
        held.Keep(Note("d"));
    });
    held.Keep(Note("c"));
    RunAll();
    EXPECT_EQ(ran, "abcd");
    EXPECT_TRUE(held.Empty());
    RunAll();
    EXPECT_EQ(ran, "abcd") << "each runs once";
}

TEST_F(HeldEventsTest, KeptAtAMarkGoesBeforeWhatCameAfterTheMark) {
    struct Case {
        std::size_t keptBefore;  // handlers kept before the mark is taken
        std::size_t keptAfter;   // and after it
        std::string expected;
    };
    // With two before and two after, a and b give mark 2, x and y follow, and M goes in at
    // position 2: abMxy.
    for (const Case& c : {Case{0, 0, "M"}, Case{0, 2, "Mxy"}, Case{2, 0, "abM"}, Case{2, 2, "abMxy"}, Case{1, 1, "aMx"}}) {
        held.Clear();
        ran.clear();
        for (std::size_t i = 0; i < c.keptBefore; ++i) held.Keep(Note(std::string(1, static_cast<char>('a' + i))));
        const std::size_t mark = held.Mark();
        EXPECT_EQ(mark, c.keptBefore);
        for (std::size_t i = 0; i < c.keptAfter; ++i) held.Keep(Note(std::string(1, static_cast<char>('x' + i))));
        held.KeepAt(mark, Note("M"));
        RunAll();
        EXPECT_EQ(ran, c.expected) << c.keptBefore << " before, " << c.keptAfter << " after";
    }
}

TEST_F(HeldEventsTest, AMarkBeyondTheQueueKeepsAtTheEnd) {
    held.Keep(Note("a"));
    // With one handler queued, 5 is past the end, so b is appended; position 1 then lies between a
    // and b, giving acb.
    held.KeepAt(5, Note("b"));
    held.KeepAt(1, Note("c"));
    RunAll();
    EXPECT_EQ(ran, "acb");
}

TEST_F(HeldEventsTest, NothingRunsOnceStoppedAndTheRestIsForgotten) {
    bool ended = false;
    held.Keep(Note("a"));
    held.Keep([&] {
        ran += "b";
        ended = true;
        // Kept after the stop condition has become true, so it is dropped along with c.
        held.Keep(Note("late"));
    });
    held.Keep(Note("c"));
    held.Run([&] { return ended; });
    EXPECT_EQ(ran, "ab");
    EXPECT_TRUE(held.Empty());
}

TEST_F(HeldEventsTest, AlreadyStoppedRunsNothing) {
    held.Keep(Note("a"));
    held.Run([] { return true; });
    EXPECT_EQ(ran, "");
    EXPECT_TRUE(held.Empty());
}

// A handler that pumps runs the queue from inside a run (a step's loop): it
// sees only what came after it, and every handler still runs exactly once.
TEST_F(HeldEventsTest, ARunFromInsideAHandlerRunsEachOnce) {
    held.Keep([this] {
        ran += "a";
        held.Keep(Note("x"));
        // This inner run finds x but not b, which the outer run already has in hand, so b comes
        // after the slash.
        RunAll();
        ran += "/";
    });
    held.Keep(Note("b"));
    RunAll();
    EXPECT_EQ(ran, "ax/b");
    EXPECT_TRUE(held.Empty());
}

}  // namespace
