#include "input_alphabet.h"

#include <algorithm>
#include <limits>
#include <new>
#include <sstream>

#include <nlohmann/json.hpp>

#include "json_text.h"
#include "platform/allocation.h"
#include "platform/text.h"
#include "sample_value.h"
#include "series/alphabet.h"
#include "series/generation.h"
#include "text_lines.h"

namespace io {

namespace {

using AlphabetResult = ReadResult<series::Alphabet>;

// The largest alphabet file: 20 etalons of the longest length, each sample given at most 24
// bytes ("-32768," indented on a line of its own, as JSON is often written).
constexpr size_t kMaxAlphabetBytes = kMaxFileEtalons * series::kMaxSeriesLength * 24;

// Etalon samples are integers; a fractional value has no scale to be read with.
constexpr const char* kNoHint = "";

// The samples of one row of a CSV/TSV alphabet; `where` ("NAME: line N") leads each refusal.
ReadResult<std::vector<int16_t>> alphabetRow(const std::string& line, char delimiter,
                                             const std::string& where) {
    using Result = ReadResult<std::vector<int16_t>>;
    std::vector<int16_t> row;
    size_t column = 0, begin = 0;
    for (;;) {
        ++column;
        const size_t end = std::min(line.find(delimiter, begin), line.size());
        const std::string cell = line.substr(begin, end - begin);
        const std::string at = where + ", cell " + std::to_string(column) + ": ";
        const auto number = parseNumber(cell);
        if (!number)
            return Result::failure(at + (cell.find_first_not_of(" \t") == std::string::npos
                                             ? std::string("empty cell")
                                             : "not a number: '" + excerpt(cell) + "'"));
        const auto sample = toSample(*number, std::nullopt, kNoHint);
        if (!sample)
            return Result::failure(at + sample.error);
        row.push_back(*sample.value);
        if (end == line.size())
            return Result::success(std::move(row));
        begin = end + 1;
    }
}

}  // namespace

AlphabetResult alphabetFromRows(const std::vector<std::vector<int16_t>>& rows,
                                const std::vector<std::string>& where, const std::string& name) {
    if (rows.empty())
        return AlphabetResult::failure(name + ": no etalons");
    if (rows.size() > kMaxFileEtalons)
        return AlphabetResult::failure(name + ": " + std::to_string(rows.size()) +
                                       " etalons, at most " + std::to_string(kMaxFileEtalons));
    const size_t L = rows[0].size();
    if (L == 0)
        return AlphabetResult::failure(name + ": " + where[0] + ": an etalon without samples");
    if (L > series::kMaxSeriesLength)
        return AlphabetResult::failure(name + ": etalons of " + std::to_string(L) +
                                       " samples, longer than any series (at most " +
                                       std::to_string(series::kMaxSeriesLength) + ")");
    series::Alphabet alphabet(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].size() != L)
            return AlphabetResult::failure(
                name + ": " + where[i] + ": " + std::to_string(rows[i].size()) + " samples, " +
                where[0] + " has " + std::to_string(L) + " (all etalons need one length)");
        // The energy is summed as the records sum it, in 32 bits; it must not overflow there.
        int64_t energy = 0;
        for (int16_t s : rows[i])
            energy += int64_t{s} * s;
        if (energy > std::numeric_limits<int32_t>::max())
            return AlphabetResult::failure(
                name + ": " + where[i] + ": energy " + std::to_string(energy) +
                " does not fit 32 bits (at most 2147483647); scale the etalon down");
        series::PulseHeader& e = alphabet[i];
        try {
            e.lpData = platform::allocateArray<int16_t>(L);
        } catch (const std::bad_alloc&) {
            return AlphabetResult::failure(name + ": no memory for the etalons");
        }
        std::copy(rows[i].begin(), rows[i].end(), e.lpData.get());
        e.wAllocated = static_cast<uint16_t>(L);
        e.wSize = static_cast<uint16_t>(L);
        e.wNumber = static_cast<uint16_t>(i + 1);
    }
    return AlphabetResult::success(std::move(alphabet));
}

AlphabetResult parseJsonAlphabet(const std::string& text, const std::string& name) {
    auto parsed = parseJsonText(text, name);
    if (!parsed)
        return AlphabetResult::failure(parsed.error);
    const nlohmann::json& doc = *parsed.value;
    if (!doc.is_object() || !doc.contains("etalons") || !doc.at("etalons").is_array())
        return AlphabetResult::failure(name +
                                       ": a JSON alphabet is an object with an "
                                       "\"etalons\" array");
    const nlohmann::json& etalons = doc.at("etalons");
    if (etalons.size() > kMaxFileEtalons)
        return AlphabetResult::failure(name + ": " + std::to_string(etalons.size()) +
                                       " etalons, at most " + std::to_string(kMaxFileEtalons));
    std::vector<std::vector<int16_t>> rows;
    std::vector<std::string> where;
    for (size_t i = 0; i < etalons.size(); ++i) {
        const std::string label = "etalon " + std::to_string(i + 1);
        const nlohmann::json& entry = etalons[i];
        const nlohmann::json* samples = &entry;
        if (entry.is_object()) {
            if (entry.contains("number") &&
                !(entry.at("number").is_number_integer() && entry.at("number") == i + 1))
                return AlphabetResult::failure(
                    name + ": " + label + ": \"number\" is " + jsonExcerpt(entry.at("number")) +
                    "; etalons are numbered 1, 2, ... in the order of the file");
            if (!entry.contains("samples"))
                return AlphabetResult::failure(name + ": " + label + ": no \"samples\"");
            samples = &entry.at("samples");
        }
        if (!samples->is_array())
            return AlphabetResult::failure(name + ": " + label + ": the samples are not an array");
        std::vector<int16_t> row;
        for (size_t j = 0; j < samples->size(); ++j) {
            const nlohmann::json& v = (*samples)[j];
            const std::string at = name + ": " + label + ", element " + std::to_string(j) + ": ";
            const std::optional<RawNumber> number = jsonNumber(v);
            if (!number)
                return AlphabetResult::failure(at + "not a number: " + jsonExcerpt(v));
            const auto sample = toSample(*number, std::nullopt, kNoHint);
            if (!sample)
                return AlphabetResult::failure(at + sample.error);
            row.push_back(*sample.value);
        }
        rows.push_back(std::move(row));
        where.push_back(label);
    }
    return alphabetFromRows(rows, where, name);
}

AlphabetResult parseDelimitedAlphabet(std::istream& in, const std::string& name, char delimiter,
                                      size_t maxLineBytes) {
    std::vector<std::vector<int16_t>> rows;
    std::vector<std::string> where;
    uint64_t firstBlank = 0;
    LineReader lines(in, maxLineBytes);
    std::string line;
    for (;;) {
        const LineReader::Status status = lines.next(line);
        if (status == LineReader::Status::End)
            break;
        if (status != LineReader::Status::Line)
            return AlphabetResult::failure(name + ": " + lines.refusal(status, line));
        const uint64_t lineNumber = lines.lineNumber();
        const std::string label = "line " + std::to_string(lineNumber);
        if (line.find_first_not_of(" \t") == std::string::npos) {
            if (firstBlank == 0)
                firstBlank = lineNumber;
            continue;
        }
        if (firstBlank != 0)
            return AlphabetResult::failure(name + ": line " + std::to_string(firstBlank) +
                                           ": empty line");
        if (rows.size() == kMaxFileEtalons)
            return AlphabetResult::failure(name + ": more than " + std::to_string(kMaxFileEtalons) +
                                           " etalons");
        auto row = alphabetRow(line, delimiter, name + ": " + label);
        if (!row)
            return AlphabetResult::failure(row.error);
        rows.push_back(std::move(*row.value));
        where.push_back(label);
    }
    if (in.bad())
        return AlphabetResult::failure("cannot read " + name);
    return alphabetFromRows(rows, where, name);
}

AlphabetResult readAlphabetFile(const std::string& path) {
    const std::string ext = platform::lowerExtension(path);
    if (ext != "json" && ext != "csv" && ext != "tsv")
        return AlphabetResult::failure(path +
                                       ": unknown alphabet format; name it .json, .csv or .tsv");
    const auto bytes = readFileBytes(path, kMaxAlphabetBytes, true);
    if (!bytes)
        return AlphabetResult::failure(bytes.error);
    if (ext == "json")
        return parseJsonAlphabet(*bytes.value, path);
    std::istringstream in(*bytes.value);
    return parseDelimitedAlphabet(in, path, ext == "csv" ? ',' : '\t');
}

}  // namespace io
