#pragma once
// Tuple detection with an unknown count over full per-layer tables (not part of the interface).

#include <cstdint>

#include "chains.h"
#include "platform/window.h"
#include "series/records.h"

namespace engine {

// detectTuplesUnknownNumber with every layer's costs, cuts and ends kept, chains walked back by
// scanning; the same results in every case, at about eight times the memory of the compact pass.
void detectTuplesUnknownNumberWithTables(platform::Window& window, const series::Alphabet& alphabet,
                                         int32_t S, const int32_t* subset, uint16_t proceeding,
                                         uint16_t Tmin, uint16_t Tmax, uint16_t D,
                                         ChainsHeader& chains, series::SeriesHeader& header,
                                         int32_t* debugRepeat);

}  // namespace engine
