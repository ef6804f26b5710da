#pragma once
// Generation as the application runs it: lay out the header, store the subset, generate with a
// known or a drawn pulse count, add noise.

#include <cstdint>
#include <optional>
#include <vector>

#include "run_options.h"
#include "series/records.h"

namespace app::batch {

struct GenerationRequest {
    const SeriesOptions* options = nullptr;
    const series::Alphabet* alphabet = nullptr;
    std::vector<uint16_t> sequence;  // padded with 1 to maxPulses
    std::vector<int32_t> subset;     // stored as the current subset when not empty
    bool randomCount = false;
    uint16_t savedLevel = 100;
};

// Null when generation failed (its messages are on `window`).
series::SeriesHeaderPtr generateSeries(platform::Window& window, GenerationRequest& request,
                                       series::RandomStreams& streams,
                                       series::SeriesHeaderPtr header = nullptr);

// A series as `generate` makes it from fresh stream states (or those of options.seed): checks the
// options (throws UsageError), makes the alphabet unless `alphabet` is given (already adopted into
// `options`), draws or takes the pulse count, generates and adds noise. Null when generation failed
// (its messages are on `window`).
series::SeriesHeaderPtr generateFromOptions(platform::Window& window, const SeriesOptions& options,
                                            std::optional<series::Alphabet> alphabet);

// The required list: `etalons` ("1,2,3" or "a,b,c") when given, else 1 for detection and every
// etalon of the alphabet otherwise, as the application's start-up builds it.
std::vector<int32_t> requiredList(const std::string& etalons, uint16_t taskKind, uint16_t count);

// The sequence given on the command line ("" for none; numbers or the letters of the alphabet's
// `count` etalons), padded with 1 to at least n entries.
std::vector<uint16_t> sequenceFromText(const std::string& text, size_t n, uint16_t count);

}  // namespace app::batch
