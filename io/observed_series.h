#pragma once
// A recorded series in the series record: the samples as the noisy series, no truth.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/window.h"
#include "series/records.h"

namespace io {

// Lays out `header` (or a new one) for the samples as generation would for that length, and
// stores them as the noisy series. The clean series is zero, the noise level 0. With a known
// count K (0 for none) the feasible start range of each of the K pulses is set as generation
// sets it, which the known-count procedures search. Null on failure (message on `window`).
// The layout the samples are processed with: the alphabet's etalon count and length, the
// distances between starts and the amplitude recorded in the header.
struct ObservedLayout {
    uint16_t count = 20;
    uint16_t etalonLength = 20;
    uint16_t tmin = 40;
    uint16_t tmax = 181;
    int16_t amplitude = 128;
};

series::SeriesHeaderPtr makeObservedSeries(platform::Window& window, const ObservedLayout& layout,
                                           const series::Alphabet& alphabet,
                                           std::span<const int16_t> samples, uint16_t K,
                                           series::SeriesHeaderPtr header);

// The readable summary of a recorded series: where it comes from, its bounds and energy.
std::string observedSummary(const series::SeriesHeader& header, const std::string& file,
                            const std::string& format);

}  // namespace io
