#include "file_inputs.h"

#include <cmath>

#include "export/atomic_file.h"
#include "io/input_alphabet.h"

namespace app::batch {

series::Alphabet readAlphabetOption(const FileOptions& f, SeriesOptions& options) {
    auto read = io::readAlphabetFile(f.alphabet);
    if (!read)
        throw UsageError(read.error);
    return adoptAlphabet(std::move(*read.value), f.alphabet, options);
}

series::Alphabet adoptAlphabet(series::Alphabet alphabet, const std::string& name,
                               SeriesOptions& options) {
    options.count = static_cast<uint16_t>(alphabet.size());
    options.etalonLength = alphabet[0].wSize;
    if (options.etalonLength > options.tmax)
        throw UsageError(name + ": etalons of " + std::to_string(options.etalonLength) +
                         " samples, longer than --tmax " + std::to_string(options.tmax));
    return alphabet;
}

void checkScale(const std::optional<double>& scale) {
    if (scale && !(std::isfinite(*scale) && *scale > 0))
        throw UsageError("--scale must be a positive finite number");
}

io::InputSeries readInputOption(const FileOptions& f) {
    checkScale(f.read.scale);
    auto read = io::readInputSeries(f.input, f.read);
    if (!read)
        throw UsageError(read.error);
    return std::move(*read.value);
}

void writeOutputFile(const std::string& path, const std::string& content) {
    const std::string error = exporter::writeFileAtomically(path, content);
    if (!error.empty())
        throw UsageError(error);
}

}  // namespace app::batch
