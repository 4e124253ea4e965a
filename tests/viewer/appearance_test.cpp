// How the picture is drawn for a projector: wider lines on request, and with
// the defaults exactly the picture the viewer has always drawn.

#include <gtest/gtest.h>

#include <cstdint>

#include "viewer/render.h"

namespace {

std::uint64_t Fnv1a(const host::Raster& r) {
    std::uint64_t h = 1469598103934665603ull;
    const std::uint32_t* p = r.Pixels();
    for (int i = 0; i < r.Width() * r.Height(); ++i)
        for (int b = 0; b < 4; ++b) {
            h ^= (p[i] >> (8 * b)) & 0xFFu;
            h *= 1099511628211ull;
        }
    return h;
}

// Hashes of pictures drawn before line widths existed; the defaults must keep
// them to the pixel.
TEST(Appearance, DefaultsDrawTodaysPicturesPixelForPixel) {
    struct Case {
        const char* what;
        viewer::RenderOptions options;
        std::uint64_t hash;
    };
    viewer::RenderOptions plain;
    plain.steps = 300;
    viewer::RenderOptions lorentz;
    lorentz.width = 800;
    lorentz.height = 600;
    lorentz.speed = 12;
    lorentz.lorentz = lorentz.tracing = true;
    lorentz.runs = 3;
    lorentz.steps = 500;
    viewer::RenderOptions flat;
    flat.width = 700;
    flat.height = 520;
    flat.view2D = flat.moving = true;
    flat.speed = -18;
    flat.argY = 270;
    flat.modY = 100;
    flat.slowdown = -3;
    flat.runs = 2;
    flat.steps = 100;
    const Case cases[] = {
        {"start-up settings, 300 steps", plain, 0x9c5c074cb8b72a38ull},
        {"v/c 0.6, Lorentz, tracing, third run", lorentz, 0xddf69e4981de0857ull},
        {"2D, moving, v/c -0.9", flat, 0x8253f674acf2b906ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        viewer::Rendering rendering(c.options);
        rendering.Run();
        EXPECT_EQ(Fnv1a(rendering.Surface()), c.hash);
    }
}

// The x axis, far left of everything else, is as many pixels thick as the
// line width; the cyan centre dot, drawn last, three times as wide.
TEST(Appearance, LineWidthWidensLinesAndTheCentreDot) {
    for (int width = viewer::kMinLineWidth; width <= viewer::kMaxLineWidth; ++width) {
        SCOPED_TRACE(width);
        viewer::RenderOptions o;
        o.width = 640;
        o.height = 480;
        o.lineWidth = width;
        o.steps = 40;
        viewer::Rendering rendering(o);
        rendering.Run();
        const host::Raster& r = rendering.Surface();
        const int column = r.PixelColumn(-150.0f);
        int axis = 0;
        for (int y = 0; y < r.Height(); ++y) axis += r.PixelAt(column, y) == host::StandardColour(7);
        EXPECT_EQ(axis, width);

        const viewer::ViewerState& s = rendering.State();
        const int cx = r.PixelColumn(static_cast<float>(s.CenU));
        const int cy = r.PixelRow(static_cast<float>(s.CenV));
        int dot = 0;
        for (int y = cy - 20; y <= cy + 20; ++y)
            for (int x = cx - 20; x <= cx + 20; ++x) dot += r.PixelAt(x, y) == host::ColourRgb(0, 255, 255);
        EXPECT_EQ(dot, 9 * width * width);
    }
}

}  // namespace
