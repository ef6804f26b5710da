#pragma once
// Processing a recorded series of any length (up to 2³¹ - 1 samples), beyond what the series
// and chains records can address with their 16-bit positions. The unknown-count procedures run
// on per-position tables whose size is linear in the length: the same passes, the same position
// classes (computed per position instead of from position sets) and the same ranking of chains
// as the record procedures, so on a series the records can hold the results are the same.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cost.h"
#include "dispatch.h"
#include "series/records.h"

namespace engine {

struct LongPulse {
    int32_t start = 0;
    int16_t etalon = 0;  // 1-based etalon number
    int16_t cutBegin = 0;
    int16_t cutEnd = 0;
};

struct LongChain {
    Cost distance = 0;
    std::vector<LongPulse> pulses;
};

struct LongSeries {
    const int16_t* samples = nullptr;
    uint32_t length = 0;        // N
    uint16_t etalonLength = 0;  // L
};

// N · maxPulses of the largest tuple detection that keeps a chain per pulse count: 2^30, so every
// series the records hold (32767 · 32767 < 2^30) fits, and the layers stay within about 1 GiB.
inline constexpr uint64_t kEveryCountBudget = uint64_t{1} << 30;

struct LongControl {
    unsigned threads = 1;  // the local fits are split across them; results do not depend on it
    uint16_t rows = 10;    // chains kept in the ranking
    // Told of the work done so far (fraction 0..1); returning false stops the run.
    std::function<bool(double done)> progress;
    // Tuple detection offers the chain of every pulse count, as the record procedure does, while
    // N · maxPulses is at most this (its layers take about N · maxPulses bytes); beyond it, the
    // best chain over all counts only, in time linear in N.
    uint64_t everyCountBudget = kEveryCountBudget;
};

struct LongOutcome {
    Procedure procedure = Procedure::DetectUnknownNumber;
    std::string refusal;     // non-empty: the procedure cannot run on a long series; nothing ran
    bool stopped = false;    // the progress callback stopped the run
    bool hasResult = false;  // the procedure returns a value (as the record procedure does)
    Cost result = 0;
    std::vector<LongChain> chains;  // ranked, best first
    std::vector<LongPulse> found;   // the pulses found (the best chain, as the procedure keeps it)
    int32_t recognizedSubset = 0;   // tuple recognition: the tuple found (1-based), 0 if none
    bool everyCount = false;        // tuple detection: the chains are those of every pulse count
    // Tuple procedures: the found pulses grouped into tuples (1-based pulse bounds).
    std::vector<std::pair<int32_t, int32_t>> tuples;
};

// Position classes (bit 1 possible first start, bit 2 later start, bit 4 last start) of a series
// of N samples, pulses of L samples whose starts lie Tmin..Tmax apart, for every pulse count
// minPulses..maxPulses; each position's class is computed in O(1).
std::vector<uint8_t> positionClassesOf(uint64_t N, uint16_t L, uint16_t Tmin, uint16_t Tmax);

// Bytes per sample the unknown-count procedures keep (tables, classes, queue), input excluded.
inline constexpr uint64_t kLongBytesPerSample = 35;

// The known-count procedures keep layered tables, one cell per pulse k and feasible start of k
// (at most K·N cells): they run while these fit the budget, and are refused before any work
// beyond it.
inline constexpr uint64_t kKnownCountBudgetBytes = uint64_t{4} << 30;
// Bytes of those tables (a bound over the four procedures: 24 bytes a cell) for K pulses of L
// samples, starts Tmin..Tmax apart, in N samples.
uint64_t knownCountTableBytes(uint32_t N, uint16_t L, uint16_t Tmin, uint16_t Tmax, uint16_t K);

// Runs the procedure the dispatch table picks for the kinds. The known-count procedures are
// refused (their tables grow with K·N; they run on records only).
LongOutcome runLongProcedure(uint16_t taskKind, uint16_t seriesKind, const ProcessingInput& input,
                             const LongSeries& series, const LongControl& control);

}  // namespace engine
