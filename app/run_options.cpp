#include "run_options.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <span>
#include <sstream>

#include "platform/text.h"
#include "render/record_access.h"
#include "series/alphabet.h"
#include "series/generation.h"
#include "series/kind_names.h"

namespace app::batch {

void checkRange(const OptionRange& range, int64_t value, const char* name) {
    if (value < range.low || value > range.high)
        throw UsageError(std::string(name ? name : range.name) + ": Value " +
                         std::to_string(value) + " not in range " + std::to_string(range.low) +
                         " to " + std::to_string(range.high));
}

void validateSeriesOptions(const SeriesOptions& o, uint64_t maxLength) {
    const auto fail = [](const std::string& what) { throw UsageError(what); };
    if (o.tmin < 1)
        fail("--tmin must be at least 1");
    if (o.tmin > o.tmax)
        fail("--tmin must not exceed --tmax");
    if (o.etalonLength < 1)
        fail("--etalon-length must be at least 1");
    if (o.etalonLength > o.tmax)
        fail("--etalon-length must not exceed --tmax");
    if (o.length < o.etalonLength)
        fail("--length must be at least --etalon-length");
    if (o.length > maxLength)
        fail("--length must not exceed " + std::to_string(maxLength));
    if (o.count < 1)
        fail("--count must be at least 1");
    const int64_t N = o.length, L = o.etalonLength;
    const int64_t minP = std::max<int64_t>(1, (N + L - 1) / o.tmax);
    const int64_t maxP = (N - L + o.tmin) / o.tmin;
    if (minP > maxP)
        fail("no pulse count fits length " + std::to_string(o.length) + " with these bounds");
    if (o.pulses && (*o.pulses < minP || *o.pulses > maxP))
        fail("--pulses must lie in the feasible range " + std::to_string(minP) + ".." +
             std::to_string(maxP));
    validateAlphabetEnergies(o);
}

void validateAlphabetEnergies(const SeriesOptions& o) {
    // The alphabet the run will make: the same parameters and a fresh random-etalons stream.
    platform::RecordingWindow window;
    series::Alphabet alphabet;
    int16_t stream = series::RandomStreams{}.randomEtalons;
    if (series::makeEtalonsAlphabet(window, o.amplitude, o.count, o.etalonLength, alphabet,
                                    stream) != 1)
        return;  // the run itself reports the failure
    constexpr int64_t kMax32 = std::numeric_limits<int32_t>::max();
    for (const series::PulseHeader& e : alphabet) {
        const int64_t energy = series::exactEtalonEnergy(e);
        if (energy > kMax32)
            throw UsageError("--amplitude " + std::to_string(o.amplitude) +
                             " with --etalon-length " + std::to_string(o.etalonLength) +
                             " gives etalon " + std::to_string(e.wNumber) + " the energy " +
                             std::to_string(energy) + ", more than 32-bit energies hold (" +
                             std::to_string(kMax32) + ")");
    }
}

std::vector<int32_t> parseList(const std::string& text, const char* what, int32_t low,
                               int32_t high) {
    std::vector<int32_t> values;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const std::optional<int64_t> number = platform::parseInteger(item);
        if (!number)
            throw UsageError(std::string(what) + ": not a number: '" + item + "'");
        const int64_t v = *number;
        if (v < low || v > high)
            throw UsageError(std::string(what) + ": " + std::to_string(v) + " is outside " +
                             std::to_string(low) + ".." + std::to_string(high));
        values.push_back(static_cast<int32_t>(v));
    }
    if (values.empty())
        throw UsageError(std::string(what) + ": empty list");
    return values;
}

namespace {

// The etalon a one-letter item names, checked against the alphabet; nothing for other items.
std::optional<int32_t> etalonOfLetter(const std::string& item, const char* what, int32_t count) {
    if (item.size() != 1 || item[0] < 'a' || item[0] > 'z')
        return std::nullopt;
    const int32_t lettered = std::min<int32_t>(count, 26);
    for (int32_t number = 1; number <= 26; ++number)
        if (render::etalonLetter(number) == item[0]) {
            if (number <= lettered)
                return number;
            throw UsageError(
                std::string(what) + ": '" + item + "' names etalon " + std::to_string(number) +
                ", outside the alphabet's " + std::to_string(count) + " etalons (" +
                (lettered >= 1 ? std::string("a..") + render::etalonLetter(lettered) + " or "
                               : std::string()) +
                "1.." + std::to_string(count) + ")");
        }
    return std::nullopt;
}

}  // namespace

std::vector<int32_t> parseEtalonList(const std::string& text, const char* what, int32_t count,
                                     int32_t low, std::optional<int32_t> high) {
    std::vector<int32_t> values;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (const std::optional<int32_t> lettered = etalonOfLetter(item, what, count)) {
            values.push_back(*lettered);
            continue;
        }
        const std::optional<int64_t> number = platform::parseInteger(item);
        if (!number)
            throw UsageError(std::string(what) + ": not an etalon number or letter: '" + item +
                             "'");
        const int64_t v = *number, top = high.value_or(count);
        if (v < low || v > top)
            throw UsageError(std::string(what) + ": " + std::to_string(v) + " is outside " +
                             std::to_string(low) + ".." + std::to_string(top));
        values.push_back(static_cast<int32_t>(v));
    }
    if (values.empty())
        throw UsageError(std::string(what) + ": empty list");
    return values;
}

std::vector<std::vector<int32_t>> parseTuples(const std::string& text, int32_t count) {
    std::vector<std::vector<int32_t>> tuples;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ';'))
        tuples.push_back(parseEtalonList(item, "--tuples", count));
    if (tuples.empty())
        throw UsageError("--tuples: empty list");
    return tuples;
}

namespace {
// A kind by its option value or its code; an unknown one is refused with the list of both.
uint16_t parseKind(const std::string& text, std::span<const series::KindName> names,
                   const char* what, const char* noun) {
    for (const series::KindName& n : names)
        if ((n.option && text == n.option) || text == std::to_string(n.code))
            return n.code;
    std::string named, codes;
    for (const series::KindName& n : names) {
        const std::string code = std::to_string(n.code);
        if (n.option)
            named += (named.empty() ? "" : ", ") + std::string(n.option) + " (" + code + ")";
        else
            codes += (codes.empty() ? "" : ", ") + code + " (" + n.words + ")";
    }
    throw UsageError(std::string(what) + ": unknown " + noun + " '" + text + "'; give " + named +
                     ", or a code: " + codes);
}
}  // namespace

uint16_t parseTaskKind(const std::string& text) {
    return parseKind(text, series::taskKindNames().first(6), "--task", "task");
}

uint16_t parseSeriesKind(const std::string& text) {
    return parseKind(text, series::seriesKindNames(), "--series", "series kind");
}

uint16_t deriveTaskKind(uint16_t selectedTask, uint16_t seriesKind) {
    if (series::isTupleKind(seriesKind)) {
        if (selectedTask == series::kDetection)
            return series::kTupleDetection;
        if (selectedTask == series::kRecognition)
            return series::kTupleRecognition;
    }
    return selectedTask;
}

series::Alphabet makeAlphabet(platform::Window& window, const SeriesOptions& o,
                              series::RandomStreams& streams) {
    series::Alphabet alphabet;
    series::makeEtalonsAlphabet(window, o.amplitude, o.count, o.etalonLength, alphabet,
                                streams.randomEtalons);
    return alphabet;
}

nlohmann::json seriesJson(const series::SeriesHeader& h) {
    using nlohmann::json;
    const uint32_t N = h.dwSeriesSize;
    json truth = json::array();
    for (int k = 0; k < h.wImpulseQuantity; ++k)
        truth.push_back({{"start", h.lpPulseStart[k]},
                         {"etalon", h.lpPulseEtalon[k]},
                         {"cutBegin", h.lpCutBegin[k]},
                         {"cutEnd", h.lpCutEnd[k]},
                         {"startMin", h.lpStartMin[k]},
                         {"startMax", h.lpStartMax[k]}});
    return {{"seriesLength", N},
            {"tmin", h.wTmin},
            {"tmax", h.wTmax},
            {"etalonLength", h.wImpulseSize},
            {"pulses", h.wImpulseQuantity},
            {"minPulses", h.wMinPulses},
            {"maxPulses", h.wMaxPulses},
            {"noiseLevel", h.wNoiseLevel},
            {"amplitude", h.wAmplitude},
            {"pure", std::vector<int16_t>(h.lpPureData, h.lpPureData + N)},
            {"noisy", std::vector<int16_t>(h.lpNoisyData, h.lpNoisyData + N)},
            {"truth", truth}};
}

nlohmann::json alphabetJson(const series::Alphabet& alphabet) {
    nlohmann::json etalons = nlohmann::json::array();
    for (const auto& e : alphabet)
        etalons.push_back(
            {{"number", e.wNumber},
             {"samples", std::vector<int16_t>(e.lpData.get(), e.lpData.get() + e.wSize)},
             {"energy", series::etalonEnergy(e)}});
    return {{"etalons", etalons}};
}

std::optional<uint64_t> parseSeed(const std::string& text) {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || last != end)
        return std::nullopt;
    return value;
}

nlohmann::json seedJson(const std::optional<uint64_t>& seed) {
    return seed ? nlohmann::json(*seed) : nlohmann::json();
}

nlohmann::json messagesJson(const platform::RecordingWindow& window) {
    return messagesJson(window.messages());
}

nlohmann::json messagesJson(const std::vector<platform::Message>& messages) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& m : messages)
        out.push_back({{"title", m.title}, {"text", m.text}});
    return out;
}

std::string seriesSummary(const series::SeriesHeader& h) {
    std::string out;
    char line[200];
    int64_t signal = 0, noise = 0;
    for (uint32_t i = 0; i < h.dwSeriesSize; ++i) {
        signal += int64_t{h.lpPureData[i]} * h.lpPureData[i];
        const int64_t d = int64_t{h.lpNoisyData[i]} - h.lpPureData[i];
        noise += d * d;
    }
    std::snprintf(line, sizeof line,
                  "series: %u samples, etalon length %u, Tmin %u, Tmax %u, amplitude %d\n"
                  "pulses: %u (feasible %u..%u), noise level %d\n",
                  h.dwSeriesSize, unsigned{h.wImpulseSize}, unsigned{h.wTmin}, unsigned{h.wTmax},
                  int{h.wAmplitude}, unsigned{h.wImpulseQuantity}, unsigned{h.wMinPulses},
                  unsigned{h.wMaxPulses}, int{h.wNoiseLevel});
    out += line;
    std::snprintf(line, sizeof line, "energy: signal %lld, noise %lld\n",
                  static_cast<long long>(signal), static_cast<long long>(noise));
    out += line;
    out += "   #  start  etalon  cut      range\n";
    for (int k = 0; k < h.wImpulseQuantity; ++k) {
        std::snprintf(line, sizeof line, "%4d  %5d  %6d  %2d..%-2d  %5d..%d\n", k + 1,
                      h.lpPulseStart[k], h.lpPulseEtalon[k], h.lpCutBegin[k], h.lpCutEnd[k],
                      h.lpStartMin[k], h.lpStartMax[k]);
        out += line;
    }
    return out;
}

}  // namespace app::batch
