#pragma once
// The file options of generate and process on the command line: --alphabet, and --input with
// --input-format, --column and --scale. Their records and readers are app/file_inputs.h.

#include <CLI/CLI.hpp>

#include "app/file_inputs.h"
#include "common.h"

namespace cli {

// --alphabet FILE, which gives the etalon count and length: it excludes --count and
// --etalon-length.
void addAlphabetFileOption(CLI::App& cmd, FileOptions& files);

// --input FILE, --input-format, --column, --scale. Register it after every other option: with
// --input nothing is generated, so it excludes the options that only shape generation.
void addInputSeriesOptions(CLI::App& cmd, FileOptions& files);

}  // namespace cli
