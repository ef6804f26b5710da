#pragma once
// ardentix-cli process --input on a recording longer than the series record holds: the
// unknown-count procedure runs on the samples directly, with progress on standard error, and the
// report grows with what was found, not with the samples.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch_processing.h"

namespace cli {

// When the JSON report repeats the samples: "auto" for series the records hold (the JSON of
// such series as it always was), never beyond; "always"; "never".
enum class JsonSamples { Auto, Always, Never };
JsonSamples parseJsonSamples(const std::string& text);

struct LongProcessReport {
    std::string inputFile;
    std::string inputFormat;
    std::optional<double> scale;
    bool json = false;
    JsonSamples samples = JsonSamples::Auto;
    std::string foundCsv;  // "-": standard output, in place of the report
    unsigned threads = 1;
};

// Runs and reports; returns the exit status. Throws UsageError when the procedure cannot run
// on a long series (nothing is processed then).
int runLongProcess(const BatchRequest& request, uint16_t taskKind, uint16_t seriesKind,
                   const LongProcessReport& report);

}  // namespace cli
