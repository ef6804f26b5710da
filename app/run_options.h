#pragma once
// Options and helpers shared by the batch faces (ardentix-cli and the Python module): the series
// parameters with the application's defaults, the integer ranges the options accept, kind names,
// list parsing, and JSON views of the records.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/window.h"
#include "series/generation.h"
#include "series/random.h"
#include "series/records.h"
#include "simulation/run_setup.h"

namespace app::batch {

// Thrown for bad input (an option, a file, an array); the command line prints it and exits with
// status 2, the Python module raises it as ValueError.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An integer option's accepted values: the command line checks them as it parses, the Python
// module as it reads a keyword.
struct OptionRange {
    const char* name;  // the long option
    int64_t low, high;
};
inline constexpr OptionRange kSavedLevelRange{"--create-level", 0, 100};  // generate
inline constexpr OptionRange kSubsetModeRange{"--subset-mode", 1, 5};
inline constexpr OptionRange kSubsetStartRange{"--subset-start", 1, 65535};
inline constexpr OptionRange kAlphabetCountRange{"--count", 1, 1000};            // alphabet
inline constexpr OptionRange kAlphabetLengthRange{"--etalon-length", 1, 10000};  // alphabet
inline constexpr OptionRange kProceedingRange{"--proceeding", 1, 2};             // simulate
inline constexpr OptionRange kLevelRange{"--create-level", 0, 100};  // simulate, both levels

// Throws UsageError with the command line's message when `value` lies outside `range`; `name`
// replaces the range's option name when given.
void checkRange(const OptionRange& range, int64_t value, const char* name = nullptr);

// The series parameters, with the application's defaults.
struct SeriesOptions {
    uint32_t length = simulation::kRunDefaults.seriesLength;
    uint16_t tmin = simulation::kRunDefaults.tmin;
    uint16_t tmax = simulation::kRunDefaults.tmax;
    uint16_t etalonLength = simulation::kRunDefaults.etalonLength;
    uint16_t count = simulation::kRunDefaults.alphabetSize;  // etalons in the alphabet
    int16_t amplitude = simulation::kRunDefaults.amplitude;
    std::optional<uint16_t> pulses;  // default: the middle of the feasible range
    bool randomCount = false;
    std::string sequence;  // "1,2,3"
    uint16_t savedLevel = simulation::kRunDefaults.wholeSavedLevel;
    int16_t noise = simulation::kRunDefaults.noiseLevel;
    std::string subset;  // "1,2,3"
    uint16_t subsetMode = simulation::kRunDefaults.subsetMode;
    uint16_t subsetStart = simulation::kRunDefaults.subsetStart;
    std::optional<uint64_t> seed;  // the streams' seed (seededStreams); none: the fixed states
};

// Throws UsageError unless 1 <= Tmin <= Tmax, 1 <= L <= Tmax, L <= N <= maxLength, 1 <= M, a
// feasible pulse count exists and the alphabet passes validateAlphabetEnergies.
void validateSeriesOptions(const SeriesOptions& options,
                           uint64_t maxLength = series::kMaxSeriesLength);
// Throws UsageError when an etalon of the alphabet (A, M, L) has an energy that 32 bits cannot
// hold: every energy and cost of a run is a 32-bit value and would then be meaningless.
void validateAlphabetEnergies(const SeriesOptions& options);

// "1,2,3" -> {1, 2, 3}; each value within [low, high]. Throws UsageError.
std::vector<int32_t> parseList(const std::string& text, const char* what, int32_t low,
                               int32_t high);
// Etalons named by number or by the letter the program's texts show for them ("a,c,5" ->
// {1, 3, 5}; 'a' is etalon 1, as render::etalonLetter names them). Numbers lie within
// [low, high]; a letter names an etalon of the alphabet's `count` (a..z at most). Throws
// UsageError naming the valid range.
std::vector<int32_t> parseEtalonList(const std::string& text, const char* what, int32_t count,
                                     int32_t low = 1, std::optional<int32_t> high = std::nullopt);
// "1,2;c,d,e" -> {{1,2},{3,4,5}}, each etalon within 1..count.
std::vector<std::vector<int32_t>> parseTuples(const std::string& text, int32_t count);

// Task kind from "detection", "recognition", "joint", "series-processing" or a code (1, 2, 4, 64,
// 36, 40). Series kind from "fixed-whole", "fixed-cut", "unfixed-whole", "unfixed-cut",
// "fixed-tuples", "unfixed-tuples" or a code (1, 2, 4, 8, 16, 32, 36, 40). An unknown one is
// refused with the names and codes taken.
uint16_t parseTaskKind(const std::string& text);
uint16_t parseSeriesKind(const std::string& text);
// The effective task kind: detection on a tuple series is 36, recognition 40.
uint16_t deriveTaskKind(uint16_t selectedTask, uint16_t seriesKind);

// A fresh alphabet (A, M, L) from the random-etalons stream of `streams`.
series::Alphabet makeAlphabet(platform::Window& window, const SeriesOptions& options,
                              series::RandomStreams& streams);

// {"seriesLength", "tmin", "tmax", "etalonLength", "pulses", "minPulses", "maxPulses",
//  "noiseLevel", "amplitude", "pure", "noisy", "truth"}.
nlohmann::json seriesJson(const series::SeriesHeader& header);
// {"etalons": [{"number", "samples", "energy"}, ...]}.
nlohmann::json alphabetJson(const series::Alphabet& alphabet);
// A seed as the command line gives it: a whole number 0..2^64-1 in decimal digits; nothing for
// any other text (a sign, a fraction, a value beyond 64 bits).
std::optional<uint64_t> parseSeed(const std::string& text);

// The seed echoed in the JSON reports: the number, or null for the fixed initial states.
nlohmann::json seedJson(const std::optional<uint64_t>& seed);
nlohmann::json messagesJson(const platform::RecordingWindow& window);
nlohmann::json messagesJson(const std::vector<platform::Message>& messages);

// The readable summary of a series: bounds, pulses, energies.
std::string seriesSummary(const series::SeriesHeader& header);

}  // namespace app::batch
