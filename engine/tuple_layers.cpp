#include "tuple_layers.h"

#include <algorithm>

#include "platform/allocation.h"

namespace engine {

using tuples::kUnreached;

namespace {

constexpr uint64_t kCellsPerReport = uint64_t{1} << 22;  // progress told about every 4M cells

}  // namespace

TupleLayers::TupleLayers(const Shape& shape)
    : shape_(shape), layerCount_(std::max(shape.maxPulses, 0)) {
    layers_ = platform::allocateArray<Layer>(static_cast<size_t>(layerCount_) + 1);
    for (int32_t k = 0; k < layerCount_; ++k) {
        buildLayer(k);
        layers_[k].firstCell = cells_;
        cells_ += static_cast<uint64_t>(layers_[k].width());
    }
    endCost_.assign(static_cast<size_t>(layerCount_) + 1, Cost{kUnreached});
    endAt_.assign(static_cast<size_t>(layerCount_) + 1, -1);
}

void TupleLayers::allocateTables() {
    back_ = platform::allocateArray<uint16_t>(cells_ + 1);
}

// The starts pulse k can take in some chain of l = minPulses .. maxPulses pulses: the union of
// [max(k·Tmin, N - (l - k)·Tmax, 0), min((k + 1)·Tmax - L, N - L - (l - 1 - k)·Tmin, W - 1)].
// Both ends fall as l grows; once the lower end has reached k·Tmin every further interval lies
// inside the last one, so the walk over l stops there.
void TupleLayers::buildLayer(int32_t k) {
    const Shape& s = shape_;
    std::vector<Interval> falling;
    for (int64_t l = std::max<int64_t>(s.minPulses, k + 1); l <= s.maxPulses; ++l) {
        const int64_t floor = int64_t{k} * s.Tmin;
        const int64_t low = std::max<int64_t>({floor, s.N - (l - k) * s.Tmax, 0});
        const int64_t high = std::min<int64_t>(
            {(k + 1) * int64_t{s.Tmax} - s.L, s.N - s.L - (l - 1 - k) * s.Tmin, int64_t{s.W} - 1});
        if (low <= high)
            falling.push_back({static_cast<int32_t>(low), static_cast<int32_t>(high)});
        if (low <= floor)
            break;
    }
    Layer& layer = layers_[k];
    layer.set = platform::allocateArray<Interval>(std::max<size_t>(falling.size(), 1));
    size_t n = 0;
    for (auto it = falling.rbegin(); it != falling.rend(); ++it) {
        if (n > 0 && it->low <= layer.set[n - 1].high + 1)
            layer.set[n - 1].high = std::max(layer.set[n - 1].high, it->high);
        else
            layer.set[n++] = *it;
    }
    layer.intervals = n;
    if (n > 0) {
        layer.lo = layer.set[0].low;
        layer.hi = layer.set[n - 1].high;
    }
}

// G_k[m] = prev + cost of pulse k at m, prev the leftmost smallest G_{k-1}[c] below the sentinel
// over c = m - Tmax .. m - Tmin within layer k - 1's range (the sentinel when there is none; 0
// for k = 0). Positions of a range outside its set hold the sentinel.
TupleLayers::Outcome TupleLayers::run(tuples::FitCache& fits,
                                      const std::function<int32_t(int32_t)>& etalonOfPulse,
                                      const std::function<bool(double)>& progress) {
    const int32_t P = layerCount_;
    size_t widest = 1;
    for (int32_t k = 0; k < P; ++k)
        widest = std::max(widest, static_cast<size_t>(layers_[k].width()));
    std::vector<Cost> previous(widest), current(widest);
    tuples::WindowMinimum window(widest);
    const int32_t Tmin = shape_.Tmin, Tmax = shape_.Tmax;
    uint64_t reported = 0;
    for (int32_t k = 0; k < P; ++k) {
        const Layer& t = layers_[k];
        const Layer* pt = k > 0 ? &layers_[k - 1] : nullptr;
        const int32_t etalon = etalonOfPulse(k);
        std::fill(current.begin(), current.begin() + t.width(), Cost{kUnreached});
        uint16_t* back = back_.get() + t.firstCell;
        window.reset();
        int32_t pushNext = pt ? pt->lo : 0;
        for (size_t i = 0; i < t.intervals; ++i) {
            const LocalFit* fit = fits.over(etalon, t.set[i].low, t.set[i].high);
            for (int32_t m = t.set[i].low; m <= t.set[i].high; ++m) {
                Cost prev = 0;
                if (pt) {
                    prev = kUnreached;
                    const int32_t right = std::min(m - Tmin, pt->hi);
                    for (; pushNext <= right; ++pushNext)
                        window.push(pushNext, previous[static_cast<size_t>(pushNext - pt->lo)]);
                    window.dropBefore(std::max(m - Tmax, pt->lo));
                    if (!window.empty() && window.value() < kUnreached) {
                        prev = window.value();
                        back[m - t.lo] = static_cast<uint16_t>(m - window.position() - Tmin + 1);
                    }
                }
                current[static_cast<size_t>(m - t.lo)] = prev + fit[m].cost;
            }
        }
        if (k + 1 >= shape_.minPulses) {
            for (int32_t j = 0; j < t.width(); ++j)
                if (current[static_cast<size_t>(j)] < endCost_[static_cast<size_t>(k) + 1])
                    endCost_[static_cast<size_t>(k) + 1] = current[static_cast<size_t>(j)],
                                                      endAt_[static_cast<size_t>(k) + 1] = t.lo + j;
        }
        std::swap(previous, current);
        const uint64_t done = t.firstCell + static_cast<uint64_t>(t.width());
        if (progress && done - reported >= kCellsPerReport) {
            reported = done;
            if (!progress(static_cast<double>(done) / static_cast<double>(cells_)))
                return Outcome::Stopped;
        }
    }
    if (progress && !progress(1.0))
        return Outcome::Stopped;
    return Outcome::Done;
}

bool TupleLayers::distanceOf(int32_t l, Cost& distance) const {
    if (l < 1 || l > layerCount_ || endAt_[static_cast<size_t>(l)] < 0)
        return false;
    distance = endCost_[static_cast<size_t>(l)];
    return true;
}

std::vector<int32_t> TupleLayers::countsKept(size_t rows) const {
    std::vector<std::pair<Cost, int32_t>> ends;
    for (int32_t l = std::max(shape_.minPulses, 1); l <= layerCount_; ++l)
        if (endAt_[static_cast<size_t>(l)] >= 0)
            ends.push_back({endCost_[static_cast<size_t>(l)], l});
    const size_t n = std::min(rows, ends.size());
    std::partial_sort(ends.begin(), ends.begin() + static_cast<std::ptrdiff_t>(n), ends.end());
    std::vector<int32_t> counts;
    for (size_t i = 0; i < n; ++i)
        counts.push_back(ends[i].second);
    std::sort(counts.begin(), counts.end());
    return counts;
}

int32_t TupleLayers::bestCount() const {
    Cost best = 0;
    int32_t count = 0;
    for (int32_t l = std::max(shape_.minPulses, 1); l <= layerCount_; ++l)
        if (endAt_[static_cast<size_t>(l)] >= 0 && endCost_[static_cast<size_t>(l)] < best)
            best = endCost_[static_cast<size_t>(l)], count = l;
    return count;
}

bool TupleLayers::chainOf(int32_t l, tuples::FitCache& fits,
                          const std::function<int32_t(int32_t)>& etalonOfPulse,
                          std::vector<LayerPulse>& pulses) const {
    pulses.assign(static_cast<size_t>(l), LayerPulse{});
    int32_t m = endAt_[static_cast<size_t>(l)];
    for (int32_t k = l - 1; k >= 0; --k) {
        const Layer& t = layers_[k];
        const int32_t etalon = etalonOfPulse(k);
        const LocalFit& fit = fits.at(etalon, m);
        pulses[static_cast<size_t>(k)] = {m, etalon, fit.cutBegin, fit.cutEnd};
        if (k == 0)
            break;
        const uint16_t back = back_[t.firstCell + static_cast<size_t>(m - t.lo)];
        if (back == 0)
            return false;
        m -= back - 1 + shape_.Tmin;
    }
    return true;
}

}  // namespace engine
