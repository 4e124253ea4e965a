// The held-key table, once against the commands both hosts pass raw keys to
// (the Qt windows and the pages only translate): a key held down is a press,
// repeats, and no more; what each press and repeat does is decided here.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "carpet/address.h"
#include "carpet/commands.h"
#include "host/address.h"
#include "viewer/address.h"
#include "viewer/playback.h"

namespace {

using host::input::Action;
using host::input::Focus;
using host::input::Key;
using host::input::KeyPress;
using host::input::kControl;
using host::input::kShift;

enum class Program { Zembrano, Weaver };

struct Held {
    Program program;
    const char* name;
    Key key;
    unsigned modifiers;
    bool paused;            // Zembrano paused before the key
    bool drawnBetween;      // each step drawn before the next repeat
    std::map<Action, int> actions;  // carried out over the whole hold
    int pauseChanges;       // Zembrano
    int steps;              // Zembrano: steps taken over the hold
    std::vector<int> buttons = {};  // weaver: the engine's buttons pressed over the hold
};

constexpr int kRepeats = 5;

// Holds the key for kRepeats repeats; between presses, the run's pumps take
// the steps asked for when drawnBetween.
struct Outcome {
    std::map<Action, int> actions;
    int pauseChanges = 0;
    int steps = 0;
    std::vector<int> buttons;
};

Outcome Hold(const Held& h) {
    Outcome out;
    viewer::Playback playback;
    playback.SetPaused(h.paused);
    const carpet::Commands commands([&](int button) { out.buttons.push_back(button); });
    for (int k = 0; k <= kRepeats; ++k) {
        const KeyPress press{h.key, h.modifiers, k > 0, Focus::Window};
        const bool paused = playback.Paused();
        const host::input::Answer a = h.program == Program::Weaver ? commands.Key(press) : playback.Key(press);
        EXPECT_TRUE(a.taken) << h.name << " press " << k;
        if (a.action != Action::None) ++out.actions[a.action];
        if (playback.Paused() != paused) ++out.pauseChanges;
        if (h.drawnBetween || k == kRepeats)
            while (playback.Pending() > 0) {
                playback.Pumped();
                ++out.steps;
            }
    }
    return out;
}

TEST(HeldKeys, DoWhatThePressDoesOnceOrOncePerDrawnStep) {
    const Held table[] = {
        {Program::Zembrano, "Space", Key::Space, 0, false, true, {}, 1, 0},
        {Program::Zembrano, "Space paused", Key::Space, 0, true, true, {}, 1, 0},
        {Program::Zembrano, "Right, drawn between", Key::Right, 0, true, true, {}, 0, kRepeats + 1},
        {Program::Zembrano, "Right, faster than drawn", Key::Right, 0, true, false, {}, 0, 1},
        {Program::Zembrano, "'.', drawn between", Key::Period, 0, true, true, {}, 0, kRepeats + 1},
        {Program::Zembrano, "'.', faster than drawn", Key::Period, 0, true, false, {}, 0, 1},
        {Program::Zembrano, "Shift+Right, drawn between", Key::Right, kShift, true, true, {}, 0,
         (kRepeats + 1) * viewer::panel::kStepsPerShiftStep},
        {Program::Zembrano, "Shift+Right, faster than drawn", Key::Right, kShift, true, false, {}, 0,
         viewer::panel::kStepsPerShiftStep},
        {Program::Zembrano, "Ctrl+S", Key::S, kControl, false, true, {{Action::SavePicture, 1}}, 0, 0},
        {Program::Zembrano, "Ctrl+Shift+S", Key::S, kControl | kShift, false, true, {{Action::SaveSvg, 1}}, 0, 0},
        {Program::Zembrano, "Ctrl+C", Key::C, kControl, false, true, {{Action::CopyPicture, 1}}, 0, 0},
        {Program::Zembrano, "F11", Key::F11, 0, false, true, {{Action::ToggleFullScreen, 1}}, 0, 0},
        {Program::Zembrano, "V", Key::V, 0, false, true, {{Action::SaveVideo, 1}}, 0, 0},
        {Program::Zembrano, "R", Key::R, 0, false, true, {{Action::Record, 1}}, 0, 0},
        {Program::Zembrano, "R paused", Key::R, 0, true, true, {{Action::Record, 1}}, 0, 0},
        {Program::Weaver, "S", Key::S, 0, false, true, {{Action::SavePicture, 1}}, 0, 0},
        {Program::Weaver, "Ctrl+S", Key::S, kControl, false, true, {{Action::SavePicture, 1}}, 0, 0},
        {Program::Weaver, "Ctrl+C", Key::C, kControl, false, true, {{Action::CopyPicture, 1}}, 0, 0},
        {Program::Weaver, "L", Key::L, 0, false, true, {{Action::CopyAddress, 1}}, 0, 0},
        {Program::Weaver, "V", Key::V, 0, false, true, {{Action::SaveVideo, 1}}, 0, 0},
        {Program::Weaver, "R", Key::R, 0, false, true, {{Action::Record, 1}}, 0, 0},
        {Program::Weaver, "F11", Key::F11, 0, false, true, {{Action::ToggleFullScreen, 1}}, 0, 0},
        {Program::Weaver, "F", Key::F, 0, false, true, {{Action::ToggleFullScreen, 1}}, 0, 0},
        {Program::Weaver, "Enter", Key::Enter, 0, false, true, {}, 0, 0, {2}},
        {Program::Weaver, "Space", Key::Space, 0, false, true, {}, 0, 0, {2}},
        {Program::Weaver, "P", Key::P, 0, false, true, {}, 0, 0, {1}},
        {Program::Weaver, "H", Key::H, 0, false, true, {{Action::ShowHelp, 1}}, 0, 0},
        {Program::Weaver, "?", Key::Question, kShift, false, true, {{Action::ShowHelp, 1}}, 0, 0},
        {Program::Zembrano, "H", Key::H, 0, false, true, {{Action::ShowHelp, 1}}, 0, 0},
        {Program::Zembrano, "?", Key::Question, 0, true, true, {{Action::ShowHelp, 1}}, 0, 0},
        {Program::Weaver, "W", Key::W, 0, false, true, {}, 0, 0, {4}},
        {Program::Weaver, "Shift+L", Key::L, kShift, false, true, {{Action::Share, 1}}, 0, 0},
        {Program::Zembrano, "Shift+L", Key::L, kShift, false, true, {{Action::Share, 1}}, 0, 0},
    };
    for (const Held& h : table) {
        SCOPED_TRACE(h.name);
        const Outcome out = Hold(h);
        EXPECT_EQ(out.actions, h.actions);
        EXPECT_EQ(out.pauseChanges, h.pauseChanges);
        EXPECT_EQ(out.steps, h.steps);
        EXPECT_EQ(out.buttons, h.buttons);
    }
}

// Presses add up, repeats do not: Right, Right, Shift+Right while paused
// take twelve steps.
TEST(HeldKeys, StepsAskedForWhileOthersArePendingAddUp) {
    viewer::Playback p;
    p.SetPaused(true);
    for (const unsigned mods : {0u, 0u, static_cast<unsigned>(kShift)}) p.Key({Key::Right, mods, false, Focus::Window});
    EXPECT_EQ(p.Pending(), 2 + viewer::panel::kStepsPerShiftStep);
    p.Key({Key::Right, 0, true, Focus::Window});
    EXPECT_EQ(p.Pending(), 2 + viewer::panel::kStepsPerShiftStep) << "a repeat adds none while steps are pending";
    EXPECT_TRUE(p.Do(viewer::Command::Step).taken);
    EXPECT_EQ(p.Pending(), 3 + viewer::panel::kStepsPerShiftStep) << "a named step is a press";
    p.Key({Key::Space, 0, false, Focus::Window});
    EXPECT_EQ(p.Pending(), 0) << "resuming drops what is pending";
}

// What the keys leave to others: the step keys while running, Right on a
// slider, letters on a control, Esc (taken only where the window is in full
// screen, which the host knows).
TEST(HeldKeys, KeysThatAreNotACommandsAreLeftToTheFocus) {
    viewer::Playback p;
    EXPECT_FALSE(p.Key({Key::Right, 0, false, Focus::Window}).taken) << "running";
    EXPECT_FALSE(p.Key({Key::Period, 0, false, Focus::Window}).taken) << "running";
    p.SetPaused(true);
    EXPECT_FALSE(p.Key({Key::Right, 0, false, Focus::Slider}).taken);
    EXPECT_TRUE(p.Key({Key::Period, 0, false, Focus::Slider}).taken);
    EXPECT_FALSE(p.Key({Key::F, 0, false, Focus::Control}).taken);
    EXPECT_TRUE(p.Key({Key::F11, 0, false, Focus::Control}).taken);
    EXPECT_TRUE(p.Key({Key::Space, 0, false, Focus::Control}).taken) << "Space pauses whatever has the focus";
    EXPECT_EQ(p.Key({Key::Escape, 0, false, Focus::Window}).action, Action::LeaveFullScreen);
    EXPECT_FALSE(p.Key({Key::S, host::input::kAlt | kControl, false, Focus::Window}).taken);
    const carpet::Commands c([](int) {});
    EXPECT_FALSE(c.Key({Key::S, kControl | kShift, false, Focus::Window}).taken);
    EXPECT_FALSE(c.Key({Key::L, kControl, false, Focus::Window}).taken);
    EXPECT_FALSE(c.Key({Key::R, kControl, false, Focus::Window}).taken) << "Ctrl+R is the browser's reload";
    EXPECT_FALSE(p.Key({Key::R, kControl, false, Focus::Window}).taken) << "Ctrl+R is the browser's reload";
    EXPECT_FALSE(c.Key({Key::Other, 0, false, Focus::Window}).taken);
    // A focused button takes Enter and Space as its click, a control its letters.
    for (const Key k : {Key::Enter, Key::Space, Key::P, Key::H, Key::Question}) {
        EXPECT_FALSE(c.Key({k, 0, false, Focus::Control}).taken) << static_cast<int>(k);
        EXPECT_FALSE(c.Key({k, kControl, false, Focus::Window}).taken) << static_cast<int>(k);
    }
    EXPECT_FALSE(c.Key({Key::P, kShift, false, Focus::Window}).taken);
    EXPECT_FALSE(c.Key({Key::H, kShift, false, Focus::Window}).taken);
    EXPECT_FALSE(p.Key({Key::H, 0, false, Focus::Control}).taken);
    EXPECT_FALSE(p.Key({Key::Enter, 0, false, Focus::Window}).taken) << "Zembrano has no Enter";
}

// The help and the toolbar come from one table per program: every command
// has its row, and a row's command is one the commands take.
TEST(HeldKeys, EveryCommandIsInItsProgramsHelp) {
    const auto check = [](std::span<const host::input::HelpRow> rows, int commands, auto&& take) {
        std::vector<int> seen(commands, 0);
        std::vector<std::string> labels;
        for (const host::input::HelpRow& r : rows) {
            SCOPED_TRACE(r.what);
            EXPECT_TRUE(*r.keys || *r.mouse || *r.touch || r.label) << "a row with no way to it";
            if (r.label) labels.push_back(r.label);
            if (r.command < 0) continue;
            ASSERT_LT(r.command, commands);
            EXPECT_TRUE(*r.keys) << "every command has a key";
            ++seen[r.command];
            EXPECT_TRUE(take(r.command).taken);
        }
        EXPECT_EQ(seen, std::vector<int>(commands, 1));
        std::vector<std::string> unique = labels;
        std::sort(unique.begin(), unique.end());
        EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end()) << "two buttons of one caption";
    };
    const carpet::Commands c([](int) {});
    check(carpet::Help(), static_cast<int>(carpet::Command::Share) + 1,
          [&](int k) { return c.Do(static_cast<carpet::Command>(k)); });
    check(viewer::Help(), static_cast<int>(viewer::Command::Share) + 1, [](int k) {
        viewer::Playback paused;  // where a step is taken
        paused.SetPaused(true);
        return paused.Do(static_cast<viewer::Command>(k));
    });
    viewer::Playback p;
    EXPECT_EQ(c.Do(carpet::Command::Share).action, Action::Share);
    EXPECT_EQ(p.Do(viewer::Command::ShowHelp).action, Action::ShowHelp);
    // The page's info text names the keys beside the buttons, in the window's width.
    const std::string& info = carpet::PageInfoText();
    for (const char* word : {"Enter", "Space", "P:", "W:", "Shift+L", "tap", "long press", "H or ?", "Right button", "Left button"})
        EXPECT_NE(info.find(word), std::string::npos) << word;
    std::size_t from = 0;
    for (std::size_t end; (end = info.find("\r\n", from)) != std::string::npos || from < info.size(); from = end + 2) {
        if (end == std::string::npos) end = info.size();
        EXPECT_LE(end - from, 52u) << info.substr(from, end - from);
    }
    EXPECT_EQ(info.substr(0, 2), "\r\n") << "the first line empty, as the window's";
}

// Buttons and gestures: a tap is the left button and a long press the right,
// each pressed once; the record button is the R key's.
TEST(HeldKeys, PointersPressTheEnginesButtons) {
    std::vector<int> pressed;
    const carpet::Commands c([&](int button) { pressed.push_back(button); });
    using P = host::input::Pointer;
    for (const P p : {P::Left, P::Right, P::Middle, P::Tap, P::LongPress}) c.Pointer(p);
    EXPECT_EQ(pressed, (std::vector<int>{1, 2, 4, 1, 2}));
    viewer::Playback z;
    z.Pointer(P::Tap);
    EXPECT_TRUE(z.Paused());
    z.Pointer(P::LongPress);
    EXPECT_TRUE(z.Paused());
    // The record button asks the page to record, and touches nothing else.
    EXPECT_EQ(c.Do(carpet::Command::Record).action, Action::Record);
    EXPECT_EQ(z.Do(viewer::Command::Record).action, Action::Record);
    EXPECT_TRUE(z.Paused());
    EXPECT_EQ(pressed.size(), 5u);

    // A tap on the info text starts the images, as a long press does; the
    // mouse's left button keeps its own command there.
    bool infoShown = true;
    pressed.clear();
    const carpet::Commands page([&](int button) { pressed.push_back(button); }, [&] { return infoShown; });
    for (const P p : {P::Tap, P::Left}) page.Pointer(p);
    infoShown = false;
    page.Pointer(P::Tap);
    EXPECT_EQ(pressed, (std::vector<int>{2, 1, 1}));
}

// weaver's address, by the tool's rules and with its messages; malformed
// escapes are text like any other, never a failure.
TEST(PageAddress, WeaverReadsTheToolsRulesAndWritesWhatItReads) {
    struct Case {
        const char* hash;
        long long seed;  // -1: none
        int width, height;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"", -1, 0, 0, {}},
        {"#seed=0", 0, 0, 0, {}},
        {"#seed=4294967295&size=16384x6103", 4294967295LL, 16384, 6103, {}},
        {"seed=7&size=1x1", 7, 1, 1, {}},
        {"#seed=4294967296", -1, 0, 0, {"seed: '4294967296' is not a whole number 0..4294967295"}},
        {"#seed=07", -1, 0, 0, {"seed: '07' is not a whole number 0..4294967295"}},
        {"#seed=-1", -1, 0, 0, {"seed: '-1' is not a whole number 0..4294967295"}},
        {"#seed=1&size=16385x1", 1, 0, 0,
         {"size: '16385x1' is not WxH with whole numbers 1..16384, at most 100000000 pixels"}},
        {"#seed=1&size=16384x6104", 1, 0, 0,
         {"size: '16384x6104' is not WxH with whole numbers 1..16384, at most 100000000 pixels"}},
        {"#size=10x10", -1, 0, 0, {"size needs a seed"}},
        {"#%", -1, 0, 0, {"unknown setting '%' (the address takes seed, size and sweep)"}},
        {"#seed=3&sweep=maybe", 3, 0, 0, {"sweep: 'maybe' is neither on nor off"}},
        {"#seed=%ZZ", -1, 0, 0, {"seed: '%ZZ' is not a whole number 0..4294967295"}},
        {"#seed=%34%32", 42, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hash);
        const carpet::LinkReading r = carpet::ReadAddress(c.hash);
        EXPECT_EQ(r.errors, c.errors);
        EXPECT_EQ(r.link.seed ? static_cast<long long>(*r.link.seed) : -1, c.seed);
        EXPECT_EQ(r.link.width, c.width);
        EXPECT_EQ(r.link.height, c.height);
    }
    // Written width first, and read back to the same carpet.
    EXPECT_EQ(carpet::AddressOf(42, 300, 180), "seed=42&size=300x180");
    const carpet::LinkReading back = carpet::ReadAddress(carpet::AddressOf(42, 300, 180));
    EXPECT_EQ(back.link.width, 300);
    EXPECT_EQ(back.link.height, 180);
}

TEST(PageAddress, WeaverSweepsFollowTheAddressThenTheSystem) {
    struct Case {
        const char* hash;
        bool reducedMotion, shows;
    };
    const Case cases[] = {
        {"#seed=1", false, true},          {"#seed=1", true, false},
        {"#seed=1&sweep=on", true, true},  {"#seed=1&sweep", true, true},
        {"#seed=1&sweep=off", false, false}, {"#seed=1&sweep=0", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hash);
        const carpet::LinkReading r = carpet::ReadAddress(c.hash);
        EXPECT_TRUE(r.errors.empty());
        EXPECT_EQ(carpet::ShowsSweeps(r.link, c.reducedMotion), c.shows);
    }
}

TEST(PageAddress, AWeaverSizeThePageCannotHoldIsDroppedBeforeItIsTried) {
    const double needs = carpet::PageBytes(4000, 3000);
    for (double memory : {0.0, needs, needs * 2}) {
        carpet::LinkReading r = carpet::ReadAddress("#seed=5&size=4000x3000");
        carpet::FitToMemory(r, memory);
        EXPECT_TRUE(r.errors.empty()) << memory;
        EXPECT_EQ(r.link.width, 4000);
    }
    carpet::LinkReading r = carpet::ReadAddress("#seed=5&size=4000x3000");
    carpet::FitToMemory(r, needs - 1);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("size 4000x3000 needs about 150 MB"), std::string::npos) << r.errors[0];
    EXPECT_EQ(r.link.width, 0);  // the window's size
    EXPECT_EQ(r.link.height, 0);
    EXPECT_EQ(r.link.seed, 5u);  // the seed still counts
}

TEST(PageAddress, MalformedEscapesGiveAMessageInZembranoToo) {
    for (const char* hash : {"#%", "#speed=%ZZ", "#%zz=1", "#speed=%4"}) {
        SCOPED_TRACE(hash);
        EXPECT_EQ(viewer::ReadAddress(hash).errors.size(), 1u);
    }
    const std::vector<host::AddressPart> parts = host::AddressParts("#a%3Db=%41&&c");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].key, "a=b");
    EXPECT_EQ(parts[0].value, "A");
    EXPECT_TRUE(parts[1].bare);
}

}  // namespace
