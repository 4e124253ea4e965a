// The line width reaches every part of the light-clock picture: the scene's
// lines, the signals and their traces, and the centre dot, in the first
// frame, in the frame after a resize and in the middle of a run, on the
// raster and in the SVG.

#include <gtest/gtest.h>

#include <QXmlStreamReader>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/viewer/viewer_fixture.h"
#include "viewer/colours.h"
#include "viewer/frame_record.h"
#include "viewer/picture/picture.h"

namespace {

using viewer_tests::StartedViewer;

// The side of the largest square of colour `c` within `radius` pixels of a
// pixel: a line of any slope, stamped with a square pen, holds squares as
// wide as the pen and none wider.
int LargestSquare(const host::Raster& r, int cx, int cy, int radius, host::Colour c) {
    const int side = 2 * radius + 1;
    std::vector<int> run(static_cast<std::size_t>(side) * side, 0);
    int best = 0;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            const int x = cx - radius + i, y = cy - radius + j;
            if (x < 0 || y < 0 || x >= r.Width() || y >= r.Height() || r.PixelAt(x, y) != c) continue;
            const auto at = [&](int a, int b) { return a < 0 || b < 0 ? 0 : run[static_cast<std::size_t>(b) * side + a]; };
            const int n = 1 + std::min({at(i - 1, j), at(i, j - 1), at(i - 1, j - 1)});
            run[static_cast<std::size_t>(j) * side + i] = n;
            best = std::max(best, n);
        }
    return best;
}

// What the SVG paints in one colour: the stroke widths of its outlines and
// the sides of its filled squares.
struct SvgWidths {
    std::vector<double> strokes, squares;
};

SvgWidths WidthsIn(const QByteArray& svg, const QString& colour) {
    SvgWidths found;
    // The writer (viewer/svg.cpp) styles every element on its own: no groups.
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes a = xml.attributes();
        const auto name = xml.name();
        const QString fill = a.value("fill").toString(), stroke = a.value("stroke").toString();
        if (name == QLatin1String("rect")) {
            if (fill == colour && stroke == "none") {
                EXPECT_EQ(a.value("width"), a.value("height"));
                found.squares.push_back(a.value("width").toDouble());
            }
        } else if (stroke == colour) {
            found.strokes.push_back(a.hasAttribute("stroke-width") ? a.value("stroke-width").toDouble() : 1.0);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return found;
}

TEST(LineWidth, ReachesEveryKindOfMarkFirstAfterAResizeAndDuringARun) {
    const struct {
        const char* name;
        std::function<void(StartedViewer&)> run;
    } moments[] = {
        {"as first drawn", [](StartedViewer& v) { v.FrameAndFirstStep(); }},
        {"after a resize",
         [](StartedViewer& v) {
             v.RunOnce();
             v.window.ResizeClient(900, 640);
             v.FrameAndFirstStep();
         }},
        {"during a run",
         [](StartedViewer& v) {
             v.window.After(600, [&v] { v.window.Close(); });
             EXPECT_THROW(v.window.Tick(), host::ProgramEnded);
         }},
    };
    // Each mark at a user point where nothing else of its colour is near; a
    // dot's size is its width in lines, the centre dot's three.
    struct Mark {
        const char* name;
        host::Colour colour;
        bool dot;
        int size;
        std::function<std::pair<double, double>(const viewer::ViewerState&)> where;
        bool duringRunOnly;  // the signals leave the emission event as one cluster
    };
    const auto vertex = [](const viewer::ViewerState& s, int i) {
        return std::pair{s.YtoU * s.MirY[i] + s.MirX[i], s.YtoV * s.MirY[i] + s.MirT[i]};
    };
    const Mark marks[] = {
        {"x axis", viewer::kLightGrey, false, 1, [](auto& s) { return std::pair{-1.9 * s.Span, 0.0}; }, false},
        {"t axis", viewer::kLightGrey, false, 1, [](auto& s) { return std::pair{0.0, -0.9 * s.Span}; }, false},
        {"rear mirror", viewer::kCyanDark, false, 1,
         [](auto& s) { return std::pair{-s.Radius / s.Gamma + 0.5 * s.BetaGammaR, 0.5 * s.GammaR}; }, false},
        {"clock outline", viewer::kMagentaDark, false, 1,
         [&](auto& s) {
             const auto [u1, v1] = vertex(s, 22);
             const auto [u2, v2] = vertex(s, 23);
             return std::pair{(u1 + u2) / 2, (v1 + v2) / 2};
         },
         false},
        {"Lorentz diagram", viewer::kWhite, false, 1,
         [](auto& s) { return std::pair{(s.Radius + s.GammaR) / 2, (s.Beta * s.Radius + s.BetaGammaR) / 2}; }, false},
        {"trace", viewer::kBlue, true, 1, [&](auto& s) { return vertex(s, 33); }, false},
        {"signal", viewer::kYellow, true, 1, [](auto& s) { return std::pair{s.PtU[9], s.PtV[9]}; }, true},
        {"centre dot", viewer::kCyan, true, 3, [](auto& s) { return std::pair{s.CenU, s.CenV}; }, false},
    };
    for (const int width : {1, 3}) {
        for (const auto& moment : moments) {
            SCOPED_TRACE(std::string(moment.name) + ", width " + std::to_string(width));
            StartedViewer v(800, 600);
            viewer::FrameRecord record(v.Surface().Background());
            v.engine.Record(&record);
            v.engine.SetLineWidth(width);
            v.window.Scroll(1, 12);  // v/c 0.6
            v.window.ClickCheck(3);  // Lorentz
            v.window.ClickCheck(4);  // tracing
            moment.run(v);
            const host::Raster& r = v.Surface();
            const QByteArray svg = viewer::picture::SvgBytes(record, r, v.window.DrawingWidthPixels(), {},
                                                             viewer::picture::LabelFont(1), {});
            for (const Mark& m : marks) {
                if (m.duringRunOnly && moment.name != std::string("during a run")) continue;
                SCOPED_TRACE(m.name);
                const auto [u, t] = m.where(v.S());
                const int x = r.PixelColumn(static_cast<float>(u)), y = r.PixelRow(static_cast<float>(t));
                EXPECT_EQ(LargestSquare(r, x, y, 3 * width + 2, m.colour), m.size * width) << "at " << x << "," << y;

                const QString colour = QColor(m.colour & 0xFF, (m.colour >> 8) & 0xFF, (m.colour >> 16) & 0xFF).name();
                const SvgWidths svgWidths = WidthsIn(svg, colour);
                const std::vector<double>& widths = m.dot ? svgWidths.squares : svgWidths.strokes;
                EXPECT_FALSE(widths.empty());
                for (double w : widths) EXPECT_EQ(w, m.size * width);
            }
        }
    }
}

}  // namespace
