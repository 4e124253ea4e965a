// Every image knows how it was made: the seed its cycle restarted from, the
// size, and the parameters of the attempt it shows. Making an image again
// from those gives the same pixels.

#include <gtest/gtest.h>

#include <set>

#include "carpet/carpet.h"
#include "carpet/memory_window.h"
#include "carpet/origin.h"
#include "host/qt/raster_image.h"
#include "tools/weaver-render/render.h"

namespace {

constexpr host::Colour kBackground = host::ColourRgb(9, 8, 7);

// A window's cycle: the seed comes from the clock, as it does on screen.
struct ClockCycle {
    ClockCycle(int w, int h, double seconds) : window(w, h), random([seconds] { return seconds; }), engine(window, random) {
        window.Surface().SetBackground(kBackground);
        engine.Form_Load();
        engine.Form_Resize();
        window.SetTextVisible(false);
        engine.Cyclus();
    }
    carpet::MemoryWindow window;
    host::Random random;
    carpet::Carpet engine;
};

bool EqualParameters(const carpet::FixedParameters& a, const carpet::FixedParameters& b) {
    for (const carpet::ParameterInfo& p : carpet::Parameters())
        if (a.*p.field != b.*p.field) return false;
    return true;
}

// Does the first attempt from this seed pass the repeat test?
bool FirstAttemptShows(std::uint32_t seed, int w, int h) {
    carpet::MemoryWindow window(w, h);
    host::Random random;
    carpet::Carpet engine(window, random);
    engine.Form_Resize();
    random.Seed(seed);
    engine.Attempt();
    return engine.State().CellMax - engine.State().CellMin >= 1;
}

TEST(ImageOrigin, TheSeedSizeAndParametersMakeTheSamePictureAgain) {
    // Odd sizes, and enough clock readings to meet every sweep and images
    // that needed more than one attempt.
    std::set<int> sweeps;
    int severalAttempts = 0;
    for (int i = 0; i < 60 && (sweeps.size() < 9 || severalAttempts < 2); ++i) {
        const double seconds = 3600.0 + 61.237 * i;
        ClockCycle made(41 + 2 * (i % 3), 30 + (i % 2), seconds);
        const carpet::Origin& origin = made.engine.ImageOrigin();
        ASSERT_TRUE(origin.known);
        ASSERT_TRUE(origin.seed.has_value());
        EXPECT_EQ(*origin.seed, host::Random::SeedFromSeconds(seconds));
        EXPECT_EQ(origin.width, made.window.ClientWidth());
        EXPECT_EQ(origin.height, made.window.ClientHeight());
        EXPECT_TRUE(origin.complete);
        EXPECT_GT(origin.sweep, 0);
        sweeps.insert(origin.sweep);
        if (!FirstAttemptShows(*origin.seed, origin.width, origin.height)) ++severalAttempts;

        // The seed, size and background alone make the same picture.
        weaver_render::RenderOptions again;
        again.seed = *origin.seed;
        again.width = origin.width;
        again.height = origin.height;
        again.background = kBackground;
        QImage remade;
        std::string error;
        carpet::Origin remadeOrigin;
        ASSERT_TRUE(weaver_render::RenderImage(again, remade, error, &remadeOrigin)) << error;
        EXPECT_EQ(remade, host::qt::RasterImage(made.window.Surface())) << "seed " << *origin.seed;
        EXPECT_EQ(remadeOrigin.sweep, origin.sweep);
        EXPECT_EQ(remadeOrigin.direction, origin.direction);
        EXPECT_TRUE(EqualParameters(remadeOrigin.parameters, origin.parameters));

        // The parameters are those of the attempt shown, whatever attempts
        // came before it: fixed, they give its grid at the first attempt.
        // Their text reads back to exactly the values held.
        weaver_render::RenderOptions fixed;
        fixed.width = origin.width;
        fixed.height = origin.height;
        const std::string text = carpet::ParametersText(origin.parameters);
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t comma = std::min(text.find(',', start), text.size());
            const std::string item = text.substr(start, comma - start);
            const std::size_t eq = item.find('=');
            ASSERT_TRUE(weaver_render::SetParameter(item.substr(0, eq), item.substr(eq + 1), fixed.fixed, error))
                << error;
            start = comma + 1;
        }
        EXPECT_TRUE(EqualParameters(fixed.fixed, origin.parameters)) << text;
        carpet::MemoryWindow window(origin.width, origin.height);
        host::Random random;
        carpet::Carpet engine(window, random);
        engine.Opts().fixed = fixed.fixed;
        engine.Form_Resize();
        engine.Attempt();
        EXPECT_EQ(engine.State().grid.Cells(), made.engine.State().grid.Cells()) << text;
    }
    EXPECT_EQ(sweeps.size(), 9u) << "every sweep met";
    EXPECT_GE(severalAttempts, 2) << "images after a failed attempt met";
}

// The recorded text of the smallest and the oddest values is in plain
// decimals, which is all --set reads, and reads back to the same value.
TEST(ImageOrigin, ParameterTextIsPlainDecimalsThatReadBackExactly) {
    carpet::FixedParameters p;
    p.FormulaRoll = 99.0 / 16777216.0;  // a single-precision roll near 0
    p.RhoRoll = 4.9406564584124654e-324;
    p.ModulRoll = 98.99999237060547;
    p.Fa = static_cast<double>(0.05f);
    p.Angle = 0.08726646259971647;
    p.SweepStep = -1;
    const std::string text = carpet::ParametersText(p);
    carpet::FixedParameters read;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, comma - start);
        const std::size_t eq = item.find('=');
        EXPECT_EQ(item.find_first_of("eE+", eq), std::string::npos) << item;
        std::string error;
        EXPECT_TRUE(weaver_render::SetParameter(item.substr(0, eq), item.substr(eq + 1), read, error)) << error;
        start = comma + 1;
    }
    EXPECT_TRUE(EqualParameters(read, p)) << text;
}

TEST(ImageOrigin, AStoppedSweepCountsItsPumpPointsAndAResizeForgetsTheImage) {
    carpet::MemoryWindow window(60, 40);
    host::Random random;
    random.FixSeed(5);
    carpet::Carpet engine(window, random);
    engine.Opts().forcedSweep = 2;
    engine.Form_Load();
    engine.Form_Resize();
    window.SetTextVisible(false);
    carpet::CarpetState& s = engine.State();
    window.OnPump([&](int pump) {
        if (pump == 7) s.CycleState = 1;  // as a right click would
    });
    engine.Cyclus();
    carpet::Origin origin = engine.ImageOrigin();
    EXPECT_TRUE(origin.known);
    EXPECT_FALSE(origin.complete);
    EXPECT_EQ(origin.sweepPumps, 7);
    EXPECT_EQ(origin.seed, 5u);

    const carpet::TextChunks chunks = carpet::OriginChunks(origin, kBackground, "--sweep tk2");
    std::map<std::string, std::string> byKey(chunks.begin(), chunks.end());
    EXPECT_EQ(byKey[carpet::chunk::kFormat], "1");
    EXPECT_EQ(byKey[carpet::chunk::kSeed], "5");
    EXPECT_EQ(byKey[carpet::chunk::kSize], "60x40");
    EXPECT_EQ(byKey[carpet::chunk::kBackground], "090807");
    EXPECT_EQ(byKey[carpet::chunk::kPumps], "7");
    EXPECT_EQ(byKey[carpet::chunk::kOptions], "--sweep tk2");
    EXPECT_EQ(byKey[carpet::chunk::kSweep].substr(0, 4), "tk2 ");
    EXPECT_EQ(byKey[carpet::chunk::kParameters], carpet::ParametersText(origin.parameters));

    engine.Form_Resize();
    EXPECT_FALSE(engine.ImageOrigin().known) << "the surface is clear";
    EXPECT_TRUE(carpet::OriginChunks(engine.ImageOrigin(), kBackground).empty());
}

}  // namespace
