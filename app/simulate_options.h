#pragma once
// A simulation as ardentix-cli runs it: the options resolved into the definition of the run
// (everything that decides its results, and nothing else), and the application's pipeline set
// up from that definition: fresh streams, the alphabet, the series record with its selection,
// the simulation record with the grid.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/window.h"
#include "series/random.h"
#include "series/records.h"
#include "simulation/rest_error_header.h"
#include "simulation/run_request.h"
#include "simulation/run_setup.h"

namespace app::batch {

// What the user gave, before defaults are applied.
struct SimulateOptions {
    std::string task = "detection";
    std::string seriesKind = "unfixed-cut";
    std::string etalons;  // default: 1 for detection, all otherwise
    std::string subset;
    std::string tuples;
    uint16_t proceeding = simulation::kRunDefaults.subsetProceeding;
    uint16_t subsetMode = simulation::kRunDefaults.subsetMode;
    uint16_t subsetStart = simulation::kRunDefaults.subsetStart;
    uint32_t length = simulation::kRunDefaults.seriesLength;
    uint16_t tmin = simulation::kRunDefaults.tmin;
    uint16_t tmax = simulation::kRunDefaults.tmax;
    std::string pulses;                      // FROM:TO[:INCR], default the feasible range
    std::string noise = defaultNoiseGrid();  // FROM:STEPS:INCR
    int64_t repeats = simulation::kRunDefaults.repeats;
    std::optional<uint16_t> createLevel;  // default 75 for cut-off kinds, 100 otherwise
    std::optional<uint16_t> processLevel;
    std::optional<uint64_t> independentNoise;
    // The pulse shapes and the seed: the built-in alphabet (A, M, L) or the etalons of a file
    // (or the caller's rows), and the seed of the streams.
    int16_t amplitude = simulation::kRunDefaults.amplitude;
    uint16_t count = simulation::kRunDefaults.alphabetSize;
    uint16_t etalonLength = simulation::kRunDefaults.etalonLength;
    std::string alphabet;                               // a file, as process --alphabet reads it
    std::vector<std::vector<int16_t>> alphabetSamples;  // the caller's etalons, one a row
    std::optional<uint64_t> seed;

    static std::string defaultNoiseGrid() {
        const simulation::RunDefaults& d = simulation::kRunDefaults;
        return std::to_string(d.noiseFrom) + ":" + std::to_string(d.noiseSteps) + ":" +
               std::to_string(d.noiseIncrement);
    }
};

// The run with every default applied, and its form in the files of shards and partial results.
struct RunDefinition : simulation::RunDescription {
    nlohmann::json toJson() const;
    // Throws std::runtime_error naming the first missing or malformed entry.
    static RunDefinition fromJson(const nlohmann::json& json);
};

// Applies the defaults and checks the values; throws UsageError.
RunDefinition resolveRun(const SimulateOptions& options);

// The records of one run, set up as the application sets them up before its simulation, with
// the console window their messages go to.
struct PreparedRun : simulation::PreparedRun {
    explicit PreparedRun(bool printMessages) : window(printMessages) {}
    platform::ConsoleWindow window;
};

// False when a record could not be made (its message is on the window).
bool prepareRun(const RunDefinition& definition, PreparedRun& prepared);

// What the driver takes of the run besides its records: the amplitude, the subset proceeding,
// the prepared streams, the independent noise seed and `threads`; no progress, no cancel.
simulation::SimulationContext runContext(const RunDefinition& definition, PreparedRun& prepared,
                                         unsigned threads);

// The driver's request for the prepared run: its records, required list and kinds, with
// `context` (which must outlive the request).
simulation::RunRequest runRequest(const RunDefinition& definition, PreparedRun& prepared,
                                  const simulation::SimulationContext& context);

}  // namespace app::batch
