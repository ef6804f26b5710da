#pragma once
// The file options of generate and process: the recorded series (--input with --input-format,
// --column, --scale), the alphabet file (--alphabet) and the tables written for analysis
// elsewhere (generate --csv, process --found-csv). Readers' refusals become UsageError.

#include <string>

#include "io/input_series.h"
#include "run_options.h"
#include "series/records.h"

namespace app::batch {

// The options a file's etalons replace (--alphabet excludes them), and those that only shape a
// generated series (--input excludes them).
inline constexpr const char* kAlphabetFileExcludes[] = {"--count", "--etalon-length"};
// --amplitude stays: it scales the built-in etalons a recorded series is processed with.
inline constexpr const char* kGenerationOnlyOptions[] = {
    "--length",      "--noise",        "--random-count", "--sequence", "--saved-level",
    "--subset-mode", "--subset-start", "--create-level", "--seed"};

struct FileOptions {
    std::string input;
    io::SeriesReadOptions read;
    std::string alphabet;
    std::string foundCsv;   // process
    std::string seriesCsv;  // generate
};

// The etalons of `files.alphabet`; sets options.count and options.etalonLength from them.
series::Alphabet readAlphabetOption(const FileOptions& files, SeriesOptions& options);
// The etalons read from `name` (a file, or an array handed over by the Python module): sets
// options.count and options.etalonLength from them and refuses etalons longer than Tmax.
series::Alphabet adoptAlphabet(series::Alphabet alphabet, const std::string& name,
                               SeriesOptions& options);

// Throws UsageError unless the scale, when given, is a positive finite number.
void checkScale(const std::optional<double>& scale);

// The samples of `files.input`.
io::InputSeries readInputOption(const FileOptions& files);

// writeFileAtomically, a failure thrown as UsageError.
void writeOutputFile(const std::string& path, const std::string& content);

}  // namespace app::batch
