#pragma once
// The local least-squares fit of one pulse at one position: the best whole or admissibly cut
// copy of a candidate etalon, cost(m, s, b, e) = Σ_{i=b..e} s[i] * (s[i] - 2 * x[m + i]).
//
// Costs are exact 64-bit integers. One fit is at most E + 2·32768·Σ|s| < 3·2³⁰·L in magnitude, so
// a chain over a series of N samples sums less than 3·2³⁰·L·N: inside 63 bits for every series
// of up to 32767 samples. Longer series check a bound before they run (chainCostsFit).

#include <cstdint>
#include <span>
#include <vector>

#include "cost.h"
#include "series/records.h"

namespace engine {

// An etalon prepared for the local fit at detection level D: partial energies
// PE[j] = s[0]² + ... + s[j-1]², threshold T = (D * E) / 100 and the admissibility bounds. A cut
// b..e is admissible when T < E - PE[b] and T < PE[e+1] - PE[b].
struct FitEtalon {
    const int16_t* samples = nullptr;
    uint16_t length = 0;
    int32_t etalonIndex = 0;             // 0-based alphabet index
    std::vector<int64_t> partialEnergy;  // length + 1 values
    int64_t threshold = 0;
    // Filled by prepareFitEtalon for the fast scan (see local_fit.cpp).
    std::vector<int16_t> firstAdmissibleEnd;  // per b: smallest admissible e, or length if none
    std::vector<int32_t> twiceSamples;        // 2·s[i]
    std::vector<int32_t> partialEnergy32;     // PE in 32 bits, for the 32-bit lanes (exactEnergies)
    uint16_t admissibleBegins = 0;  // admissible cut begins are exactly 0 .. admissibleBegins-1
    bool exactEnergies = false;     // E fits 32 bits: the 32-bit lanes may be used
    // Every sum of the fit stays exact in 32 bits at a start whose samples are at most this in
    // magnitude (Σ s² + 2·X·Σ|s| fits); -1 when there is no such X.
    int32_t exactMagnitude = -1;
};

// Uses the etalon's first `length` samples (its wSize when `length` is 0 or larger).
// Precondition: lpData holds at least that many samples.
FitEtalon prepareFitEtalon(const series::PulseHeader& etalon, int32_t etalonIndex, uint16_t D,
                           uint16_t length = 0);

// True when every chain of at most `pulses` fits of these candidates, plus the largest sentinel,
// stays inside 62 bits: each fit is bounded by E + 2·32768·Σ|s| of its etalon.
bool chainCostsFit(uint64_t pulses, std::span<const FitEtalon> candidates);

struct LocalFit {
    Cost cost = 0;
    int32_t candidate = 0;  // index into the candidate list
    int16_t cutBegin = 0;
    int16_t cutEnd = 0;
};

// Best fit at start m over the candidates in order. Ties keep the earlier candidate, then the
// whole etalon, then the earlier (b, e) in scanning order (b ascending, e ascending).
// x must hold the samples m .. m + length - 1 of every candidate. Sums are exact. No candidates:
// cost 0, candidate -1.
LocalFit bestLocalFit(const int16_t* x, uint32_t m, std::span<const FitEtalon> candidates);

// bestLocalFit at each of the consecutive starts first .. first + count - 1 (out[t] for
// first + t), computed position-parallel.
void bestLocalFits(const int16_t* x, uint32_t first, uint32_t count,
                   std::span<const FitEtalon> candidates, LocalFit* out);

}  // namespace engine
