#pragma once
// The tuple procedures with an unknown count on series of any length. Their state is the
// position and the phase in the tuple: S states per position, not one layer per pulse, so time
// and memory grow linearly with the length.
//
// Tuple detection (a subset of S etalons, pulse k placing subset[k mod S]) gives the best chain
// over all pulse counts: a first pulse among the first starts at phase 0, each further one
// Tmin..Tmax after its predecessor at the next phase, the last at a position where every chain
// ending there holds at least the smallest feasible number of pulses. Tuple recognition runs the
// passes of the record procedure, one phase per member of each stored tuple, in one sweep.

#include <cstdint>
#include <vector>

#include "dispatch.h"
#include "long_series.h"

namespace engine {

// Fills `out` for DetectTuplesUnknownNumber or TuplesDetection (out.procedure).
void runLongTuples(const ProcessingInput& input, const LongSeries& series,
                   const LongControl& control, const std::vector<uint8_t>& classes,
                   LongOutcome& out);

}  // namespace engine
