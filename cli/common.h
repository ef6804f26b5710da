#pragma once
// The series options on the command line. The options' records, defaults, checks and parsers
// are shared with the Python module (app/run_options.h); here they are registered with CLI11.

#include <CLI/CLI.hpp>

#include "app/run_options.h"

namespace cli {

using namespace app::batch;

// Registers --length, --tmin, --tmax, --etalon-length, --count, --amplitude, --noise.
void addBasicSeriesOptions(CLI::App& cmd, SeriesOptions& options);
// Also --pulses, --random-count, --sequence, --subset, --subset-mode, --subset-start.
void addSeriesOptions(CLI::App& cmd, SeriesOptions& options);
// --create-level, also spelt --saved-level: the saved energy of generated cut-off pulses.
CLI::Option* addCreateLevelOption(CLI::App& cmd, uint16_t& level);
// --seed S.
void addSeedOption(CLI::App& cmd, std::optional<uint64_t>& seed);
// The check of a 64-bit seed (parseSeed) for CLI11, which would wrap -1 and 2^64 silently.
CLI::Validator seedCheck();

// The range check of `range` for CLI11.
CLI::Range rangeCheck(const OptionRange& range);

}  // namespace cli
