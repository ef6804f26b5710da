#pragma once
// The unknown-count passes of a long series as one pipeline (not part of the engine's
// interface). The series is cut into chunks; a chunk's position classes and local fits are made
// by whichever thread claims it, and one ascending predecessor pass follows chunk by chunk on the
// calling thread, so fitting and the pass overlap and each chunk is still in cache when the pass
// reaches it. The tables hold the same values as those of runUnknownPasses.

#include <cstdint>
#include <vector>

#include "dp_internal.h"

namespace engine::dp {

// One entry per position. `cumulative` holds a position's local fit until the pass reaches it.
struct LongTables {
    Cost* cumulative;
    int32_t* predecessor;
    int32_t* etalon;  // may be null
    int16_t* cutBegin;
    int16_t* cutEnd;
};

// The class of every position, computed in O(1) from the bounds of the pulse counts.
class PositionClasses {
  public:
    PositionClasses(uint64_t N, uint16_t L, uint16_t Tmin, uint16_t Tmax);
    uint8_t of(int64_t m) const;
    // True when every first position lies before every later-only position: the passes of the
    // classes may then run as one ascending pass (no first position can see a later-only one).
    bool oneAscendingPass() const;

  private:
    int64_t N_, L_, Tmin_, Tmax_, minP_, maxP_;
};

// The passes over a series of N samples (N > 0, 1 <= Tmin <= Tmax) into `t`, classes into
// `classes` (N entries; computed here unless `classesReady`). Requires
// PositionClasses::oneAscendingPass(). False when the progress callback stopped the run.
bool runLongPasses(const int16_t* x, uint32_t N, uint16_t L, uint16_t Tmin, uint16_t Tmax,
                   const PositionClasses& bounds, std::vector<uint8_t>& classes, bool classesReady,
                   const std::vector<FitEtalon>& candidates, const LongTables& t,
                   const PassControl& control);

}  // namespace engine::dp
