#pragma once
// The layered pass of tuple detection with an unknown pulse count: one layer per pulse index k
// (pulse k places subset entry k mod S), so that the best chain of every pulse count l from
// minPulses to maxPulses can be offered. Its work and memory grow with the cells of the layers,
// about N · maxPulses / 2; both are known before the pass (cells()).
//
// Each layer keeps, per position of its range, only the offset back to its predecessor (two
// bytes); the costs live for two layers at a time, and the predecessor is the leftmost minimum
// of a sliding window over Tmin..Tmax, found in amortised constant time.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "cost.h"
#include "tuples_common.h"

namespace engine {

struct LayerPulse {
    int32_t start = 0;
    int32_t etalon = 0;  // 0-based alphabet index
    int16_t cutBegin = 0;
    int16_t cutEnd = 0;
};

class TupleLayers {
  public:
    struct Shape {
        int64_t N = 0;          // samples
        int64_t L = 0;          // etalon length
        int32_t W = 0;          // starts 0 .. W - 1
        int32_t minPulses = 1;  // smallest pulse count offered (at least 1)
        int32_t maxPulses = 0;  // layers
        uint16_t Tmin = 0, Tmax = 0;
    };
    // Lays out the position sets of every layer: one array of layers, then one allocation per
    // layer (std::bad_alloc when memory fails).
    explicit TupleLayers(const Shape& shape);
    // The back offsets of every cell, in one allocation (std::bad_alloc when memory fails).
    void allocateTables();

    // Cells of the layers' ranges: the work of the pass and its two bytes each of memory.
    uint64_t cells() const { return cells_; }

    enum class Outcome {
        Done,
        Stopped,  // the progress callback returned false
    };
    // The pass. `etalonOfPulse(k)` is the alphabet index pulse k places; `progress` (may be
    // empty) is told the share of cells done and stops the pass by returning false.
    Outcome run(tuples::FitCache& fits, const std::function<int32_t(int32_t)>& etalonOfPulse,
                const std::function<bool(double)>& progress);

    // After a finished pass: the best distance of chains of l pulses (leftmost end on ties), or
    // false when no chain of l pulses has a cost below the sentinel.
    bool distanceOf(int32_t l, Cost& distance) const;
    // The pulse counts whose chains a ranking of `rows` rows holds once the chain of every count
    // has been offered in ascending order of count (a chain goes behind those of equal distance):
    // the `rows` smallest distances, the smaller count first on ties; in ascending order.
    std::vector<int32_t> countsKept(size_t rows) const;
    // The count of the smallest negative distance (the smaller count on ties), 0 when none.
    int32_t bestCount() const;
    // The chain of l pulses ending at the best end, pulses in order. False when the walk meets a
    // start whose cost went below the sentinel without a predecessor (a sum that crossed the
    // sentinel): the chain then goes on from the same start in the layers below, which only the
    // full tables hold.
    bool chainOf(int32_t l, tuples::FitCache& fits,
                 const std::function<int32_t(int32_t)>& etalonOfPulse,
                 std::vector<LayerPulse>& pulses) const;

  private:
    struct Interval {
        int32_t low, high;
    };
    struct Layer {
        std::unique_ptr<Interval[]> set;  // ascending, disjoint, not adjacent
        size_t intervals = 0;
        int32_t lo = 0, hi = -1;  // bounding range of the set
        size_t firstCell = 0;     // where the layer's back offsets begin
        int32_t width() const { return hi < lo ? 0 : hi - lo + 1; }
    };
    void buildLayer(int32_t k);

    Shape shape_;
    int32_t layerCount_ = 0;
    std::unique_ptr<Layer[]> layers_;
    uint64_t cells_ = 0;
    std::unique_ptr<uint16_t[]> back_;  // per cell: position - predecessor - Tmin + 1; 0: none
    std::vector<Cost> endCost_;         // per count l (index l): best distance
    std::vector<int32_t> endAt_;        // per count l: its end, -1 when none
};

}  // namespace engine
