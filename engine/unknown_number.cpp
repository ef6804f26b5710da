// Detection and recognition when the number of pulses is not known: every position is explained
// as the end of the best chain reaching it, classes of positions from the three position sets.

#include <algorithm>
#include <new>
#include <thread>
#include <vector>

#include "dp_internal.h"
#include "platform/allocation.h"
#include "position_set.h"
#include "procedures.h"

namespace engine {

namespace dp {

namespace {

// cumulative[m] = best + local[m] over the positions m of class `cls` (first/later bits),
// ascending, where best is the smallest cumulative cost below `init` among c = m - Tmax .. m - Tmin
// (c >= 0; lowest c on ties) and `init` otherwise. With Tmin >= 1 every c of the window is final
// when m is reached, so a monotone queue (storage for N entries) gives the same minimum as
// scanning the window.
void predecessorPass(const std::vector<uint8_t>& classes, uint8_t cls, Cost init, uint16_t Tmin,
                     uint16_t Tmax, Cost* cumulative, const Cost* local, int32_t* predecessor,
                     uint32_t N, int32_t* queue) {
    auto inClass = [&](uint32_t m) { return (classes[m] & (kFirst | kLater)) == cls; };
    if (Tmin == 0) {
        for (uint32_t u = 0; u < N; ++u) {
            if (!inClass(u))
                continue;
            const auto m = static_cast<int32_t>(u);
            Cost best = init;
            int32_t p = -2;
            for (int32_t c = std::max(0, m - Tmax); c <= m; ++c)
                if (cumulative[c] < best)
                    best = cumulative[c], p = c;
            cumulative[m] = best + local[m];
            predecessor[m] = p;
        }
        return;
    }
    size_t head = 0, tail = 0;
    int32_t next = 0;
    for (uint32_t u = 0; u < N; ++u) {
        if (!inClass(u))
            continue;
        const auto m = static_cast<int32_t>(u);
        const int32_t lo = std::max(0, m - Tmax);
        const int32_t hi = m - Tmin;
        next = std::max(next, lo);
        for (; next <= hi; ++next) {
            const Cost v = cumulative[next];
            while (tail > head && cumulative[queue[tail - 1]] > v)
                --tail;
            queue[tail++] = next;
        }
        while (head < tail && queue[head] < lo)
            ++head;
        Cost best = init;
        int32_t p = -2;
        if (head < tail && cumulative[queue[head]] < init) {
            p = queue[head];
            best = cumulative[p];
        }
        cumulative[m] = best + local[m];
        predecessor[m] = p;
    }
}

// The local fits of the positions first .. end - 1 written into the tables, in blocks, so that
// no per-position buffer beyond the tables is needed.
void fitIntoTables(const int16_t* x, uint32_t first, uint32_t end,
                   const std::vector<FitEtalon>& candidates, const UnknownTables& t,
                   std::vector<LocalFit>& fits) {
    for (uint32_t m = first; m < end;) {
        const uint32_t n = std::min<uint32_t>(end - m, static_cast<uint32_t>(fits.size()));
        bestLocalFits(x, m, n, candidates, fits.data());
        for (uint32_t i = 0; i < n; ++i) {
            const LocalFit& fit = fits[i];
            t.local[m + i] = fit.cost;
            if (t.etalon)
                t.etalon[m + i] = fit.candidate >= 0 ? candidates[fit.candidate].etalonIndex : 0;
            t.cutBegin[m + i] = fit.cutBegin;
            t.cutEnd[m + i] = fit.cutEnd;
        }
        m += n;
    }
}

// Fits every first or later position, `threads` blocks at a time, each block on its own thread.
// A position's fit depends on nothing but its samples, so the split leaves the tables the same.
bool fitAllPositions(const int16_t* x, uint32_t N, const std::vector<uint8_t>& classes,
                     const std::vector<FitEtalon>& candidates, const UnknownTables& t,
                     const PassControl* control) {
    constexpr uint32_t kBlock = 1u << 15;
    const unsigned threads = std::max(1u, control ? control->threads : 1u);
    std::vector<std::vector<LocalFit>> buffers(threads, std::vector<LocalFit>(std::min(N, kBlock)));
    auto fitBlock = [&](uint32_t from, uint32_t to, std::vector<LocalFit>& fits) {
        // Runs of consecutive first or later positions are fitted together.
        forEachFittedRun(classes, from, to, [&](uint32_t m, uint32_t end) {
            fitIntoTables(x, m, end, candidates, t, fits);
        });
    };
    for (uint64_t from = 0; from < N;) {
        const uint64_t round = std::min<uint64_t>(N - from, uint64_t{kBlock} * threads);
        if (threads == 1) {
            fitBlock(static_cast<uint32_t>(from), static_cast<uint32_t>(from + round), buffers[0]);
        } else {
            std::vector<std::thread> workers;
            for (unsigned w = 0; w < threads; ++w) {
                const uint64_t lo = from + uint64_t{w} * kBlock;
                const uint64_t hi = std::min(from + round, lo + kBlock);
                if (lo < hi)
                    workers.emplace_back(fitBlock, static_cast<uint32_t>(lo),
                                         static_cast<uint32_t>(hi), std::ref(buffers[w]));
            }
            for (std::thread& w : workers)
                w.join();
        }
        from += round;
        if (control && control->progress && !control->progress(from, N))
            return false;
    }
    return true;
}

}  // namespace

bool runUnknownPasses(const int16_t* x, uint32_t N, uint16_t L, uint16_t Tmin, uint16_t Tmax,
                      const std::vector<uint8_t>& classes, const std::vector<FitEtalon>& candidates,
                      const UnknownTables& t, const PassControl* control) {
    for (uint32_t m = 0; m < N; ++m) {
        t.local[m] = t.cumulative[m] = kUnreached;
        t.predecessor[m] = kUnreached;
        if (t.etalon)
            t.etalon[m] = 0;
        t.cutBegin[m] = 0;
        t.cutEnd[m] = static_cast<int16_t>(L - 1);
    }
    if (!fitAllPositions(x, N, classes, candidates, t, control))
        return false;
    for (uint32_t m = 0; m < N; ++m) {
        if ((classes[m] & (kFirst | kLater)) == kFirst) {
            t.cumulative[m] = t.local[m];
            t.predecessor[m] = -1;
        }
    }
    std::vector<int32_t> queue(N);
    predecessorPass(classes, kFirst | kLater, 0, Tmin, Tmax, t.cumulative, t.local, t.predecessor,
                    N, queue.data());
    predecessorPass(classes, kLater, kUnreached, Tmin, Tmax, t.cumulative, t.local, t.predecessor,
                    N, queue.data());
    return true;
}

void chainEndingAt(const int32_t* predecessor, int32_t end, std::vector<int32_t>& chain) {
    chain.assign(1, end);
    for (int32_t q = end; predecessor[q] >= 0 && predecessor[q] < q; q = predecessor[q])
        chain.push_back(predecessor[q]);
    std::reverse(chain.begin(), chain.end());
}

}  // namespace dp

namespace {

// Marks the classes of every position from the three sets (an absent set marks nothing).
std::vector<uint8_t> positionClasses(const OmegaSets& sets, uint32_t N) {
    std::vector<uint8_t> classes(N, 0);
    auto mark = [&](const PositionSet* set, uint8_t bit) {
        forEachPosition(set, [&](uint16_t m) {
            if (m < N)
                classes[m] |= bit;
        });
    };
    mark(sets.omega_minus.get(), dp::kFirst);
    mark(sets.omega_tilda.get(), dp::kLater);
    mark(sets.omega_end.get(), dp::kEnd);
    return classes;
}

// Offers the chain ending at every end position, ascending. Pulse q carries the etalon number
// given by `etalonNumber(q)`.
template <class EtalonNumber>
void offerEndChains(ChainsHeader& chains, const OmegaSets& sets, uint32_t N,
                    const dp::UnknownTables& t, EtalonNumber etalonNumber) {
    std::vector<ChainPulse> pulses;
    std::vector<int32_t> chain;
    forEachPosition(sets.omega_end.get(), [&](uint16_t m) {
        if (m >= N || chainRowFor(chains, t.cumulative[m]) < 0)
            return;
        pulses.clear();
        dp::chainEndingAt(t.predecessor, m, chain);
        for (int32_t q : chain)
            pulses.push_back({static_cast<int16_t>(q), static_cast<int16_t>(etalonNumber(q)),
                              static_cast<int16_t>(t.cutBegin[q]),
                              static_cast<int16_t>(t.cutEnd[q])});
        offerChain(chains, t.cumulative[m], pulses);
    });
}

}  // namespace

Cost detectUnknownNumber(platform::Window& window, const series::Alphabet& alphabet,
                         uint16_t listCount, const uint16_t* list, uint16_t Tmin, uint16_t Tmax,
                         uint16_t D, ChainsHeader& chains, series::SeriesHeader& header) {
    const uint32_t N = header.dwSeriesSize;
    const uint16_t L = header.wImpulseSize;
    std::unique_ptr<int32_t*[]> partialEnergies;
    std::unique_ptr<int32_t[]> indexes;
    std::unique_ptr<Cost[]> costs;
    std::unique_ptr<int16_t[]> cuts;
    try {
        partialEnergies = platform::allocateArray<int32_t*>(listCount);
    } catch (const std::bad_alloc&) {
        window.messageBox("Нет памяти для EtalonsPartialEnergyFromBeginning!", "");
        return 0;
    }
    try {
        indexes = platform::allocateArray<int32_t>(size_t{listCount} * (L + 2u) + 4 * size_t{N});
        costs = dp::costTables(2 * size_t{N});
        cuts = std::make_unique<int16_t[]>(2 * size_t{N});
    } catch (const std::bad_alloc&) {
        window.messageBox("Нет памяти для indexes!", "");
        return 0;
    }

    std::vector<FitEtalon> candidates;
    candidates.reserve(listCount);
    for (uint16_t i = 0; i < listCount && !alphabet.empty(); ++i)
        candidates.push_back(dp::fitFor(alphabet, list[i], D, L));
    // The local and cumulative costs, then four per-position tables after the space the list
    // entries' partial energies and thresholds are laid out in.
    int32_t* tables = indexes.get() + size_t{listCount} * (L + 2u);
    const dp::UnknownTables t{costs.get(), costs.get() + N, tables,
                              tables + N,  cuts.get(),      cuts.get() + N};

    chains.wPretenders = 0;
    chains.wQuanPulses = 0;
    chains.wSeekingPulsesQuantity = 0;
    const uint16_t clear = std::min(header.wMaxPulses, chains.wMaxPulses);
    for (uint16_t r = 0; r < chains.wMaxSize; ++r) {
        chains.distance[r] = 0;
        chains.exactDistance[r] = 0;
        for (int16_t** a :
             {chains.pulsesList, chains.lpChainStart, chains.lpChainCutBegin, chains.lpChainCutEnd})
            std::fill(a[r], a[r] + clear, int16_t{0});
    }

    // Nothing to place: no chain, no pulses found.
    Cost result = dp::kNoChain;
    if (candidates.empty()) {
        copyBestChainToSeries(chains, header);
        return result;
    }
    OmegaSets sets = buildOmegaSets(window, header);
    const std::vector<uint8_t> classes = positionClasses(sets, N);
    dp::runUnknownPasses(header.lpNoisyData, N, L, Tmin, Tmax, classes, candidates, t);

    forEachPosition(sets.omega_end.get(), [&](uint16_t m) {
        if (m < N)
            result = std::min<Cost>(result, t.cumulative[m]);
    });
    offerEndChains(chains, sets, N, t, [&](int32_t q) { return t.etalon[q] + 1; });
    sets = {};
    copyBestChainToSeries(chains, header);
    return result;
}

void recognizeUnknownNumber(platform::Window& window, const series::Alphabet& alphabet,
                            uint16_t listCount, const uint16_t* list, uint16_t Tmin, uint16_t Tmax,
                            uint16_t D, ChainsHeader& chains, series::SeriesHeader& header) {
    const uint32_t N = header.dwSeriesSize;
    const uint16_t L = header.wImpulseSize;
    std::unique_ptr<int32_t[]> indexes;
    try {
        indexes = platform::allocateArray<int32_t>(size_t{header.wMaxPulses} + L + 1);
    } catch (const std::bad_alloc&) {
        window.messageBox("Нет памяти для indexes!", "");
        return;
    }
    chains.wPretenders = 0;
    chains.wQuanPulses = header.wImpulseQuantity;
    chains.wSeekingPulsesQuantity = 0;
    std::unique_ptr<int32_t[]> perPosition;
    std::unique_ptr<Cost[]> costs;
    std::unique_ptr<int16_t[]> cuts;
    try {
        perPosition = platform::allocateArray<int32_t>(3 * size_t{N});
        costs = dp::costTables(2 * size_t{N});
        cuts = std::make_unique<int16_t[]>(2 * size_t{N});
    } catch (const std::bad_alloc&) {
        header.wDetectedQuantity = 0;
        return;
    }
    int32_t* p = perPosition.get();
    const dp::UnknownTables t{costs.get(), costs.get() + N, p, nullptr, cuts.get(), cuts.get() + N};
    OmegaSets sets = buildOmegaSets(window, header);
    const std::vector<uint8_t> classes = positionClasses(sets, N);

    for (uint16_t i = 0; i < listCount && !alphabet.empty(); ++i) {
        const uint16_t e = dp::listedEtalon(alphabet, list[i]);
        const std::vector<FitEtalon> candidate{dp::fitFor(alphabet, e, D, L)};
        dp::runUnknownPasses(header.lpNoisyData, N, L, Tmin, Tmax, classes, candidate, t);
        offerEndChains(chains, sets, N, t, [&](int32_t) { return e; });
        chains.wSeekingPulsesQuantity =
            chains.wPretenders > 0 ? static_cast<uint16_t>(chains.lpChainLength[0]) : 0;
    }
    sets = {};
    copyBestChainToSeries(chains, header);
}

}  // namespace engine
