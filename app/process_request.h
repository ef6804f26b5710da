#pragma once
// A process run as ardentix-cli and the Python module make it: the options with their defaults,
// the plan that reads the files (or takes the caller's arrays) and checks every option before
// anything runs, the run itself on a series the records hold, and the JSON report.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app_settings.h"
#include "batch_processing.h"
#include "file_inputs.h"
#include "io/input_series.h"
#include "platform/window.h"
#include "run_options.h"

namespace app::batch {

struct ProcessOptions {
    SeriesOptions series;
    std::string task = "detection";
    std::string seriesKind = "unfixed-cut";
    std::string etalons;
    uint16_t createLevel = simulation::kRunDefaults.cutOffSavedLevel;
    uint16_t processLevel = simulation::kRunDefaults.cutOffSavedLevel;
    std::string tuples;
    uint16_t currentTuple = 1;
    uint16_t proceeding = simulation::kRunDefaults.subsetProceeding;
    FileOptions files;
    bool json = false;
    std::string jsonSamples = "auto";
    unsigned threads = 1;
    bool amplitudeGiven = false;  // --amplitude was given (it refuses to go unused)
    bool levelsGiven = false;     // --create-level or --process-level was given (likewise)
};

// When the JSON report repeats the samples: "auto" for series the records hold (the JSON of
// such series as it always was), never beyond; "always"; "never".
enum class JsonSamples { Auto, Always, Never };
JsonSamples parseJsonSamples(const std::string& text);

// What the caller hands over instead of the files: the recorded samples (held by the caller for
// the whole run) and the etalons. `name` stands for the file in messages.
struct GivenSeries {
    std::span<const int16_t> samples;
    std::string name;
    std::string format;
};
struct GivenAlphabet {
    series::Alphabet etalons;
    std::string name;
};

// A run with every option read and checked.
struct ProcessPlan {
    SeriesOptions series;  // the count and etalon length of a given alphabet, the observed length
    std::optional<series::Alphabet> alphabet;          // from a file or the caller
    std::optional<io::InputSeries> input;              // the samples read from --input
    std::optional<std::span<const int16_t>> observed;  // the recorded samples, read or given
    std::string observedFile;                          // empty for the caller's samples
    std::string observedName;                          // the file or the caller's name for them
    std::string observedFormat;
    std::optional<double> scale;
    uint16_t selectedTask = series::kDetection;
    uint16_t taskKind = series::kDetection;
    uint16_t seriesKind = series::kUnfixedCutOff;
    bool longSeries = false;  // longer than the records hold: the long-series procedures
    bool tupleTask = false;
    JsonSamples jsonSamples = JsonSamples::Auto;
    std::vector<int32_t> required, subset;
    std::vector<std::vector<int32_t>> tuples;
    uint16_t currentTuple = 1, proceeding = 1, createLevel = 100, processLevel = 100;
    unsigned threads = 1;

    // The request for the pipeline; it points into the plan and takes over the alphabet, so it
    // is made once.
    BatchRequest request();
};

// Reads the files and checks every option; throws UsageError before anything runs. `given` and
// `givenAlphabet` replace --input and --alphabet.
ProcessPlan planProcess(const ProcessOptions& options, const GivenSeries* given = nullptr,
                        std::optional<GivenAlphabet> givenAlphabet = std::nullopt);

// A series the records hold: runs the pipeline in `settings` on `window`, whose messages the
// report repeats. False when the run left no series or chains (the messages say why).
bool runProcessPlan(ProcessPlan& plan, platform::HostWindow& window, AppSettings& settings);

// The squared restoring error of a generated series; null for a recorded one.
nlohmann::json restoringJson(const ProcessPlan& plan, platform::Window& window,
                             const series::SeriesHeader& header);

// {"file", "format", "scale"} of the recorded series ("file" null for the caller's samples).
nlohmann::json inputJson(const ProcessPlan& plan);

// What the chains rows of a series the records hold are: tuple detection with an unknown count
// keeps the best chain of every pulse count (see chainsKept of long recordings).
const char* recordChainsKept(engine::Procedure procedure);

// The report of `process --json` after runProcessPlan.
nlohmann::json processJson(const ProcessPlan& plan, const AppSettings& settings,
                           const std::vector<platform::Message>& messages,
                           const nlohmann::json& restoring);

}  // namespace app::batch
