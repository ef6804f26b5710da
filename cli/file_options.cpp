#include "file_options.h"

namespace cli {

void addAlphabetFileOption(CLI::App& cmd, FileOptions& f) {
    auto* alphabet = cmd.add_option("--alphabet", f.alphabet,
                                    "Etalons from a file: JSON as `alphabet --json` writes it, or "
                                    "CSV/TSV with one etalon a row");
    for (const char* name : kAlphabetFileExcludes)
        if (CLI::Option* other = cmd.get_option_no_throw(name))
            alphabet->excludes(other);
}

void addInputSeriesOptions(CLI::App& cmd, FileOptions& f) {
    auto* input = cmd.add_option("--input", f.input,
                                 "Process the series of this file (.csv, .tsv, .json, .npy) "
                                 "instead of generating one");
    cmd.add_option("--input-format", f.read.format, "csv, tsv, json or npy (default: extension)")
        ->needs(input);
    cmd.add_option("--column", f.read.column,
                   "CSV/TSV column: a header name or a number counted from 1 (default: the only "
                   "column, or 'noisy')")
        ->needs(input);
    cmd.add_option("--scale", f.read.scale, "Read values as round(value * S)")->needs(input);
    for (const char* name : kGenerationOnlyOptions)
        if (CLI::Option* other = cmd.get_option_no_throw(name))
            input->excludes(other);
}

}  // namespace cli
