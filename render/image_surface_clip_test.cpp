// The clip region of the image surface, with every operation and with random drawing.
#include "render/image_surface.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "render/image_surface_canvas.h"

namespace render {
namespace {

using namespace render::surface_testing;

TEST(ImageSurface, ClipRegionLimitsEveryOperation) {
    Canvas c(40, 20, kGreen);
    // Two overlapping rectangles and one partly outside the picture.
    c.surface.setClipRegion({Rect{2, 2, 10, 8}, Rect{6, 4, 14, 12}, Rect{30, -5, 50, 3}});
    Points inside = box(2, 2, 10, 8);
    for (Point p : box(6, 4, 14, 12))
        inside.insert(p);
    for (Point p : box(30, 0, 40, 3))
        inside.insert(p);

    c.surface.fillRect(Rect{0, 0, 40, 20}, kRed);
    EXPECT_EQ(c.pixelsOf(kRed), inside);

    Canvas lines(40, 20, kGreen);
    lines.surface.setClipRegion({Rect{2, 2, 10, 8}, Rect{6, 4, 14, 12}, Rect{30, -5, 50, 3}});
    for (int y = 0; y < 20; ++y)
        lines.line(0, y, 40, y);
    lines.surface.selectPen(solidPen(kBlack, 3));
    lines.line(0, 10, 39, 10);
    lines.surface.selectBrush(solidBrush(kRed));
    lines.surface.rectangle(0, 0, 40, 20);
    lines.surface.ellipse(0, 0, 40, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            lines.surface.setPixel(x, y, kBlue);
            const bool in = inside.count({x, y}) > 0;
            EXPECT_EQ(lines.at(x, y) != kGreen, in) << x << "," << y;
            EXPECT_EQ(lines.surface.getPixel(x, y), in ? kBlue : kInvalidColour) << x << "," << y;
        }

    // Back to no region: everything is drawable again.
    lines.surface.setClipRegion({});
    lines.surface.setPixel(0, 19, kBlue);
    EXPECT_EQ(lines.surface.getPixel(0, 19), kBlue);
}

TEST(ImageSurface, ClipRegionOutsideThePictureDrawsNothing) {
    Canvas c;
    c.surface.setClipRegion({Rect{100, 100, 200, 200}, Rect{5, 5, 5, 9}});
    c.surface.fillRect(Rect{0, 0, 40, 30}, kRed);
    c.line(0, 0, 39, 29);
    c.surface.setPixel(5, 5, kRed);
    EXPECT_TRUE(c.changed().empty());
    EXPECT_EQ(c.surface.getPixel(5, 5), kInvalidColour);
}

// Random shapes with random pens, brushes and coordinates (extremes included) on a picture that
// is a window of a larger buffer: nothing is written around the window or outside the region.
TEST(ImageSurface, RandomDrawingStaysInsideThePictureAndTheRegion) {
    constexpr int32_t kW = 37, kH = 23, kPad = 4, kStride = kW + 2 * kPad;
    constexpr uint32_t kGuard = 0x00ABCDEFu;
    std::mt19937 random(2024);
    auto coordinate = [&]() -> int32_t {
        switch (random() % 8) {
            case 0:
                return static_cast<int32_t>(random());  // anywhere in int32_t
            case 1:
                return random() % 2 ? 2147483647 : -2147483647 - 1;
            default:
                return static_cast<int32_t>(random() % 60) - 10;
        }
    };
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<uint32_t> buffer(static_cast<size_t>(kStride) * (kH + 2 * kPad), kGuard);
        ImageSurface s(buffer.data() + kPad * kStride + kPad, kW, kH, kStride);
        std::vector<Rect> region;
        if (trial % 3 != 0)
            for (int i = 0; i < 1 + trial % 4; ++i) {
                const int32_t l = static_cast<int32_t>(random() % 45) - 4;
                const int32_t t = static_cast<int32_t>(random() % 30) - 4;
                region.push_back(Rect{l, t, l + static_cast<int32_t>(random() % 20),
                                      t + static_cast<int32_t>(random() % 15)});
            }
        s.setClipRegion(region);
        auto inRegion = [&](int32_t x, int32_t y) {
            if (region.empty())
                return true;
            for (const Rect& r : region)
                if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                    return true;
            return false;
        };
        for (int op = 0; op < 12; ++op) {
            const PenStyle styles[] = {PenStyle::Solid,   PenStyle::Dash,       PenStyle::Dot,
                                       PenStyle::DashDot, PenStyle::DashDotDot, PenStyle::Null};
            s.selectPen(Pen{styles[random() % 6], static_cast<int32_t>(random() % 7) - 1, kRed});
            s.selectBrush(Brush{random() % 4 == 0, kBlue});
            s.setBkMode(random() % 2 ? BkMode::Opaque : BkMode::Transparent);
            const int32_t a = coordinate(), b = coordinate(), c = coordinate(), d = coordinate();
            switch (random() % 7) {
                case 0:
                    s.moveTo(a, b);
                    s.lineTo(c, d);
                    break;
                case 1:
                    s.rectangle(a, b, c, d);
                    break;
                case 2:
                    s.ellipse(a, b, c, d);
                    break;
                case 3:
                    s.fillRect(Rect{a, b, c, d}, kGreen);
                    break;
                case 4:
                    s.setPixel(a % 50, b % 30, kGreen);
                    break;
                case 5:
                    s.blit(a % 50, b % 30,
                           Bitmap(static_cast<int32_t>(random() % 9) + 1, 5, 0x123456));
                    break;
                default:
                    s.selectFont(Font{random() % 2 ? FontFace::Text : FontFace::Symbol,
                                      static_cast<int32_t>(random() % 40) - 5, 400});
                    s.textOut(a % 50, b % 30, "Wq|\xE9 12");
                    break;
            }
        }
        for (int32_t y = -kPad; y < kH + kPad; ++y)
            for (int32_t x = -kPad; x < kW + kPad; ++x) {
                const uint32_t p = buffer[static_cast<size_t>(y + kPad) * kStride + x + kPad];
                const bool drawable = x >= 0 && x < kW && y >= 0 && y < kH && inRegion(x, y);
                if (!drawable) {
                    ASSERT_EQ(p, kGuard) << "trial " << trial << " at " << x << "," << y;
                }
            }
    }
}

}  // namespace
}  // namespace render
