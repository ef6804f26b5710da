// The line rasterisers of the image surface: 1-pixel lines stepped along their major axis,
// with the pen styles' dash patterns, and wide solid lines with round ends.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "image_surface.h"

namespace render {

namespace {

// Styled pens repeat every 24 pixels; bit i of a mask is set where position i is drawn.
constexpr uint32_t kStylePeriod = 24;

constexpr uint32_t runsMask(std::initializer_list<int> runs) {
    uint32_t mask = 0;
    uint32_t pos = 0;
    bool on = true;
    while (pos < kStylePeriod)
        for (int run : runs) {
            for (int i = 0; i < run && pos < kStylePeriod; ++i, ++pos)
                if (on)
                    mask |= 1u << pos;
            on = !on;
        }
    return mask;
}

constexpr uint32_t styleMask(PenStyle style) {
    switch (style) {
        case PenStyle::Dash:
            return runsMask({18, 6});
        case PenStyle::Dot:
            return runsMask({3, 3});
        case PenStyle::DashDot:
            return runsMask({9, 6, 3, 6});
        case PenStyle::DashDotDot:
            return runsMask({9, 3, 3, 3, 3, 3});
        default:
            return ~0u;
    }
}

// An edge of a wide segment's body: on row ys an edge from ylo to yhi crosses at
// x = x0 + (ys - y0) · k (a flat edge: from x0 to k).
struct Edge {
    double ylo, yhi, y0, x0, k;
    bool flat;
};

// The edges of the body of the segment a..b of half width r, the segment moved by ±r across
// itself; none for a segment of no length.
int segmentEdges(double ax, double ay, double bx, double by, double r, Edge (&edges)[4]) {
    const double len = std::hypot(bx - ax, by - ay);
    if (!(len > 0))
        return 0;
    const double nx = -(by - ay) / len * r, ny = (bx - ax) / len * r;
    const double q[4][2] = {
        {ax + nx, ay + ny}, {bx + nx, by + ny}, {bx - nx, by - ny}, {ax - nx, ay - ny}};
    for (int e = 0; e < 4; ++e) {
        const double* p = q[e];
        const double* n = q[(e + 1) % 4];
        const bool flat = p[1] == n[1];
        edges[e] = {std::min(p[1], n[1]),
                    std::max(p[1], n[1]),
                    p[1],
                    flat ? std::min(p[0], n[0]) : p[0],
                    flat ? std::max(p[0], n[0]) : (n[0] - p[0]) / (n[1] - p[1]),
                    flat};
    }
    return 4;
}

}  // namespace

void ImageSurface::moveTo(int32_t x, int32_t y) {
    x_ = x;
    y_ = y;
    phase_ = 0;
}

void ImageSurface::lineTo(int32_t x, int32_t y) {
    if (pixels_ && pen_.style != PenStyle::Null) {
        if (pen_.width > 1)
            wideLine(x_, y_, x, y, pen_.width, toPixel(pen_.colour));
        else
            thinLine(x_, y_, x, y, phase_);
    }
    x_ = x;
    y_ = y;
}

// Narrows steps first..last to those whose minor coordinate n0 + ns·k lies inside the box too:
// k from kLo to kHi. k(i) >= K when 2·i·minor + major - 1 >= 2·major·K; k(i) <= K when
// 2·i·minor <= 2·major·(K + 1) - major. False when no step is left.
bool ImageSurface::keepMinorInBox(const LineSteps& s, int64_t& first, int64_t& last) const {
    using I128 = __int128;
    const int64_t twoMajor = 2 * s.major, twoMinor = 2 * s.minor;
    const int64_t minorLo = s.xMajor ? box_.top : box_.left;
    const int64_t minorHi = (s.xMajor ? box_.bottom : box_.right) - 1;
    const int64_t kLo = s.ns > 0 ? minorLo - s.n0 : s.n0 - minorHi;
    const int64_t kHi = s.ns > 0 ? minorHi - s.n0 : s.n0 - minorLo;
    if (kHi < 0)
        return false;
    if (s.minor == 0) {
        if (kLo > 0)
            return false;
    } else {
        if (kLo > 0) {
            const I128 num = I128{twoMajor} * kLo - s.major + 1;
            first = std::max(first, static_cast<int64_t>((num + twoMinor - 1) / twoMinor));
        }
        const I128 num = I128{twoMajor} * (kHi + 1) - s.major;
        last = std::min(last, static_cast<int64_t>(num / twoMinor));
    }
    return first <= last;
}

// Steps first..last of a 1-pixel line: step i paints major = m0 + ms·i and
// minor = n0 + ns·floor((2·i·minor + major - 1) / (2·major)).
template <bool Region, bool Styled>
void ImageSurface::thinLineSteps(const LineSteps& s, int64_t first, int64_t last, uint32_t phase) {
    const uint32_t ink = toPixel(pen_.colour);
    const uint32_t gap = toPixel(bkColour_);
    const bool paintGaps = bkMode_ == BkMode::Opaque;
    const uint32_t mask = styleMask(pen_.style);
    const int64_t twoMajor = 2 * s.major, twoMinor = 2 * s.minor;
    using I128 = __int128;

    if (!keepMinorInBox(s, first, last))
        return;

    const I128 start = I128{2 * first} * s.minor + s.major - 1;
    int64_t rem = static_cast<int64_t>(start % twoMajor);
    int64_t x =
        s.xMajor ? s.m0 + s.ms * first : s.n0 + s.ns * static_cast<int64_t>(start / twoMajor);
    int64_t y =
        s.xMajor ? s.n0 + s.ns * static_cast<int64_t>(start / twoMajor) : s.m0 + s.ms * first;
    uint32_t* p = row(static_cast<int32_t>(y)) + x;
    // Pointer and coordinate moves of a major and of a minor step.
    const ptrdiff_t majorStep = s.xMajor ? s.ms : s.ms * stride_;
    const ptrdiff_t minorStep = s.xMajor ? s.ns * stride_ : s.ns;
    const int64_t majorDx = s.xMajor ? s.ms : 0, majorDy = s.xMajor ? 0 : s.ms;
    const int64_t minorDx = s.xMajor ? 0 : s.ns, minorDy = s.xMajor ? s.ns : 0;
    uint32_t ph = static_cast<uint32_t>((phase + first % kStylePeriod) % kStylePeriod);
    const Band* band = nullptr;  // the band of the last row looked up (Region only)
    for (int64_t i = first;; ++i) {
        bool inside = true;
        if (Region) {
            if (!band || y < band->top || y >= band->bottom)
                band = bandAt(static_cast<int32_t>(y));
            inside = band && inSpans(*band, x);
        }
        if (inside) {
            if (!Styled || (mask >> ph & 1))
                *p = ink;
            else if (paintGaps)
                *p = gap;
        }
        if (i == last)
            break;
        p += majorStep;
        if (Region)
            x += majorDx, y += majorDy;
        rem += twoMinor;
        if (rem >= twoMajor) {
            rem -= twoMajor;
            p += minorStep;
            if (Region)
                x += minorDx, y += minorDy;
        }
        if (Styled && ++ph == kStylePeriod)
            ph = 0;
    }
}

void ImageSurface::thinLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t& phase) {
    const int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const int64_t n = std::max(adx, ady);
    if (n == 0)
        return;
    LineSteps s;
    s.xMajor = adx >= ady;
    s.major = s.xMajor ? adx : ady;
    s.minor = s.xMajor ? ady : adx;
    s.m0 = s.xMajor ? x0 : y0;
    s.n0 = s.xMajor ? y0 : x0;
    s.ms = (s.xMajor ? dx : dy) < 0 ? -1 : 1;
    s.ns = (s.xMajor ? dy : dx) < 0 ? -1 : 1;
    // Only the steps whose major coordinate lies inside the box.
    const int64_t lo = s.xMajor ? box_.left : box_.top;
    const int64_t hi = (s.xMajor ? box_.right : box_.bottom) - 1;
    int64_t first = s.ms > 0 ? lo - s.m0 : s.m0 - hi;
    int64_t last = s.ms > 0 ? hi - s.m0 : s.m0 - lo;
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, n - 1);
    if (first <= last) {
        const bool styled = pen_.style != PenStyle::Solid;
        if (region_)
            styled ? thinLineSteps<true, true>(s, first, last, phase)
                   : thinLineSteps<true, false>(s, first, last, phase);
        else
            styled ? thinLineSteps<false, true>(s, first, last, phase)
                   : thinLineSteps<false, false>(s, first, last, phase);
    }
    phase = static_cast<uint32_t>((phase + n % kStylePeriod) % kStylePeriod);
}

void ImageSurface::wideLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width,
                            uint32_t pixel) {
    const double r = width / 2.0, r2 = r * r;
    const double o = width % 2 == 0 ? 0.5 : 0.0;  // pixel centres' offset for even widths
    const double ax = x0, ay = y0, bx = x1, by = y1;
    Edge edges[4];
    const int edgeCount = segmentEdges(ax, ay, bx, by, r, edges);
    const int64_t top =
        std::max<int64_t>(box_.top, static_cast<int64_t>(std::floor(std::min(ay, by) - r - o)));
    const int64_t bottom = std::min<int64_t>(
        box_.bottom - 1, static_cast<int64_t>(std::ceil(std::max(ay, by) + r - o)));
    // Span ends are limited to just outside the box before converting to integers.
    const double limitLo = box_.left - 2.0, limitHi = box_.right + 2.0;
    for (int64_t y = top; y <= bottom; ++y) {
        const double ys = static_cast<double>(y) + o;
        double lo = limitHi, hi = limitLo;
        for (const auto& [cx, cy] : {std::pair{ax, ay}, std::pair{bx, by}}) {
            const double d = ys - cy;
            if (d * d <= r2) {
                const double h = std::sqrt(r2 - d * d);
                lo = std::min(lo, cx - h);
                hi = std::max(hi, cx + h);
            }
        }
        for (int e = 0; e < edgeCount; ++e) {
            const Edge& g = edges[e];
            if (ys < g.ylo || ys > g.yhi)
                continue;
            const double xa = g.flat ? g.x0 : g.x0 + (ys - g.y0) * g.k;
            const double xb = g.flat ? g.k : xa;
            lo = std::min(lo, xa);
            hi = std::max(hi, xb);
        }
        lo = std::max(lo - o, limitLo);
        hi = std::min(hi - o, limitHi);
        if (lo > hi)
            continue;
        // The pixels whose centre lies in [lo, hi]: ceil(lo) .. floor(hi).
        int64_t xs = static_cast<int64_t>(lo), xe = static_cast<int64_t>(hi);
        xs += static_cast<double>(xs) < lo;
        xe -= static_cast<double>(xe) > hi;
        fillSpan(y, xs, xe + 1, pixel);
    }
}

}  // namespace render
