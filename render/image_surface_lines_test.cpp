// Lines on the image surface: the 1-pixel stepping, wide pens, styled pens and clipping.
#include "render/image_surface.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "render/image_surface_canvas.h"

namespace render {
namespace {

using namespace render::surface_testing;

struct LineCase {
    const char* name;
    Point from, to;
    std::vector<Point> painted;  // in drawing order
};

TEST(ImageSurface, LinesPaintUpToButNotIncludingTheEndPoint) {
    const LineCase cases[] = {
        {"horizontal", {2, 3}, {7, 3}, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
        {"horizontal leftwards", {7, 3}, {2, 3}, {{7, 3}, {6, 3}, {5, 3}, {4, 3}, {3, 3}}},
        {"vertical", {5, 1}, {5, 5}, {{5, 1}, {5, 2}, {5, 3}, {5, 4}}},
        {"vertical upwards", {5, 5}, {5, 1}, {{5, 5}, {5, 4}, {5, 3}, {5, 2}}},
        {"diagonal", {1, 1}, {5, 5}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"anti-diagonal", {5, 1}, {1, 5}, {{5, 1}, {4, 2}, {3, 3}, {2, 4}}},
        {"steep", {0, 0}, {2, 6}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}}},
        {"shallow", {0, 0}, {6, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
        {"half-way ties round toward the start", {0, 0}, {4, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
        {"one pixel", {3, 3}, {4, 3}, {{3, 3}}},
        {"zero length", {3, 3}, {3, 3}, {}},
    };
    for (const LineCase& lc : cases) {
        SCOPED_TRACE(lc.name);
        Canvas c;
        c.line(lc.from.first, lc.from.second, lc.to.first, lc.to.second);
        EXPECT_EQ(c.changed(), Points(lc.painted.begin(), lc.painted.end()));
        EXPECT_EQ(c.at(lc.to.first, lc.to.second), kWhite);
    }
}

TEST(ImageSurface, PolylineEndPointsBecomeCurrentAndJoinWithoutGaps) {
    Canvas c;
    c.surface.moveTo(2, 2);
    c.surface.lineTo(8, 2);
    c.surface.lineTo(8, 6);
    c.surface.lineTo(2, 6);
    c.surface.lineTo(2, 2);
    Points frame = span(2, 8, 2);
    for (Point p : span(2, 8, 6))
        frame.insert(p);
    for (int y = 2; y <= 6; ++y)
        frame.insert({2, y}), frame.insert({8, y});
    EXPECT_EQ(c.changed(), frame);
}

TEST(ImageSurface, LinesClipToThePictureEvenFromFarAway) {
    Canvas c(30, 20);
    c.line(-2000000000, 5, 2000000000, 5);
    c.line(7, 2000000000, 7, -2000000000);
    c.line(-1000000000, -1000000000, 1000000000, 1000000000);
    Points expected = span(0, 29, 5);
    for (int y = 0; y < 20; ++y)
        expected.insert({7, y}), expected.insert({y, y});
    EXPECT_EQ(c.changed(), expected);
}

TEST(ImageSurface, WideSolidPenDrawsAGeometricLineWithRoundEnds) {
    Canvas c;
    c.surface.selectPen(solidPen(kBlack, 3));
    c.line(5, 10, 15, 10);
    // Three rows along the body; the round ends reach one pixel beyond both end points.
    for (int x = 5; x <= 15; ++x)
        for (int y = 9; y <= 11; ++y)
            EXPECT_EQ(c.at(x, y), kBlack) << x << "," << y;
    EXPECT_EQ(c.at(4, 10), kBlack);
    EXPECT_EQ(c.at(16, 10), kBlack);
    EXPECT_EQ(c.at(17, 10), kWhite);
    EXPECT_EQ(c.at(10, 8), kWhite);
    EXPECT_EQ(c.at(10, 12), kWhite);

    Canvas even;
    even.surface.selectPen(solidPen(kBlack, 2));
    even.line(5, 10, 15, 10);
    for (int x = 6; x <= 14; ++x) {
        EXPECT_EQ(even.at(x, 9), kBlack);
        EXPECT_EQ(even.at(x, 10), kBlack);
        EXPECT_EQ(even.at(x, 8), kWhite);
        EXPECT_EQ(even.at(x, 11), kWhite);
    }
}

TEST(ImageSurface, NullPenDrawsNothingButMoves) {
    Canvas c;
    c.surface.selectPen(Pen{PenStyle::Null, 1, kBlack});
    c.surface.lineTo(10, 10);
    c.surface.rectangle(2, 2, 8, 8);
    c.surface.ellipse(10, 2, 20, 8);
    c.surface.selectPen(solidPen(kBlack));
    c.surface.lineTo(12, 10);  // from (10, 10), where the null pen left the position
    EXPECT_EQ(c.changed(), span(10, 11, 10));
}

// The pattern of a styled pen along a horizontal line of `length` pixels on green.
std::string patternOf(PenStyle style, BkMode mode, int length) {
    Canvas c(80, 5, kGreen);
    c.surface.selectPen(Pen{style, 1, kBlack});
    c.surface.setBkColour(kBlue);
    c.surface.setBkMode(mode);
    c.line(0, 2, length, 2);
    std::string out;
    for (int x = 0; x <= length; ++x)
        out += c.at(x, 2) == kBlack ? '#' : c.at(x, 2) == kBlue ? '-' : '.';
    return out;
}

TEST(ImageSurface, StyledPensRepeatTheirPatterns) {
    struct Case {
        PenStyle style;
        std::string period;
    };
    const Case cases[] = {
        {PenStyle::Dash, std::string(18, '#') + std::string(6, '-')},
        {PenStyle::Dot, "###---"},
        {PenStyle::DashDot, "#########------###------"},
        {PenStyle::DashDotDot, "#########---###---###---"},
        {PenStyle::Solid, "#"},
    };
    for (const Case& sc : cases) {
        SCOPED_TRACE(static_cast<int>(sc.style));
        std::string expected;
        while (expected.size() < 60)
            expected += sc.period;
        expected = expected.substr(0, 60) + ".";  // the end point stays unpainted
        EXPECT_EQ(patternOf(sc.style, BkMode::Opaque, 60), expected);
        std::string transparent = expected;
        for (char& ch : transparent)
            if (ch == '-')
                ch = '.';
        EXPECT_EQ(patternOf(sc.style, BkMode::Transparent, 60), transparent);
    }
}

TEST(ImageSurface, StylePhaseRunsOnAcrossAPolylineAndRestartsAtMoveTo) {
    Canvas polyline(40, 5, kGreen);
    polyline.surface.selectPen(dottedPen(kBlack));
    polyline.surface.setBkMode(BkMode::Transparent);
    polyline.surface.moveTo(0, 2);
    polyline.surface.lineTo(4, 2);
    polyline.surface.lineTo(13, 2);
    polyline.surface.lineTo(20, 2);
    EXPECT_EQ(polyline.pixelsOf(kBlack), []() {
        Points p;
        for (int x = 0; x < 20; ++x)
            if (x % 6 < 3)
                p.insert({x, 2});
        return p;
    }());

    Canvas restarted(40, 5, kGreen);
    restarted.surface.selectPen(dottedPen(kBlack));
    restarted.surface.setBkMode(BkMode::Transparent);
    restarted.line(0, 2, 4, 2);   // ###-
    restarted.line(4, 2, 10, 2);  // restarts: ###---
    Points expected = span(0, 2, 2);
    for (Point p : span(4, 6, 2))
        expected.insert(p);
    EXPECT_EQ(restarted.pixelsOf(kBlack), expected);

    // Along a diagonal the pattern counts pixels on the major axis.
    Canvas diagonal(20, 20, kGreen);
    diagonal.surface.selectPen(dottedPen(kBlack));
    diagonal.surface.setBkMode(BkMode::Transparent);
    diagonal.line(0, 0, 12, 12);
    Points dots;
    for (int i = 0; i < 12; ++i)
        if (i % 6 < 3)
            dots.insert({i, i});
    EXPECT_EQ(diagonal.pixelsOf(kBlack), dots);
}

// Clipping skips the steps outside the picture arithmetically: every line drawn on a small
// picture must paint what the same line paints in that window of a large picture.
TEST(ImageSurface, ClippedLinesMatchTheSameLinesInALargerPicture) {
    constexpr int32_t kW = 23, kH = 17, kOffX = 90, kOffY = 80;
    std::mt19937 random(77);
    for (PenStyle style : {PenStyle::Solid, PenStyle::Dot, PenStyle::DashDot}) {
        for (int trial = 0; trial < 400; ++trial) {
            Canvas small(kW, kH, kGreen), large(kW + 2 * kOffX, kH + 2 * kOffY, kGreen);
            for (Canvas* c : {&small, &large}) {
                c->surface.selectPen(Pen{style, 1, kBlack});
                c->surface.setBkColour(kBlue);
            }
            auto coordinate = [&](int32_t extent, int32_t offset) {
                return static_cast<int32_t>(random() % (extent + 2 * offset)) - offset;
            };
            const int32_t x0 = coordinate(kW, kOffX), y0 = coordinate(kH, kOffY);
            const int32_t x1 = coordinate(kW, kOffX), y1 = coordinate(kH, kOffY);
            small.line(x0, y0, x1, y1);
            large.line(x0 + kOffX, y0 + kOffY, x1 + kOffX, y1 + kOffY);
            for (int32_t y = 0; y < kH; ++y)
                for (int32_t x = 0; x < kW; ++x)
                    ASSERT_EQ(small.at(x, y), large.at(x + kOffX, y + kOffY))
                        << "line " << x0 << "," << y0 << " to " << x1 << "," << y1 << " at " << x
                        << "," << y;
        }
    }
}

}  // namespace
}  // namespace render
