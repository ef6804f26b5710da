#include "image_surface.h"

#include <algorithm>
#include <cmath>

#include "text_engine.h"

namespace render {

namespace {

int64_t floorDiv2(int64_t v) {
    return v >= 0 ? v / 2 : -((1 - v) / 2);
}
int64_t ceilDiv2(int64_t v) {
    return -floorDiv2(-v);
}

using U128 = unsigned __int128;

int64_t isqrt(U128 v) {
    U128 r = static_cast<U128>(std::sqrt(static_cast<double>(v)));
    while (r > 0 && r * r > v)
        --r;
    while ((r + 1) * (r + 1) <= v)
        ++r;
    return static_cast<int64_t>(r);
}

// The pixels x of row y inside the ellipse inscribed in the W × H pixels from (l, t): those
// whose centres satisfy ((x + 1/2 - cx) / (W/2))² + ((y + 1/2 - cy) / (H/2))² <= 1. A row of
// the box that no centre reaches (very thin ellipses) keeps its middle pixel or two, so the
// ellipse always touches the top and bottom of its box. False outside the box's rows.
bool ellipseRow(int64_t l, int64_t t, int64_t W, int64_t H, int64_t y, int64_t& xs, int64_t& xe) {
    if (W <= 0 || H <= 0 || y < t || y >= t + H)
        return false;
    const int64_t v = 2 * (y - t) + 1 - H;  // |v| < H
    int64_t umax;
    if (W < (int64_t{1} << 31) && H < (int64_t{1} << 31)) {  // exact: the products fit
        using I128 = __int128;
        umax = isqrt(static_cast<U128>(I128{W} * W * (I128{H} * H - I128{v} * v) / (I128{H} * H)));
    } else {  // boxes far larger than any picture: precision does not matter
        const long double f = static_cast<long double>(v) / static_cast<long double>(H);
        umax = static_cast<int64_t>(static_cast<long double>(W) * std::sqrt(1.0L - f * f));
    }
    xs = ceilDiv2(2 * l + W - 1 - umax);
    xe = floorDiv2(2 * l + W - 1 + umax);
    if (xs > xe) {
        xs = l + (W - 1) / 2;
        xe = l + W / 2;
    }
    return true;
}

}  // namespace

ImageSurface::ImageSurface(Bitmap& picture)
    : ImageSurface(picture.width > 0 && picture.height > 0 &&
                           picture.pixels.size() >= static_cast<size_t>(picture.width) *
                                                        static_cast<size_t>(picture.height)
                       ? picture.pixels.data()
                       : nullptr,
                   picture.width, picture.height, picture.width) {}

ImageSurface::ImageSurface(uint32_t* pixels, int32_t width, int32_t height, int32_t stride)
    : pixels_(pixels), width_(width), height_(height), stride_(stride) {
    if (!pixels || width <= 0 || height <= 0 || stride < width) {
        pixels_ = nullptr;
        width_ = height_ = stride_ = 0;
    }
    box_ = Rect{0, 0, width_, height_};
}

template <class F>
void ImageSurface::forEachVisibleRun(int64_t y, int64_t left, int64_t right, F&& f) const {
    if (y < box_.top || y >= box_.bottom)
        return;
    const int64_t l = std::max<int64_t>(left, box_.left);
    const int64_t r = std::min<int64_t>(right, box_.right);
    if (l >= r)
        return;
    if (!region_) {
        f(static_cast<int32_t>(y), static_cast<int32_t>(l), static_cast<int32_t>(r));
        return;
    }
    const Band* band = bandAt(static_cast<int32_t>(y));
    if (!band)
        return;
    for (uint32_t i = band->first; i < band->first + band->count; ++i) {
        const int64_t a = std::max<int64_t>(l, spans_[i].left);
        const int64_t b = std::min<int64_t>(r, spans_[i].right);
        if (a < b)
            f(static_cast<int32_t>(y), static_cast<int32_t>(a), static_cast<int32_t>(b));
    }
}

void ImageSurface::fillSpan(int64_t y, int64_t left, int64_t right, uint32_t pixel) {
    forEachVisibleRun(y, left, right, [&](int32_t yy, int32_t a, int32_t b) {
        std::fill(row(yy) + a, row(yy) + b, pixel);
    });
}

void ImageSurface::fillBox(int64_t left, int64_t top, int64_t right, int64_t bottom,
                           uint32_t pixel) {
    const int64_t t = std::max<int64_t>(top, box_.top);
    const int64_t b = std::min<int64_t>(bottom, box_.bottom);
    for (int64_t y = t; y < b; ++y)
        fillSpan(y, left, right, pixel);
}

Pen ImageSurface::selectPen(const Pen& pen) {
    return std::exchange(pen_, pen);
}
Brush ImageSurface::selectBrush(const Brush& brush) {
    return std::exchange(brush_, brush);
}
Font ImageSurface::selectFont(const Font& font) {
    return std::exchange(font_, font);
}
Colour ImageSurface::setTextColour(Colour colour) {
    return std::exchange(textColour_, colour);
}
Colour ImageSurface::setBkColour(Colour colour) {
    return std::exchange(bkColour_, colour);
}
Colour ImageSurface::bkColour() const {
    return bkColour_;
}
BkMode ImageSurface::setBkMode(BkMode mode) {
    return std::exchange(bkMode_, mode);
}

TextMetrics ImageSurface::textMetrics() {
    return TextEngine::shared().metrics(font_);
}

Size ImageSurface::textExtent(std::string_view text) {
    return TextEngine::shared().extent(font_, text);
}

void ImageSurface::textOut(int32_t x, int32_t y, std::string_view text) {
    if (!pixels_ || text.empty())
        return;
    const TextRun run = TextEngine::shared().layout(font_, text);
    const int64_t right = int64_t{x} + run.width;
    const int64_t bottom = int64_t{y} + run.metrics.height;
    if (bkMode_ == BkMode::Opaque)
        fillBox(x, y, right, bottom, toPixel(bkColour_));

    const uint32_t ink = toPixel(textColour_);
    const uint32_t inkR = ink >> 16 & 0xFF, inkG = ink >> 8 & 0xFF, inkB = ink & 0xFF;
    for (const TextRun::Item& item : run.items) {
        const Glyph& g = *item.glyph;
        const int64_t gx = int64_t{x} + item.penX + g.left;
        const int64_t gy = int64_t{y} + run.metrics.ascent - g.top;
        const int64_t left = std::max<int64_t>(gx, x);
        const int64_t limit = std::min<int64_t>(gx + g.width, right);
        for (int32_t r = 0; r < g.rows; ++r) {
            const int64_t yy = gy + r;
            if (yy < y || yy >= bottom)
                continue;
            const uint8_t* cov = g.coverage.data() + static_cast<size_t>(r) * g.width;
            forEachVisibleRun(yy, left, limit, [&](int32_t py, int32_t a, int32_t b) {
                uint32_t* dst = row(py);
                for (int32_t px = a; px < b; ++px) {
                    const uint32_t c = cov[px - gx];
                    if (c == 0)
                        continue;
                    if (c == 255) {
                        dst[px] = ink;
                        continue;
                    }
                    const uint32_t d = dst[px], k = 255 - c;
                    const uint32_t red = (inkR * c + (d >> 16 & 0xFF) * k + 127) / 255;
                    const uint32_t green = (inkG * c + (d >> 8 & 0xFF) * k + 127) / 255;
                    const uint32_t blue = (inkB * c + (d & 0xFF) * k + 127) / 255;
                    dst[px] = 0xFF000000u | red << 16 | green << 8 | blue;
                }
            });
        }
    }
}

void ImageSurface::rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (!pixels_)
        return;
    const int64_t l = std::min(left, right), r = std::max(left, right);
    const int64_t t = std::min(top, bottom), b = std::max(top, bottom);
    if (l == r || t == b)
        return;
    const bool pen = pen_.style != PenStyle::Null;
    if (!brush_.hollow)
        pen ? fillBox(l + 1, t + 1, r - 1, b - 1, toPixel(brush_.colour))
            : fillBox(l, t, r - 1, b - 1, toPixel(brush_.colour));
    if (!pen)
        return;
    if (pen_.width <= 1 && pen_.style == PenStyle::Solid) {
        const uint32_t ink = toPixel(pen_.colour);
        fillSpan(t, l, r, ink);
        fillSpan(b - 1, l, r, ink);
        fillBox(l, t + 1, l + 1, b - 1, ink);
        fillBox(r - 1, t + 1, r, b - 1, ink);
        return;
    }
    // Styled or wide: the outline as a closed polyline clockwise from the top-left corner.
    const int32_t x0 = static_cast<int32_t>(l), y0 = static_cast<int32_t>(t);
    const int32_t x1 = static_cast<int32_t>(r - 1), y1 = static_cast<int32_t>(b - 1);
    const int32_t corners[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    uint32_t phase = 0;
    for (int i = 0; i < 4; ++i) {
        const auto& p = corners[i];
        const auto& q = corners[i + 1];
        if (pen_.width > 1)
            wideLine(p[0], p[1], q[0], q[1], pen_.width, toPixel(pen_.colour));
        else
            thinLine(p[0], p[1], q[0], q[1], phase);
    }
}

void ImageSurface::ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (!pixels_)
        return;
    const int64_t l = std::min(left, right), r = std::max(left, right);
    const int64_t t = std::min(top, bottom), b = std::max(top, bottom);
    const int64_t W = r - l, H = b - t;
    if (W <= 0 || H <= 0)
        return;
    const bool fill = !brush_.hollow;
    if (pen_.style == PenStyle::Null) {
        if (fill)
            fillEllipse(l, t, W, H);
    } else if (pen_.width > 1) {
        wideEllipse(l, t, W, H, fill);
    } else {
        thinEllipse(l, t, W, H, fill);
    }
}

void ImageSurface::fillEllipse(int64_t l, int64_t t, int64_t W, int64_t H) {
    const uint32_t paint = toPixel(brush_.colour);
    int64_t xs, xe;
    for (int64_t y = std::max<int64_t>(t, box_.top); y < std::min<int64_t>(t + H, box_.bottom); ++y)
        if (ellipseRow(l, t, W - 1, H - 1, y, xs, xe))
            fillSpan(y, xs, xe + 1, paint);
}

void ImageSurface::wideEllipse(int64_t l, int64_t t, int64_t W, int64_t H, bool fill) {
    // A ring centred on the 1-pixel outline: `lo` pixels outside it, `hi` inside.
    const int64_t lo = pen_.width / 2, hi = pen_.width - 1 - lo;
    const int64_t ol = l - lo, ot = t - lo, oW = W + pen_.width - 1, oH = H + pen_.width - 1;
    const int64_t il = l + hi + 1, it = t + hi + 1, iW = W - pen_.width - 1,
                  iH = H - pen_.width - 1;
    const int64_t y0 = std::max<int64_t>(ot, box_.top);
    const int64_t y1 = std::min<int64_t>(ot + oH, box_.bottom);
    int64_t xs, xe;
    for (int64_t y = y0; y < y1; ++y) {
        if (!ellipseRow(ol, ot, oW, oH, y, xs, xe))
            continue;
        int64_t is = 1, ie = 0;
        const bool inside = ellipseRow(il, it, iW, iH, y, is, ie);
        outlineRow(y, xs, xe, is, ie, inside, fill);
    }
}

void ImageSurface::thinEllipse(int64_t l, int64_t t, int64_t W, int64_t H, bool fill) {
    // The outline: the pixels of the shape with a 4-neighbour outside it.
    auto span = [&](int64_t y, int64_t& s, int64_t& e) {
        if (!ellipseRow(l, t, W, H, y, s, e)) {
            s = 1;
            e = 0;  // empty
        }
    };
    const int64_t y0 = std::max<int64_t>(t, box_.top);
    const int64_t y1 = std::min<int64_t>(t + H, box_.bottom);
    if (y0 >= y1)
        return;
    int64_t ps, pe, cs, ce, ns, ne;
    span(y0 - 1, ps, pe);
    span(y0, cs, ce);
    for (int64_t y = y0; y < y1; ++y) {
        span(y + 1, ns, ne);
        const int64_t is = std::max({cs + 1, ps, ns});
        const int64_t ie = std::min({ce - 1, pe, ne});
        outlineRow(y, cs, ce, is, ie, is <= ie, fill);
        ps = cs, pe = ce;
        cs = ns, ce = ne;
    }
}

void ImageSurface::outlineRow(int64_t y, int64_t xs, int64_t xe, int64_t is, int64_t ie,
                              bool inside, bool fill) {
    const uint32_t ink = toPixel(pen_.colour);
    if (!inside) {
        fillSpan(y, xs, xe + 1, ink);
        return;
    }
    if (fill)
        fillSpan(y, is, ie + 1, toPixel(brush_.colour));
    fillSpan(y, xs, is, ink);
    fillSpan(y, ie + 1, xe + 1, ink);
}

void ImageSurface::fillRect(const Rect& rect, Colour colour) {
    if (pixels_)
        fillBox(rect.left, rect.top, rect.right, rect.bottom, toPixel(colour));
}

void ImageSurface::setPixel(int32_t x, int32_t y, Colour colour) {
    if (pixels_ && visible(x, y))
        row(y)[x] = toPixel(colour);
}

Colour ImageSurface::getPixel(int32_t x, int32_t y) {
    if (!pixels_ || !visible(x, y))
        return kInvalidColour;
    return platform::pixelToColour(row(y)[x] & 0xFFFFFFu);
}

void ImageSurface::blit(int32_t x, int32_t y, const Bitmap& bitmap) {
    if (!pixels_ || bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.pixels.size() <
            static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height))
        return;
    for (int32_t r = 0; r < bitmap.height; ++r) {
        const uint32_t* src = bitmap.pixels.data() + static_cast<size_t>(r) * bitmap.width;
        forEachVisibleRun(int64_t{y} + r, x, int64_t{x} + bitmap.width,
                          [&](int32_t py, int32_t a, int32_t b) {
                              uint32_t* dst = row(py);
                              for (int32_t px = a; px < b; ++px)
                                  dst[px] = 0xFF000000u | src[px - x];
                          });
    }
}

}  // namespace render
