#pragma once
// Setting up a statistical simulation run from a plain description: the defaults every front end
// (the window, the batch tool, the Python module) starts from, the description of a run, and
// the records the run needs, prepared as the application prepares them before its simulation.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/window.h"
#include "rest_error_header.h"
#include "series/random.h"
#include "series/records.h"

namespace simulation {

// The values a run and its series take when nobody chose others: the application's start-up
// state, which the batch tool and the Python module share.
struct RunDefaults {
    uint32_t seriesLength = 1200;
    uint16_t tmin = 40;
    uint16_t tmax = 181;
    uint16_t etalonLength = 20;
    uint16_t alphabetSize = 20;
    int16_t amplitude = 128;
    int16_t noiseLevel = 20;         // one generated series
    uint16_t subsetMode = 4;         // complete embedding
    uint16_t subsetStart = 1;        // the first pulse
    uint16_t subsetProceeding = 1;   // for the tuple procedures
    uint16_t cutOffSavedLevel = 75;  // saved energy (%) of the cut-off kinds
    uint16_t wholeSavedLevel = 100;  // and of the others
    int32_t pulseIncrement = 1;      // the grid: pulse counts step by one,
    int32_t noiseFrom = 0;           // noise levels 0, 5, ... 140
    uint16_t noiseSteps = 29;
    int32_t noiseIncrement = 5;
    uint16_t repeats = 100;

    // The saved level a series of `seriesKind` is created and processed with.
    uint16_t savedLevel(uint16_t seriesKind) const {
        return series::isCutOffKind(seriesKind) ? cutOffSavedLevel : wholeSavedLevel;
    }
};
inline constexpr RunDefaults kRunDefaults{};

// One run: what each cycle generates and processes, and the grid of pulse counts and noise
// levels it repeats that for. Two runs with equal descriptions give equal tables.
struct RunDescription {
    uint16_t taskKind = series::kDetection;  // the effective kind (36 and 40 on tuple series)
    uint16_t seriesKind = series::kUnfixedCutOff;
    std::vector<int32_t> etalons{1};           // the required list
    std::vector<int32_t> subset;               // the current subset of the series record
    std::vector<std::vector<int32_t>> tuples;  // the stored tuples (task kind 40)
    uint16_t proceeding = kRunDefaults.subsetProceeding;
    uint16_t subsetMode = kRunDefaults.subsetMode;
    uint16_t subsetStart = kRunDefaults.subsetStart;
    uint32_t length = kRunDefaults.seriesLength;
    uint16_t tmin = kRunDefaults.tmin;
    uint16_t tmax = kRunDefaults.tmax;
    uint16_t etalonLength = kRunDefaults.etalonLength;
    uint16_t alphabetSize = kRunDefaults.alphabetSize;
    int16_t amplitude = kRunDefaults.amplitude;
    int32_t pulseFrom = 0, pulseStep = kRunDefaults.pulseIncrement;
    uint16_t pulseCount = 0;
    int32_t noiseFrom = kRunDefaults.noiseFrom, noiseStep = kRunDefaults.noiseIncrement;
    uint16_t noiseCount = kRunDefaults.noiseSteps;
    int32_t repeats = kRunDefaults.repeats;
    uint16_t createLevel = kRunDefaults.cutOffSavedLevel;  // as the cut-off kind above
    uint16_t processLevel = kRunDefaults.cutOffSavedLevel;
    std::optional<uint64_t> independentNoise;  // the seed of independent noise
    // The seed the generation and noise streams start from (seededStreams); none: the fixed
    // initial states.
    std::optional<uint64_t> seed;
    // The etalons' samples, alphabetSize rows of etalonLength, when the run takes its own pulse
    // shapes; empty: the alphabet drawn from (amplitude, alphabetSize, etalonLength).
    std::vector<std::vector<int16_t>> etalonSamples;

    uint64_t cycles() const { return uint64_t{pulseCount} * noiseCount * uint16_t(repeats); }
};

// The series record laid out for the run's series (`header` reused when given). Null after the
// message " About getCutOffSeriesHeader " when it cannot be had.
series::SeriesHeaderPtr prepareSeriesRecord(platform::Window& window, const RunDescription& run,
                                            series::SeriesHeaderPtr header);

// An empty simulation record with the run's grid (`record` reused when given). Null after a
// message " About RestoreErrorHeader " when it cannot be made.
RestErrorHeaderPtr prepareSimulationRecord(platform::Window& window, const RunDescription& run,
                                           RestErrorHeaderPtr record);

// Everything a run starts from.
struct PreparedRun {
    series::RandomStreams streams;   // fresh, or derived from the run's seed
    series::Alphabet alphabet;       // the run's own, or drawn from the random-etalons stream
    series::SeriesHeaderPtr header;  // laid out, with the run's subset or tuples stored
    RestErrorHeaderPtr record;       // empty, with the grid
    std::vector<uint16_t> required;  // the required list
};

// The alphabet of these samples, one etalon a row, numbered from 1.
series::Alphabet alphabetOfSamples(const std::vector<std::vector<int16_t>>& rows);

// Prepares every record of the run in `prepared`; false when one could not be made (its
// message is on `window`).
bool prepareRun(platform::Window& window, const RunDescription& run, PreparedRun& prepared);

}  // namespace simulation
