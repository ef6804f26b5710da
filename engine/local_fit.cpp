#include "local_fit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace engine {

// The fit's costs are exact. With the prefix sums P[j] = Σ_{i<j} s[i]·(s[i] - 2·x[m+i]) every
// cost is cost(b, e) = P[e+1] - P[b], so one pass over the samples gives every cost in O(1).
//
// The admissible cuts have a simple shape: the admissible begins are a prefix
// 0 .. admissibleBegins-1 (E - PE[b] falls with b), and for one begin the admissible ends are a
// suffix e >= firstAdmissibleEnd[b] (PE[e+1] grows with e). So the best cut for a begin is the
// leftmost minimum of P over a suffix, and one backward sweep finds all of them: O(length) per
// start instead of O(length³). Where every sum of a start fits 32 bits (its samples are at most
// exactMagnitude in size) the position-parallel fit runs the sweep on 32-bit lanes, checked once
// per group of starts; other starts run it on 64-bit prefix sums, one by one.

namespace {

// Best cost of one candidate and where it is reached: the whole etalon, replaced only by a
// strictly smaller cut, cuts taken in order b ascending, e ascending.
struct CandidateFit {
    Cost cost;
    int16_t cutBegin;
    int16_t cutEnd;
};

// The backward sweep over the prefix sums P[0 .. L].
CandidateFit sweepFit(const int64_t* P, const FitEtalon& f) {
    const int32_t L = f.length;
    const int32_t nb = f.admissibleBegins;
    const int64_t whole = P[L];
    // Begins descending; a cut replaces on <= so that among equal costs the smallest begin wins,
    // and the suffix minimum is updated on <= going left so that the leftmost end wins.
    int32_t j = L, suffixAt = L;
    int64_t suffixMin = P[L], bestCut = 0;
    int32_t bestB = -1, bestJ = L;
    for (int32_t b = nb - 1; b >= 0; --b) {
        const int32_t lo = f.firstAdmissibleEnd[b] + 1;
        while (j > lo) {
            --j;
            if (P[j] <= suffixMin)
                suffixMin = P[j], suffixAt = j;
        }
        const int64_t v = suffixMin - P[b];
        if (bestB < 0 || v <= bestCut)
            bestCut = v, bestB = b, bestJ = suffixAt;
    }
    if (bestB >= 0 && bestCut < whole)
        return {bestCut, static_cast<int16_t>(bestB), static_cast<int16_t>(bestJ - 1)};
    return {whole, 0, static_cast<int16_t>(L - 1)};
}

// The fit of one candidate at the start whose samples begin at xm. P receives L + 1 prefix sums.
CandidateFit fitAt(const int16_t* xm, const FitEtalon& f, int64_t* P) {
    const int32_t L = f.length;
    const int16_t* s = f.samples;
    int64_t q = 0;
    P[0] = 0;
    for (int32_t i = 0; i < L; ++i) {
        q += int64_t{s[i]} * (int64_t{s[i]} - 2 * int64_t{xm[i]});
        P[i + 1] = q;
    }
    return sweepFit(P, f);
}

// The largest sample magnitude among n samples.
int32_t magnitudeOf(const int32_t* x, size_t n) {
    int32_t most = 0;
    for (size_t i = 0; i < n; ++i)
        most = std::max(most, x[i] < 0 ? -x[i] : x[i]);
    return most;
}

// The position-parallel fit: kLanes consecutive starts side by side, one per lane of a vector of
// 32-bit integers. Every step is the step of sweepFit done for all lanes at once, with the running
// values kept in registers, so the results are the same.
constexpr uint32_t kLanes = 8;
typedef int32_t Lanes __attribute__((vector_size(4 * kLanes)));

// fitGroup is also built for AVX2 and the wider variant is picked at load time where the
// processor has it; integer arithmetic gives the same results either way.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define ARDENTIX_WIDE_STEPS __attribute__((target_clones("avx2", "default")))
#else
#define ARDENTIX_WIDE_STEPS
#endif

// Lane helpers, inlined into each built variant below. pick(m, a, b) is a where m is all ones.
// Being always inlined they have no calling convention, so the compiler's note on passing wide
// vectors without AVX (given at the end of the file) does not apply to them.
#pragma GCC diagnostic ignored "-Wpsabi"
#define ARDENTIX_LANE_HELPER [[gnu::always_inline]] inline
ARDENTIX_LANE_HELPER Lanes loadLanes(const int32_t* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
ARDENTIX_LANE_HELPER void storeLanes(int32_t* p, Lanes v) {
    std::memcpy(p, &v, sizeof v);
}
ARDENTIX_LANE_HELPER Lanes splat(int32_t v) {
    Lanes r;
    for (uint32_t t = 0; t < kLanes; ++t)
        r[t] = v;
    return r;
}
ARDENTIX_LANE_HELPER Lanes pick(Lanes m, Lanes a, Lanes b) {
    return (a & m) | (b & ~m);
}
ARDENTIX_LANE_HELPER Lanes lanesMin(Lanes a, Lanes b) {
    return a < b ? a : b;
}

// kVectors vectors of starts are fitted side by side, sharing the loop steps and broadcasts.
constexpr int kVectors = 2;
constexpr uint32_t kGroup = kVectors * kLanes;  // starts per group
using Group = Lanes[kVectors];

ARDENTIX_LANE_HELPER int32_t* row(int32_t* P, int32_t j, int g) {
    return P + (size_t(j) * kVectors + g) * kLanes;
}

struct LaneFits {
    Group cost, begin, end;
};

// sweepFit at the starts xg[0 .. kGroup-1] (samples widened to 32 bits, none above the etalon's
// exactMagnitude).
// P receives the prefix sums of the rows the sweep reads: the begins 0 .. nb-1 and the ends
// firstAdmissibleEnd[0] + 1 .. L; the rows between are only summed. The sums run without the
// squares, which are added as partial energies when a row is stored (all exact, see above).
ARDENTIX_LANE_HELPER void fitLanes(const int32_t* xg, const FitEtalon& f, int32_t* P,
                                   LaneFits& out) {
    const int32_t L = f.length;
    const int32_t nb = f.admissibleBegins;
    const int32_t* twice = f.twiceSamples.data();
    const int32_t* PE = f.partialEnergy32.data();
    const int16_t* firstEnd = f.firstAdmissibleEnd.data();
    Group p = {};
    auto sum = [&](int32_t j) {
        for (int g = 0; g < kVectors; ++g)
            p[g] -= twice[j] * loadLanes(xg + g * kLanes + j);
    };
    auto store = [&](int32_t j) {
        for (int g = 0; g < kVectors; ++g)
            storeLanes(row(P, j, g), p[g] + PE[j]);
    };
    store(0);
    const int32_t endsFrom = nb > 0 ? firstEnd[0] + 1 : L;
    int32_t j = 0;
    for (; j + 1 < nb; ++j)
        sum(j), store(j + 1);
    for (; j + 1 < endsFrom; ++j)
        sum(j);
    for (; j < L; ++j)
        sum(j), store(j + 1);
    Group whole;
    for (int g = 0; g < kVectors; ++g)
        whole[g] = p[g] + PE[L];
    if (nb == 0) {
        for (int g = 0; g < kVectors; ++g)
            out.cost[g] = whole[g], out.begin[g] = splat(0), out.end[g] = splat(L - 1);
        return;
    }
    // Begins descending; a cut replaces on <= (the first one always: nothing exceeds INT32_MAX),
    // and the suffix minimum is taken on <= going left, as in sweepFit. The running minima are
    // plain minima (a short dependency chain); a <= b is then exactly min(a, b) == a.
    Group sm, sa, cc, cb, cj;
    for (int g = 0; g < kVectors; ++g) {
        sm[g] = whole[g], sa[g] = splat(L);
        cc[g] = splat(std::numeric_limits<int32_t>::max()), cb[g] = cj[g] = splat(0);
    }
    Lanes jv = splat(L), bv = splat(nb - 1);  // j and b in every lane
    j = L;
    for (int32_t b = nb - 1; b >= 0; --b, bv -= 1) {
        for (const int32_t lo = firstEnd[b] + 1; j > lo;) {
            --j;
            jv -= 1;
            for (int g = 0; g < kVectors; ++g) {
                const Lanes pj = loadLanes(row(P, j, g));
                sm[g] = lanesMin(pj, sm[g]);
                sa[g] = pick(pj == sm[g], jv, sa[g]);
            }
        }
        for (int g = 0; g < kVectors; ++g) {
            const Lanes v = sm[g] - loadLanes(row(P, b, g));
            cc[g] = lanesMin(v, cc[g]);
            const Lanes m = v == cc[g];
            cb[g] = pick(m, bv, cb[g]);
            cj[g] = pick(m, sa[g], cj[g]);
        }
    }
    for (int g = 0; g < kVectors; ++g) {
        const Lanes m = cc[g] < whole[g];
        out.cost[g] = pick(m, cc[g], whole[g]);
        out.begin[g] = pick(m, cb[g], splat(0));
        out.end[g] = pick(m, cj[g] - 1, splat(L - 1));
    }
}

// The best fit at the starts xg[0 .. kGroup-1] (out[t] for t < n), candidates in order, a later one
// replacing only on a strictly smaller cost. xg must hold kGroup + L - 1 samples of every
// candidate, xw the same samples widened to 32 bits, and `magnitude` bound their magnitudes.
// When every candidate's sums fit 32 bits at these samples, the candidates are compared on the
// lanes; otherwise each candidate's costs are widened (or fitted start by start on 64-bit sums)
// and compared one start at a time.
ARDENTIX_WIDE_STEPS void fitGroup(const int16_t* xg, const int32_t* xw, uint32_t n,
                                  int32_t magnitude, std::span<const FitEtalon> candidates,
                                  int32_t* P, int64_t* P64, LocalFit* out) {
    bool lanesOnly = true;
    for (const FitEtalon& f : candidates)
        lanesOnly = lanesOnly && magnitude <= f.exactMagnitude;
    if (!lanesOnly) {
        for (size_t c = 0; c < candidates.size(); ++c) {
            const FitEtalon& f = candidates[c];
            CandidateFit fits[kGroup];
            if (magnitude <= f.exactMagnitude) {
                LaneFits lanes;
                fitLanes(xw, f, P, lanes);
                for (uint32_t t = 0; t < n; ++t) {
                    const int g = static_cast<int>(t / kLanes), l = static_cast<int>(t % kLanes);
                    fits[t] = {lanes.cost[g][l], static_cast<int16_t>(lanes.begin[g][l]),
                               static_cast<int16_t>(lanes.end[g][l])};
                }
            } else {
                for (uint32_t t = 0; t < n; ++t)
                    fits[t] = fitAt(xg + t, f, P64);
            }
            for (uint32_t t = 0; t < n; ++t)
                if (c == 0 || fits[t].cost < out[t].cost)
                    out[t] = {fits[t].cost, static_cast<int32_t>(c), fits[t].cutBegin,
                              fits[t].cutEnd};
        }
        return;
    }
    Group bestCost = {}, bestCand = {}, bestB = {}, bestE = {};
    for (size_t c = 0; c < candidates.size(); ++c) {
        LaneFits fit;
        fitLanes(xw, candidates[c], P, fit);
        const Lanes first = splat(c == 0 ? -1 : 0), cv = splat(static_cast<int32_t>(c));
        for (int g = 0; g < kVectors; ++g) {
            const Lanes take = first | (fit.cost[g] < bestCost[g]);
            bestCost[g] = pick(take, fit.cost[g], bestCost[g]);
            bestCand[g] = pick(take, cv, bestCand[g]);
            bestB[g] = pick(take, fit.begin[g], bestB[g]);
            bestE[g] = pick(take, fit.end[g], bestE[g]);
        }
    }
    int32_t cost[kGroup], cand[kGroup], begin[kGroup], end[kGroup];
    for (int g = 0; g < kVectors; ++g) {
        storeLanes(cost + g * kLanes, bestCost[g]);
        storeLanes(cand + g * kLanes, bestCand[g]);
        storeLanes(begin + g * kLanes, bestB[g]);
        storeLanes(end + g * kLanes, bestE[g]);
    }
    for (uint32_t t = 0; t < n; ++t)
        out[t] = {cost[t], cand[t], static_cast<int16_t>(begin[t]), static_cast<int16_t>(end[t])};
}

}  // namespace

FitEtalon prepareFitEtalon(const series::PulseHeader& etalon, int32_t etalonIndex, uint16_t D,
                           uint16_t length) {
    FitEtalon f;
    f.samples = etalon.lpData.get();
    f.length = (length == 0 || length > etalon.wSize) ? etalon.wSize : length;
    f.etalonIndex = etalonIndex;
    const int32_t L = f.length;
    f.partialEnergy.assign(L + 1, 0);
    f.twiceSamples.assign(L, 0);
    int64_t energy = 0, magnitudes = 0;
    for (int32_t i = 0; i < L; ++i) {
        const int32_t v = f.samples[i];
        f.twiceSamples[i] = 2 * v;
        energy += int64_t{v} * v;
        magnitudes += std::abs(v);
        f.partialEnergy[i + 1] = energy;
    }
    constexpr int64_t kMax32 = std::numeric_limits<int32_t>::max();
    // At most 32767·2³⁰ times a 16-bit level: inside 64 bits.
    f.threshold = int64_t{D} * energy / 100;
    f.exactEnergies = energy <= kMax32;
    if (f.exactEnergies)
        f.partialEnergy32.assign(f.partialEnergy.begin(), f.partialEnergy.end());
    if (!f.exactEnergies)
        f.exactMagnitude = -1;
    else if (magnitudes == 0)
        f.exactMagnitude = 32768;
    else
        f.exactMagnitude =
            static_cast<int32_t>(std::min<int64_t>((kMax32 - energy) / (2 * magnitudes), 32768));

    f.firstAdmissibleEnd.assign(L, static_cast<int16_t>(L));
    f.admissibleBegins = 0;
    bool prefix = true;
    int32_t e = 0;
    for (int32_t b = 0; b < L; ++b) {
        // The first admissible end never moves left as b grows.
        if (e < b)
            e = b;
        while (e < L && !(f.threshold < f.partialEnergy[e + 1] - f.partialEnergy[b]))
            ++e;
        f.firstAdmissibleEnd[b] = static_cast<int16_t>(e);
        if (e < L && prefix)
            ++f.admissibleBegins;
        else
            prefix = false;
    }
    return f;
}

bool chainCostsFit(uint64_t pulses, std::span<const FitEtalon> candidates) {
    unsigned __int128 perFit = 0;
    for (const FitEtalon& f : candidates) {
        uint64_t magnitudes = 0;
        for (uint16_t i = 0; i < f.length; ++i)
            magnitudes += static_cast<uint64_t>(std::abs(int32_t{f.samples[i]}));
        const unsigned __int128 bound =
            static_cast<uint64_t>(f.partialEnergy[f.length]) + 2 * 32768 * magnitudes;
        perFit = std::max(perFit, bound);
    }
    const unsigned __int128 total = perFit * std::max<uint64_t>(pulses, 1) + 2000000000u;
    return total < (static_cast<unsigned __int128>(1) << 62);
}

LocalFit bestLocalFit(const int16_t* x, uint32_t m, std::span<const FitEtalon> candidates) {
    LocalFit best{0, -1, 0, 0};
    constexpr int32_t kStackLength = 512;
    int64_t stackPrefix[kStackLength + 1];
    std::vector<int64_t> heapPrefix;
    for (size_t c = 0; c < candidates.size(); ++c) {
        const FitEtalon& f = candidates[c];
        int64_t* P = stackPrefix;
        if (f.length > kStackLength) {
            heapPrefix.resize(f.length + 1u);
            P = heapPrefix.data();
        }
        const CandidateFit fit = fitAt(x + m, f, P);
        if (c == 0 || fit.cost < best.cost)
            best = {fit.cost, static_cast<int32_t>(c), fit.cutBegin, fit.cutEnd};
    }
    return best;
}

}  // namespace engine

namespace engine {

void bestLocalFits(const int16_t* x, uint32_t first, uint32_t count,
                   std::span<const FitEtalon> candidates, LocalFit* out) {
    if (candidates.empty()) {
        std::fill(out, out + count, LocalFit{0, -1, 0, 0});
        return;
    }
    size_t length = 1;
    for (const FitEtalon& f : candidates)
        length = std::max<size_t>(length, f.length);
    std::vector<int32_t> P((length + 1) * kGroup);
    std::vector<int64_t> P64(length + 1);
    // The samples of every start widened once, zeros after them for the unused lanes of the last
    // group (whose 16-bit samples are copied the same way).
    const int16_t* xs = x + first;
    const size_t samples = count + length - 1;
    std::vector<int32_t> xw(samples + kGroup, 0);
    std::copy(xs, xs + samples, xw.begin());
    const size_t window = kGroup + length - 1;  // samples one group reads
    uint32_t t = 0;
    for (; t + kGroup <= count; t += kGroup)
        fitGroup(xs + t, xw.data() + t, kGroup, magnitudeOf(xw.data() + t, window), candidates,
                 P.data(), P64.data(), out + t);
    if (t == count)
        return;
    std::vector<int16_t> tail(length - 1 + kGroup, 0);
    std::copy(xs + t, xs + samples, tail.begin());
    fitGroup(tail.data(), xw.data() + t, count - t, magnitudeOf(xw.data() + t, window), candidates,
             P.data(), P64.data(), out + t);
}

}  // namespace engine
