#pragma once
// A picture filled with one colour and an image surface over it, with the point sets the tests
// of the image surface compare.

#include <set>
#include <utility>

#include "render/image_surface.h"

namespace render::surface_testing {

constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kBlack = 0x000000;
constexpr Colour kRed = platform::rgb(255, 0, 0);
constexpr Colour kGreen = platform::rgb(0, 255, 0);
constexpr Colour kBlue = platform::rgb(0, 0, 255);

using Point = std::pair<int, int>;
using Points = std::set<Point>;

// A picture filled with one colour and a surface over it.
struct Canvas {
    Bitmap picture;
    ImageSurface surface;
    explicit Canvas(int32_t w = 40, int32_t h = 30, Colour fill = kWhite)
        : picture(w, h, platform::colourToPixel(fill)), surface(picture) {}

    Colour at(int x, int y) const { return platform::pixelToColour(picture.at(x, y) & 0xFFFFFF); }
    // Every pixel of colour c.
    Points pixelsOf(Colour c) const {
        Points out;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (at(x, y) == c)
                    out.insert({x, y});
        return out;
    }
    // Every pixel that is no longer `background`.
    Points changed(Colour background = kWhite) const {
        Points out;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (at(x, y) != background)
                    out.insert({x, y});
        return out;
    }
    void line(int x0, int y0, int x1, int y1) {
        surface.moveTo(x0, y0);
        surface.lineTo(x1, y1);
    }
};

inline Points span(int x0, int x1, int y) {  // x0..x1 inclusive on row y
    Points out;
    for (int x = x0; x <= x1; ++x)
        out.insert({x, y});
    return out;
}

inline Points box(int l, int t, int r, int b) {  // l..r-1 × t..b-1
    Points out;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x)
            out.insert({x, y});
    return out;
}

}  // namespace render::surface_testing
