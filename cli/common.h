#pragma once
// The series options on the command line. The options' records, defaults, checks and parsers
// are shared with the Python module (app/run_options.h); here they are registered with CLI11.

#include <CLI/CLI.hpp>

#include "app/run_options.h"

namespace cli {

using namespace app::batch;

// Registers --length, --tmin, --tmax, --etalon-length, --count, --amplitude, --noise.
void addBasicSeriesOptions(CLI::App& cmd, SeriesOptions& options);
// Also --pulses, --random-count, --sequence, --saved-level, --subset, --subset-mode,
// --subset-start.
void addSeriesOptions(CLI::App& cmd, SeriesOptions& options);

// The range check of `range` for CLI11.
CLI::Range rangeCheck(const OptionRange& range);

}  // namespace cli
