// The export bar: frames, time taken and time left, in place on a terminal;
// nothing at all elsewhere.

#include <gtest/gtest.h>

#include <sstream>

#include "host/video/progress.h"

namespace {

TEST(VideoProgress, TheLineShowsFramesTimeTakenAndTimeLeft) {
    EXPECT_EQ(host::video::Progress::Line(60, 240, 2.0),
              "[#######.......................] 60/240 frames, 0:02 elapsed, 0:06 left");
    EXPECT_EQ(host::video::Progress::Line(240, 240, 75.4),
              "[##############################] 240/240 frames, 1:15 elapsed, 0:00 left");
    // Before the total is known, and before the first frame: nothing to reckon from.
    EXPECT_EQ(host::video::Progress::Line(7, 0, 1.0), "[..............................] 7 frames, 0:01 elapsed");
    EXPECT_EQ(host::video::Progress::Line(0, 10, 0.0), "[..............................] 0/10 frames, 0:00 elapsed");
}

TEST(VideoProgress, ATerminalGetsOneLineRewrittenInPlaceAndAnythingElseNothing) {
    for (const bool terminal : {true, false}) {
        std::ostringstream out;
        host::video::Progress progress(out, terminal, 3);
        for (int done = 1; done <= 3; ++done) progress.Update(done);
        progress.Done(3);
        if (!terminal) {
            EXPECT_EQ(out.str(), "");
            continue;
        }
        const std::string text = out.str();
        EXPECT_EQ(text.front(), '\r');
        EXPECT_EQ(text.back(), '\n');
        EXPECT_EQ(text.find('\n'), text.size() - 1);  // one line, redrawn
        EXPECT_NE(text.rfind("3/3 frames"), std::string::npos);
    }
}

}  // namespace
