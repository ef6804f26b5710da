#pragma once
// Splitting a simulation's cycles into contiguous parts of about equal work, so that separate
// processes (a job array, GNU parallel, MPI ranks) each run one part and the parts fold back in
// cycle order into the tables of one run.

#include <cstdint>
#include <vector>

#include "run_plan.h"

namespace simulation {

// Grid cycles [begin, end), numbered in the order of the grid loops from 0.
struct CycleRange {
    uint64_t begin = 0;
    uint64_t end = 0;
    uint64_t size() const { return end - begin; }
    bool operator==(const CycleRange&) const = default;
};

// Estimated work of one cycle of Q pulses, in integer units (only ratios within one run count).
// Generation, noise and the passes over the whole series cost about the same for every Q. With
// an unknown count the procedures' position sets do not depend on Q: generation grows with it,
// and the tuple procedures, whose chains get fewer with more pulses, shrink a little. With a known
// count the procedures visit every candidate start of every pulse, whose number peaks in the middle
// of the feasible range; each candidate costs more with more etalons or tuple members to fit there
// (recognition, tuple tasks).
uint64_t estimatedCycleCost(const RunParameters& run, uint16_t Q);

// The cycles of part `index` of `count` (index < count): contiguous ranges in cycle order that
// together cover every cycle once, split where the estimated work reaches index / count of the
// whole. Integer arithmetic only, so every process and build computes the same split.
CycleRange shardRange(const RunParameters& run, uint32_t index, uint32_t count);

// The estimated work of a range of cycles, for the time a run has left: cycles are taken in
// cycle order, so the cycles done are about the range's first ones, and their share of the work
// (not of the cycles) tells how far the run is. The cost model is in units fitted to timings;
// seconds() turns units into an expected single-thread time on a machine like the one it was
// fitted on, so the estimate before a run is rough, and the one during a run is refined by the
// time the cycles done took.
class RangeWork {
  public:
    RangeWork(const RunParameters& run, CycleRange range);
    // Share 0..1 of the range's work in its first `done` cycles.
    double fractionDone(uint64_t done) const;
    // Expected seconds of the whole range on `threads` threads.
    double seconds(unsigned threads) const;

  private:
    double workBefore(uint64_t cycle) const;  // work of cycles 0 .. cycle - 1 of the run
    uint64_t perRow_;
    std::vector<double> rowStart_;  // work before each pulse value's first cycle; then the total
    std::vector<double> costs_;
    CycleRange range_;
};

}  // namespace simulation
