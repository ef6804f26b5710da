// The clip region of the image surface: the rectangles as horizontal bands of disjoint spans
// (the look-ups that use them are inline in the header, for the rasterisers' inner loops).

#include <algorithm>
#include <limits>

#include "image_surface.h"

namespace render {

void ImageSurface::setClipRegion(std::vector<Rect> region) {
    clip_ = std::move(region);
    bands_.clear();
    spans_.clear();
    box_ = Rect{0, 0, width_, height_};
    region_ = false;
    if (clip_.empty())
        return;

    std::vector<Rect> rects;
    std::vector<int32_t> edges;
    for (const Rect& r : clip_) {
        const Rect c{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width_),
                     std::min(r.bottom, height_)};
        if (c.empty())
            continue;
        rects.push_back(c);
        edges.push_back(c.top);
        edges.push_back(c.bottom);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    // One band per stretch between consecutive edges, merging equal neighbours.
    for (size_t e = 0; e + 1 < edges.size(); ++e)
        addBand(edges[e], edges[e + 1], rects);

    if (bands_.empty()) {
        box_ = Rect{0, 0, 0, 0};  // a region that covers nothing of the picture
        return;
    }
    box_ = Rect{std::numeric_limits<int32_t>::max(), bands_.front().top,
                std::numeric_limits<int32_t>::min(), bands_.back().bottom};
    for (const Span& s : spans_) {
        box_.left = std::min(box_.left, s.left);
        box_.right = std::max(box_.right, s.right);
    }
    // A region that is one rectangle is its bounding box: the fast path applies.
    region_ = !(bands_.size() == 1 && spans_.size() == 1);
}

void ImageSurface::addBand(int32_t top, int32_t bottom, const std::vector<Rect>& rects) {
    std::vector<Span> row;
    for (const Rect& r : rects)
        if (r.top <= top && bottom <= r.bottom)
            row.push_back({r.left, r.right});
    std::sort(row.begin(), row.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
    std::vector<Span> merged;
    for (const Span& s : row)
        if (!merged.empty() && s.left <= merged.back().right)
            merged.back().right = std::max(merged.back().right, s.right);
        else
            merged.push_back(s);
    if (merged.empty())
        return;
    if (!bands_.empty() && bands_.back().bottom == top && bands_.back().count == merged.size() &&
        std::equal(
            merged.begin(), merged.end(), spans_.begin() + bands_.back().first,
            [](const Span& a, const Span& b) { return a.left == b.left && a.right == b.right; })) {
        bands_.back().bottom = bottom;
        return;
    }
    bands_.push_back(
        {top, bottom, static_cast<uint32_t>(spans_.size()), static_cast<uint32_t>(merged.size())});
    spans_.insert(spans_.end(), merged.begin(), merged.end());
}

}  // namespace render
