#pragma once
// What a simulation run is asked to do: the records it fills and reads, the alphabet and the
// required list, the kinds and saved levels, and what the driver takes from the application.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/window.h"
#include "rest_error_header.h"
#include "series/random.h"
#include "series/records.h"

namespace simulation {

// Called with the cycles done and the total, from the worker threads (never two at once), at
// most once per progressInterval, and once more with done == total when every cycle has run.
using ProgressCallback = std::function<void(uint64_t done, uint64_t total)>;

// What the driver takes from the application besides the records and the kinds.
struct SimulationContext {
    int16_t amplitude = 128;        // wAmplitude
    uint16_t subsetProceeding = 1;  // wSubsetProceeding, for the tuple procedures
    // The generation and noise streams (noise is the application's noiseSeed); advanced as a
    // run in order would advance them. Required.
    series::RandomStreams* streams = nullptr;
    int32_t* debugRepeat = nullptr;  // the tuple procedures' diagnostic flag, may be null
    unsigned threads = 0;            // 0: all hardware threads
    ProgressCallback progress;
    std::chrono::milliseconds progressInterval{200};
    const std::atomic<bool>* cancel = nullptr;  // set to stop the run between cycles
    // With a seed: Gaussian noise from a 64-bit generator (one substream per cycle, derived from
    // the seed and the cycle index) instead of the 15-bit noise stream, which is then untouched.
    std::optional<uint64_t> independentNoiseSeed;
    // The refusals name the kinds in words with their codes in brackets ("tuple detection (36)",
    // "fixed-cut (2)"), as the batch tool does; false keeps the desktop's "task kind 36".
    bool kindsInWords = false;
};

// One run: the simulation record (prepared by getRestErrHeader and initRestErrHeader, null is
// refused), the etalons and the required list the series are made of, the kinds and saved
// levels, the series record regenerated in every cycle, and the application's context.
struct RunRequest {
    platform::Window& window;
    RestErrorHeader* record;
    uint16_t etalonCount;  // etalons in the alphabet
    const series::Alphabet& alphabet;
    uint16_t listCount;  // entries of the required list
    const uint16_t* requiredList;
    uint16_t seriesKind;
    uint16_t taskKind;
    uint16_t createSavedLevel;
    uint16_t processSavedLevel;
    series::SeriesHeader& seriesRecord;
    const SimulationContext& context;
};

}  // namespace simulation
