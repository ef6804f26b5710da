#include "targets.h"

#include <cstdlib>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "app/dialog_text.h"
#include "cli/partial_result.h"
#include "cli/ui_script.h"
#include "io/input_alphabet.h"
#include "io/input_npy.h"
#include "io/input_series.h"

namespace fuzz {

namespace {

// The options an input is read with: the only column or "noisy", a numbered column, or a named
// one with a scale, chosen by the input's length, so that every input is read once and always
// the same way (a reproducer replays as it was found) while mutations reach all three.
struct TableOptions {
    const char* column;
    std::optional<double> scale;
};
const TableOptions kTableOptions[] = {{"", std::nullopt}, {"2", std::nullopt}, {"noisy", 0.5}};

const TableOptions& optionsFor(std::string_view bytes) {
    return kTableOptions[bytes.size() % std::size(kTableOptions)];
}

template <class T>
Outcome outcomeOf(const io::ReadResult<T>& r) {
    return r ? Outcome{true, {}} : Outcome{false, r.error};
}

Outcome readTable(std::string_view bytes, char delimiter, const char* name) {
    const TableOptions& options = optionsFor(bytes);
    std::istringstream in{std::string(bytes)};
    return outcomeOf(io::parseDelimitedSeries(in, name, delimiter, options.column, options.scale));
}

}  // namespace

Outcome readSeriesCsv(std::string_view bytes) {
    return readTable(bytes, ',', "s.csv");
}

Outcome readSeriesTsv(std::string_view bytes) {
    return readTable(bytes, '\t', "s.tsv");
}

Outcome readSeriesJson(std::string_view bytes) {
    return outcomeOf(io::parseJsonSeries(std::string(bytes), "s.json", optionsFor(bytes).scale));
}

Outcome readSeriesNpy(std::string_view bytes) {
    std::istringstream in{std::string(bytes)};
    return outcomeOf(io::readNpySeries(in, "s.npy", optionsFor(bytes).scale));
}

Outcome readAlphabetJson(std::string_view bytes) {
    return outcomeOf(io::parseJsonAlphabet(std::string(bytes), "a.json"));
}

Outcome readAlphabetCsv(std::string_view bytes) {
    std::istringstream in{std::string(bytes)};
    return outcomeOf(io::parseDelimitedAlphabet(in, "a.csv", ','));
}

Outcome readMergePartial(std::string_view bytes) {
    const cli::NamedPartial named = cli::readPartialText("p.json", std::string(bytes));
    if (!named.partial)
        return {false, named.problem};
    // What was read writes back to a partial that reads again.
    const cli::NamedPartial again =
        cli::readPartialText("again.json", cli::partialJson(*named.partial).dump());
    if (!again.partial)
        return {true, {}, "a partial read does not read again once written"};
    return {true, {}};
}

Outcome readUiScript(std::string_view bytes) {
    try {
        cli::parseUiScript(std::string(bytes));
        return {true, {}};
    } catch (const std::runtime_error& e) {
        return {false, e.what()};
    }
}

Outcome readDialogFields(std::string_view bytes) {
    const app::ParsedInt parsed = app::parseInt(bytes);
    if (parsed.length > bytes.size())
        return {true, {}, "parseInt took more characters than the text holds"};
    (void)app::textToInt(bytes);
    const size_t count = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % 40;
    if (app::readNumberList(bytes, count).size() != count)
        return {true, {}, "readNumberList gave another number of entries"};
    if (app::formatUpperBound(app::textToDouble(bytes)).empty())
        return {true, {}, "formatUpperBound gave an empty text"};
    return {true, {}};
}

const char* brokenPromise(const Outcome& o) {
    if (o.fault)
        return o.fault;
    if (o.read)
        return nullptr;
    if (o.message.empty())
        return "refused without a message";
    if (o.message.find('\n') != std::string::npos)
        return "refused with more than one line";
    return nullptr;
}

int runHarness(Reader read, const uint8_t* data, size_t size) {
    const Outcome o = read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (brokenPromise(o))
        std::abort();
    return 0;
}

}  // namespace fuzz
