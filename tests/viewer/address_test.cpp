// A page's address as a lesson: read with zembrano-render's rules part by
// part, so a bad part is named and the rest still counts, and written back
// from the panel so that reading it gives the same set-up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/arguments.h"
#include "viewer/address.h"
#include "viewer/memory_window.h"
#include "viewer/panel_design.h"

namespace {

using viewer::AddressOf;
using viewer::ReadAddress;

TEST(PageAddress, ReadsEverySettingByTheToolsNames) {
    // The leading '#' is accepted and is not part of the first key. A switch may stand without a
    // value: the bare lorentz counts as on, just as tracing=on does.
    const viewer::AddressReading r = ReadAddress(
        "#size=800x500&speed=-7&slowdown=3&arg-y=270&mod-y=100&standpoint=moving&view=2d&lorentz&tracing=on"
        "&line-width=2&font-scale=1.5&runs=3&steps=40&paused=off");
    EXPECT_TRUE(r.errors.empty());
    const viewer::RenderOptions& o = r.settings.options;
    // The nine numbers are compared as one vector, so a mismatch prints them together; both lists
    // must keep the same order.
    EXPECT_EQ(std::vector<int>({o.width, o.height, o.speed, o.slowdown, o.argY, o.modY, o.lineWidth, o.runs, o.steps}),
              std::vector<int>({800, 500, -7, 3, 270, 100, 2, 3, 40}));
    EXPECT_TRUE(o.moving && o.view2D && o.lorentz && o.tracing);
    EXPECT_EQ(o.fontScale, 1.5);
    EXPECT_TRUE(r.settings.sized);
    // This address gives runs and steps, so the settings hold a stop; the empty addresses in the
    // next test leave the flag false.
    EXPECT_TRUE(r.settings.stops);
    EXPECT_FALSE(r.settings.paused);
    EXPECT_TRUE(o.out.empty() && o.dump.empty());
}

TEST(PageAddress, EmptyGivesTheWindowsStartAndNoStop) {
    // The parts between the separators in "#&&" are empty, and an empty part is skipped rather
    // than reported as an unknown setting.
    for (const char* hash : {"", "#", "#&&"}) {
        const viewer::AddressReading r = ReadAddress(hash);
        EXPECT_TRUE(r.errors.empty()) << hash;
        EXPECT_FALSE(r.settings.sized || r.settings.stops || r.settings.paused) << hash;
        // The index counts from zero, so 2 is the third scroll bar, arg y, and 3 is mod y.
        // Reordering kScrolls would break these two lines.
        EXPECT_EQ(r.settings.options.argY, viewer::panel::kScrolls[2].value) << hash;
        EXPECT_EQ(r.settings.options.modY, viewer::panel::kScrolls[3].value) << hash;
    }
}

// A rejected part leaves its setting as it was: after speed=5&speed=x the speed is still 5, and
// after speed=19 it is still the starting 0. Values are percent-decoded before they are read, so
// arg-y=%31%38 gives 18.
TEST(PageAddress, ABadPartIsNamedAndTheOthersStillCount) {
    const struct {
        const char* hash;
        std::vector<std::string> errors;
        int speed, argY;
        bool lorentz;
    } cases[] = {
        {"speed=19&arg-y=90", {"speed: 19 is out of range -18..18"}, 0, 90, false},
        {"speed=+3&lorentz", {"speed: '+3' is not a whole number"}, 0, 300, true},
        {"colour=red&speed=4&out=x.png", {"unknown setting 'colour'", "unknown setting 'out'"}, 4, 300, false},
        {"view=4d&lorentz=yes&speed=2", {"view: '4d' is neither 2d nor 3d", "lorentz: 'yes' is neither on nor off"}, 2, 300, false},
        {"speed=5&speed=x", {"speed: 'x' is not a whole number"}, 5, 300, false},
        {"font-scale=4&size=0x9&arg-y=%31%38", {"font-scale: 4 is out of range 1..3", "size: '0x9' is not " + host::args::SizeRule()}, 0, 18, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hash);
        const viewer::AddressReading r = ReadAddress(c.hash);
        // Messages are expected in the order of the parts in the address, one for each bad part.
        EXPECT_EQ(r.errors, c.errors);
        EXPECT_EQ(r.settings.options.speed, c.speed);
        EXPECT_EQ(r.settings.options.argY, c.argY);
        EXPECT_EQ(r.settings.options.lorentz, c.lorentz);
        // One case does give a size, 0x9, but a rejected size must not count as given.
        EXPECT_FALSE(r.settings.sized);
    }
}

TEST(PageAddress, WrittenBackItReadsAsTheSameSetUpWithoutTheStop) {
    for (const char* hash :
         {"speed=12&slowdown=0&arg-y=300&mod-y=45&standpoint=rest&view=3d&lorentz=off&tracing=off&line-width=1&font-scale=1",
          "size=640x400&speed=-18&slowdown=-6&arg-y=0&mod-y=120&standpoint=moving&view=2d&lorentz=on&tracing=on"
          "&line-width=4&font-scale=2.5&paused=on"}) {
        SCOPED_TRACE(hash);
        // The comparison is on text, so each address above has to be in the form AddressOf writes:
        // its key order, switches spelled on or off, size only when one was given, and paused only
        // when it is on.
        EXPECT_EQ(AddressOf(ReadAddress(hash).settings), hash);
    }
    viewer::PageSettings stopping = ReadAddress("speed=3&runs=2&steps=9").settings;
    // Searching for the bare name is enough, since no other key contains "runs" or "steps".
    EXPECT_EQ(AddressOf(stopping).find("runs"), std::string::npos);
    EXPECT_EQ(AddressOf(stopping).find("steps"), std::string::npos);
}

TEST(PageAddress, ThePanelAsTheWindowHoldsIt) {
    viewer::MemoryWindow window(640, 480);
    viewer::Viewer engine(window);
    window.Attach(engine);
    // The engine is attached and the window started before the controls are set, so the values go
    // through a running viewer.
    window.Start();
    viewer::RenderOptions wanted;
    wanted.speed = 9;
    wanted.slowdown = -2;
    wanted.argY = 120;
    wanted.modY = 80;
    wanted.moving = true;
    wanted.tracing = true;
    viewer::SetControls(window, wanted);
    // The values are read back from the window's controls, not from wanted, so a control that
    // SetControls missed would show up here.
    const viewer::RenderOptions held = viewer::ControlsOf(window, {});
    EXPECT_EQ(std::vector<int>({held.speed, held.slowdown, held.argY, held.modY}), std::vector<int>({9, -2, 120, 80}));
    EXPECT_TRUE(held.moving && held.tracing);
    // These two were never set in wanted and must come back off, which would catch a switch wired
    // to the wrong control.
    EXPECT_FALSE(held.view2D || held.lorentz);
}

TEST(PanelDesign, JsonEscapesWhatAStringCannotHold) {
    // Carriage return and line feed come out in the four-digit form, not as \r and \n. The \x01
    // stands last in the literal because a hex digit after it would be read as part of the escape.
    EXPECT_EQ(viewer::panel::JsonString("a\"b\\c\r\n\x01"), "\"a\\\"b\\\\c\\u000d\\u000a\\u0001\"");
    // The Greek letter's UTF-8 bytes must pass through unchanged. Where char is signed they are
    // negative, so a plain comparison with 0x20 would mistake them for control characters.
    EXPECT_EQ(viewer::panel::JsonString("\u03b3 : 1"), "\"\u03b3 : 1\"");
}

}  // namespace
