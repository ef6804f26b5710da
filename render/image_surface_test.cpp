#include "render/image_surface.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/image_surface_canvas.h"

namespace render {
namespace {

using namespace render::surface_testing;

TEST(ImageSurface, InitialStateIsBlackPenWhiteBrushOpaqueAtOrigin) {
    Canvas c(20, 10, kRed);
    EXPECT_EQ(c.surface.bkColour(), kWhite);
    c.surface.lineTo(4, 0);  // from the initial current position (0, 0)
    EXPECT_EQ(c.pixelsOf(kBlack), span(0, 3, 0));
    c.surface.rectangle(5, 2, 10, 7);
    EXPECT_EQ(c.pixelsOf(kWhite), box(6, 3, 9, 6));  // white brush inside the black outline
    EXPECT_EQ(c.surface.selectPen(solidPen(kBlue)), (Pen{PenStyle::Solid, 1, kBlack}));
    EXPECT_EQ(c.surface.selectBrush(solidBrush(kBlue)), (Brush{false, kWhite}));
    EXPECT_EQ(c.surface.selectFont(Font{FontFace::Symbol, 20, 700}), Font{});
    EXPECT_EQ(c.surface.setTextColour(kRed), kBlack);
    EXPECT_EQ(c.surface.setBkMode(BkMode::Transparent), BkMode::Opaque);
}

TEST(ImageSurface, RectangleOutlineAndFillExcludeRightAndBottom) {
    for (bool reversed : {false, true}) {
        Canvas c;
        c.surface.selectBrush(solidBrush(kRed));
        reversed ? c.surface.rectangle(8, 6, 2, 2) : c.surface.rectangle(2, 2, 8, 6);
        EXPECT_EQ(c.pixelsOf(kRed), box(3, 3, 7, 5));
        Points outline = box(2, 2, 8, 6);
        for (Point p : box(3, 3, 7, 5))
            outline.erase(p);
        EXPECT_EQ(c.pixelsOf(kBlack), outline);
    }
}

TEST(ImageSurface, RectangleBrushAndPenVariants) {
    Canvas hollow(20, 20, kGreen);
    hollow.surface.selectBrush(Brush{true, kRed});
    hollow.surface.rectangle(2, 2, 8, 6);
    EXPECT_EQ(hollow.pixelsOf(kGreen).count({4, 4}), 1u);
    EXPECT_EQ(hollow.changed(kGreen).size(), 2u * 6 + 2u * 2);

    Canvas nullPen;
    nullPen.surface.selectPen(Pen{PenStyle::Null, 1, kBlack});
    nullPen.surface.selectBrush(solidBrush(kRed));
    nullPen.surface.rectangle(2, 2, 8, 6);
    EXPECT_EQ(nullPen.changed(), box(2, 2, 7, 5));  // one pixel smaller, as GDI does

    Canvas thin;
    thin.surface.selectBrush(solidBrush(kRed));
    thin.surface.rectangle(4, 2, 5, 8);  // one pixel wide: outline only
    EXPECT_EQ(thin.pixelsOf(kBlack), box(4, 2, 5, 8));
    EXPECT_TRUE(thin.pixelsOf(kRed).empty());

    Canvas empty;
    empty.surface.rectangle(4, 2, 4, 8);
    EXPECT_TRUE(empty.changed().empty());

    Canvas dotted(40, 20, kGreen);
    dotted.surface.selectPen(dottedPen(kBlack));
    dotted.surface.selectBrush(Brush{true, kRed});
    dotted.surface.setBkMode(BkMode::Transparent);
    dotted.surface.rectangle(2, 2, 30, 10);
    // Clockwise from the top-left corner: 3 on, 3 off along the top edge.
    EXPECT_EQ(dotted.at(2, 2), kBlack);
    EXPECT_EQ(dotted.at(4, 2), kBlack);
    EXPECT_EQ(dotted.at(5, 2), kGreen);
    EXPECT_EQ(dotted.at(8, 2), kBlack);
    EXPECT_EQ(dotted.at(16, 5), kGreen);  // inside untouched
}

TEST(ImageSurface, FillRectFillsExactlyTheHalfOpenRectangle) {
    Canvas c;
    c.surface.fillRect(Rect{3, 4, 9, 7}, kBlue);
    EXPECT_EQ(c.changed(), box(3, 4, 9, 7));
    EXPECT_EQ(c.pixelsOf(kBlue), box(3, 4, 9, 7));
    c.surface.fillRect(Rect{9, 4, 3, 7}, kRed);  // inverted: nothing
    c.surface.fillRect(Rect{-100, -100, -50, 200}, kRed);
    EXPECT_TRUE(c.pixelsOf(kRed).empty());
}

TEST(ImageSurface, EllipseIsInscribedInTheHalfOpenBox) {
    struct Case {
        int l, t, r, b;
    };
    for (const Case& e :
         {Case{2, 2, 12, 10}, Case{3, 1, 16, 14}, Case{1, 1, 4, 20}, Case{5, 5, 7, 7}}) {
        SCOPED_TRACE(::testing::Message() << e.l << "," << e.t << "," << e.r << "," << e.b);
        Canvas c;
        c.surface.selectBrush(solidBrush(kRed));
        c.surface.ellipse(e.l, e.t, e.r, e.b);
        const Points all = c.changed();
        ASSERT_FALSE(all.empty());
        int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
        for (auto [x, y] : all) {
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
            // Symmetric about the box centre.
            EXPECT_EQ(all.count({e.l + e.r - 1 - x, y}), 1u);
            EXPECT_EQ(all.count({x, e.t + e.b - 1 - y}), 1u);
        }
        EXPECT_EQ(minX, e.l);
        EXPECT_EQ(maxX, e.r - 1);
        EXPECT_EQ(minY, e.t);
        EXPECT_EQ(maxY, e.b - 1);
        if (e.r - e.l >= 4 && e.b - e.t >= 4) {  // corners stay outside
            EXPECT_EQ(c.at(e.l, e.t), kWhite);
            EXPECT_EQ(c.at(e.r - 1, e.b - 1), kWhite);
        }
        // Every red pixel is enclosed: its four neighbours are painted too.
        for (auto [x, y] : c.pixelsOf(kRed))
            for (Point n : {Point{x - 1, y}, Point{x + 1, y}, Point{x, y - 1}, Point{x, y + 1}})
                EXPECT_EQ(all.count(n), 1u);
    }
}

TEST(ImageSurface, EllipseFillAndOutlineColours) {
    Canvas c;
    c.surface.selectPen(solidPen(kBlue));
    c.surface.selectBrush(solidBrush(kRed));
    c.surface.ellipse(2, 2, 22, 16);
    EXPECT_EQ(c.at(11, 8), kRed);   // centre: the brush
    EXPECT_EQ(c.at(2, 8), kBlue);   // left end of the middle row: the pen
    EXPECT_EQ(c.at(21, 8), kBlue);  // right end (right - 1)
    EXPECT_EQ(c.at(11, 2), kBlue);
    EXPECT_EQ(c.at(11, 15), kBlue);
    EXPECT_EQ(c.at(22, 8), kWhite);
    EXPECT_EQ(c.at(11, 16), kWhite);

    Canvas hollow(30, 20, kGreen);
    hollow.surface.selectBrush(Brush{true, kRed});
    hollow.surface.ellipse(2, 2, 22, 16);
    EXPECT_EQ(hollow.at(11, 8), kGreen);
    EXPECT_EQ(hollow.at(2, 8), kBlack);
    EXPECT_TRUE(hollow.pixelsOf(kRed).empty());

    Canvas wide;
    wide.surface.selectPen(solidPen(kBlue, 3));
    wide.surface.selectBrush(solidBrush(kRed));
    wide.surface.ellipse(5, 5, 25, 25);
    for (int x : {4, 5, 6})
        EXPECT_EQ(wide.at(x, 15), kBlue) << x;
    EXPECT_EQ(wide.at(3, 15), kWhite);
    EXPECT_EQ(wide.at(7, 15), kRed);
    EXPECT_EQ(wide.at(15, 15), kRed);
}

TEST(ImageSurface, GetAndSetPixel) {
    Canvas c(10, 10, kGreen);
    c.surface.setPixel(3, 4, kRed);
    EXPECT_EQ(c.surface.getPixel(3, 4), kRed);
    EXPECT_EQ(c.surface.getPixel(4, 4), kGreen);
    for (Point p : {Point{-1, 0}, Point{0, -1}, Point{10, 0}, Point{0, 10}}) {
        c.surface.setPixel(p.first, p.second, kRed);  // ignored
        EXPECT_EQ(c.surface.getPixel(p.first, p.second), kInvalidColour);
    }
    EXPECT_EQ(c.pixelsOf(kRed), (Points{{3, 4}}));
}

TEST(ImageSurface, WrittenPixelsAreOpaqueRgb32AndReadsIgnoreTheTopByte) {
    Canvas c(10, 10, kGreen);  // the picture's own pixels have a zero top byte
    c.surface.setPixel(1, 1, kRed);
    c.line(0, 5, 9, 5);
    c.surface.fillRect(Rect{0, 7, 3, 9}, kBlue);
    c.surface.blit(6, 0, Bitmap(2, 2, 0x123456));
    for (Point p : {Point{1, 1}, Point{4, 5}, Point{1, 8}, Point{7, 1}})
        EXPECT_EQ(c.picture.at(p.first, p.second) >> 24, 0xFFu);
    EXPECT_EQ(c.picture.at(1, 1), 0xFFFF0000u);
    EXPECT_EQ(c.picture.at(0, 0), 0x0000FF00u);
    EXPECT_EQ(c.surface.getPixel(0, 0), kGreen);
    EXPECT_EQ(c.surface.getPixel(7, 1), 0x563412u);
}

TEST(ImageSurface, ASecondSurfaceOverThePictureSeesThePixels) {
    Bitmap picture(20, 20);
    {
        ImageSurface first(picture);
        first.selectPen(solidPen(kRed));
        first.moveTo(0, 3);
        first.lineTo(10, 3);
    }
    ImageSurface second(picture);
    EXPECT_EQ(second.getPixel(5, 3), kRed);
    EXPECT_EQ(second.getPixel(10, 3), kWhite);
    second.lineTo(0, 5);  // a fresh state: black pen from (0, 0)
    EXPECT_EQ(second.getPixel(0, 2), kBlack);
}

TEST(ImageSurface, ExternalBufferWithStrideLeavesThePaddingAlone) {
    std::vector<uint32_t> buffer(12 * 5, 0xABCDEFu);
    ImageSurface s(buffer.data(), 10, 5, 12);
    s.fillRect(Rect{-5, -5, 50, 50}, kBlack);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(buffer[y * 12 + x], x < 10 ? 0xFF000000u : 0xABCDEFu);
    EXPECT_EQ(s.width(), 10);
    EXPECT_EQ(s.height(), 5);

    ImageSurface bad(buffer.data(), 10, 5, 4);  // stride below the width: nothing to draw on
    bad.fillRect(Rect{0, 0, 10, 5}, kWhite);
    EXPECT_EQ(bad.getPixel(0, 0), kInvalidColour);
    EXPECT_EQ(buffer[0], 0xFF000000u);

    Bitmap broken;  // pixels missing
    broken.width = 5;
    broken.height = 5;
    ImageSurface none(broken);
    none.fillRect(Rect{0, 0, 5, 5}, kWhite);
    none.textOut(0, 0, "x");
    EXPECT_EQ(none.getPixel(0, 0), kInvalidColour);
}

TEST(ImageSurface, BlitCopiesAsItIsAndClips) {
    Bitmap stamp(3, 2);
    const uint32_t colours[] = {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x010203};
    std::copy(std::begin(colours), std::end(colours), stamp.pixels.begin());

    Canvas c(10, 10, kGreen);
    c.surface.blit(4, 5, stamp);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(c.picture.at(4 + x, 5 + y) & 0xFFFFFF, colours[y * 3 + x]);
    EXPECT_EQ(c.changed(kGreen).size(), 6u);

    Canvas corner(10, 10, kGreen);
    corner.surface.blit(-1, -1, stamp);  // only the bottom-right 2 × 1 lands
    EXPECT_EQ(corner.changed(kGreen), (Points{{0, 0}, {1, 0}}));
    EXPECT_EQ(corner.picture.at(0, 0) & 0xFFFFFF, 0xDDEEFFu);

    Canvas clipped(10, 10, kGreen);
    clipped.surface.setClipRegion({Rect{5, 0, 6, 10}});
    clipped.surface.blit(4, 5, stamp);
    EXPECT_EQ(clipped.changed(kGreen), (Points{{5, 5}, {5, 6}}));

    Bitmap inconsistent(3, 2);
    inconsistent.pixels.resize(2);
    clipped.surface.blit(0, 0, inconsistent);  // refused, no read past the pixels
    EXPECT_EQ(clipped.changed(kGreen).size(), 2u);
}

TEST(ImageSurface, HugeShapesAreClipped) {
    Canvas c(30, 20);
    c.surface.selectBrush(solidBrush(kRed));
    c.surface.ellipse(-2000000000, -2000000000, 2000000000, 2000000000);
    c.surface.rectangle(-2000000000, -2000000000, 2000000000, 2000000000);
    c.surface.selectPen(solidPen(kBlue, 5));
    c.surface.ellipse(-2000000000, -2000000000, 2000000000, 2000000000);
    c.line(-2000000000, -2000000000, 2000000000, 2000000000);
    EXPECT_EQ(c.at(0, 0), kBlue);
    EXPECT_EQ(c.at(29, 0), kRed);
}

}  // namespace
}  // namespace render
