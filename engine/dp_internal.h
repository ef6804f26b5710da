#pragma once
// Pieces shared by the dynamic-programming procedures (not part of the engine's interface).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "local_fit.h"
#include "series/records.h"

namespace engine::dp {

inline constexpr int32_t kUnreached = 99999999;    // position not reached
inline constexpr int32_t kNoChain = 9999999;       // no chain; initial best
inline constexpr int32_t kNoPredecessor = 999999;  // no predecessor in the layered tables

// The sentinels stay the numbers above in 64-bit costs, so every comparison with them is the
// comparison the 32-bit costs made wherever those did not wrap.

// Zero-initialised 64-bit cost tables beside the record blocks; throws std::bad_alloc, which the
// procedures report as they report the failure of the block they accompany.
inline std::unique_ptr<Cost[]> costTables(size_t n) {
    return std::make_unique<Cost[]>(n);
}

// Etalon number (1-based) of a list entry; numbers outside the alphabet mean etalon 1.
inline uint16_t listedEtalon(const series::Alphabet& alphabet, uint16_t number) {
    return (number >= 1 && number <= alphabet.size()) ? number : uint16_t{1};
}

inline FitEtalon fitFor(const series::Alphabet& alphabet, uint16_t number, uint16_t D, uint16_t L) {
    const uint16_t e = listedEtalon(alphabet, number);
    return prepareFitEtalon(alphabet[e - 1u], e - 1, D, L);
}

// Tables of the unknown-count passes, one entry per position. `etalon` may be null.
struct UnknownTables {
    Cost* local;
    Cost* cumulative;
    int32_t* predecessor;
    int32_t* etalon;
    int16_t* cutBegin;
    int16_t* cutEnd;
};

// How the passes run: the threads the local fits are split across (the results do not depend
// on it), and a callback told of the positions fitted so far; returning false stops the run.
struct PassControl {
    unsigned threads = 1;
    std::function<bool(uint64_t done, uint64_t total)> progress;
};

// Position classes: bit 1 possible first start, bit 2 possible later start, bit 4 possible end.
enum : uint8_t { kFirst = 1, kLater = 2, kEnd = 4 };

// Calls fit(m, end) for every run m .. end - 1 of consecutive positions in from .. to - 1 that
// may start a chain or continue one: the positions that get a local fit.
template <class Fit>
void forEachFittedRun(const std::vector<uint8_t>& classes, uint32_t from, uint32_t to, Fit fit) {
    for (uint32_t m = from; m < to;) {
        if ((classes[m] & (kFirst | kLater)) == 0) {
            ++m;
            continue;
        }
        uint32_t end = m;
        while (end < to && (classes[end] & (kFirst | kLater)) != 0)
            ++end;
        fit(m, end);
        m = end;
    }
}

// Initialises the tables and runs the local fits and the three predecessor passes: first-only
// positions start a chain; positions that may start or continue one take a predecessor only
// when its cumulative cost is negative; later-only positions always take the best predecessor.
// The passes run class by class, so a position that may also start a chain never sees the
// later-only positions (still unreached then).
// False when the control's progress callback stopped the run (the tables are then incomplete).
bool runUnknownPasses(const int16_t* x, uint32_t N, uint16_t L, uint16_t Tmin, uint16_t Tmax,
                      const std::vector<uint8_t>& classes, const std::vector<FitEtalon>& candidates,
                      const UnknownTables& t, const PassControl* control = nullptr);

// Positions of the chain ending at `end`, ascending, found by following predecessors until a
// negative one. A predecessor that does not lie before its pulse (an unreached position) also
// ends the chain, so the walk never leaves the tables.
void chainEndingAt(const int32_t* predecessor, int32_t end, std::vector<int32_t>& chain);

}  // namespace engine::dp
