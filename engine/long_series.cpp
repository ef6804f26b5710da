#include "long_series.h"

#include <algorithm>
#include <new>

#include "dp_internal.h"
#include "long_ranking.h"
#include "long_tuples.h"
#include "series/generation.h"

namespace engine {

namespace {

int64_t floorDiv(int64_t a, int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int64_t ceilDiv(int64_t a, int64_t b) {
    return -floorDiv(-a, b);
}

// The class of position m, from the interval bounds the position sets are built from: pulse k
// of a chain of l pulses (k = 0 .. l-1, l = minP .. maxP) may start at
// max(k·Tmin, N - (l-k)·Tmax) .. min((k+1)·Tmax - L, N - L - (l-1-k)·Tmin). Solved for the counts
// that admit m, each condition is a range of l (first, last) or of k and j = l - k (later).
struct ClassBounds {
    int64_t N, L, Tmin, Tmax, minP, maxP;

    bool countsMeet(int64_t lo, int64_t hi) const {
        return std::max(lo, minP) <= std::min(hi, maxP);
    }
    uint8_t classOf(int64_t m) const {
        uint8_t c = 0;
        if (m > N - L)
            return c;
        // The count j of pulses from m to the end: (j-1)·Tmin <= N - L - m and j·Tmax >= N - m.
        const int64_t jLo = std::max<int64_t>(1, ceilDiv(N - m, Tmax));
        const int64_t jHi = floorDiv(N - L - m, Tmin) + 1;
        if (m <= Tmax - L && countsMeet(jLo, jHi))
            c |= dp::kFirst;
        // The count k of pulses before m: k·Tmin <= m and (k+1)·Tmax - L >= m.
        const int64_t kLo = std::max<int64_t>(1, ceilDiv(m + L, Tmax) - 1);
        const int64_t kHi = floorDiv(m, Tmin);
        if (kLo <= kHi && jLo <= jHi && countsMeet(kLo + jLo, kHi + jHi))
            c |= dp::kLater;
        if (m >= N - Tmax && countsMeet(ceilDiv(m + L, Tmax), kHi + 1))
            c |= dp::kEnd;
        return c;
    }
};

// The per-position tables of the unknown-count passes, owned.
struct Tables {
    std::vector<Cost> local, cumulative;
    std::vector<int32_t> predecessor, etalon;
    std::vector<int16_t> cutBegin, cutEnd;
    dp::UnknownTables view(bool withEtalon) {
        return {local.data(),       cumulative.data(),
                predecessor.data(), withEtalon ? etalon.data() : nullptr,
                cutBegin.data(),    cutEnd.data()};
    }
    explicit Tables(size_t n, bool withEtalon)
        : local(n),
          cumulative(n),
          predecessor(n),
          etalon(withEtalon ? n : 0),
          cutBegin(n),
          cutEnd(n) {}
};

// Offers the chain ending at every last-start position, ascending, as the record procedures do.
template <class EtalonNumber>
void offerEndChains(Ranking& ranking, const std::vector<uint8_t>& classes, Tables& t,
                    EtalonNumber etalonNumber) {
    std::vector<int32_t> chain;
    for (size_t m = 0; m < classes.size(); ++m) {
        if (!(classes[m] & dp::kEnd) || !ranking.keeps(t.cumulative[m]))
            continue;
        dp::chainEndingAt(t.predecessor.data(), static_cast<int32_t>(m), chain);
        LongChain offered{t.cumulative[m], {}};
        offered.pulses.reserve(chain.size());
        for (int32_t q : chain)
            offered.pulses.push_back(
                {q, static_cast<int16_t>(etalonNumber(q)), t.cutBegin[q], t.cutEnd[q]});
        ranking.offer(std::move(offered));
    }
}

struct Run {
    const ProcessingInput& input;
    const LongSeries& series;
    const LongControl& control;
    std::vector<uint8_t> classes;

    // Progress of pass `done` of `passes`, as the fraction of all the fitting work.
    dp::PassControl passControl(uint32_t done, uint32_t passes) const {
        dp::PassControl c;
        c.threads = control.threads;
        if (control.progress)
            c.progress = [this, done, passes](uint64_t at, uint64_t total) {
                return control.progress((done + double(at) / double(total)) / passes);
            };
        return c;
    }
    bool fits(const std::vector<FitEtalon>& candidates) const {
        return chainCostsFit(series.length / std::max<uint16_t>(input.Tmin, 1) + 1, candidates);
    }
};

const char* const kCostsTooLarge =
    "the chain costs of this series could leave 62 bits: the etalons are too loud for its length";

void detect(Run& r, LongOutcome& out) {
    const uint16_t L = r.series.etalonLength;
    std::vector<FitEtalon> candidates;
    for (uint16_t i = 0; i < r.input.listCount && !r.input.alphabet->empty(); ++i)
        candidates.push_back(dp::fitFor(*r.input.alphabet, r.input.list[i], r.input.level, L));
    out.hasResult = true;
    out.result = dp::kNoChain;
    if (candidates.empty())
        return;
    if (!r.fits(candidates)) {
        out.refusal = kCostsTooLarge;
        return;
    }
    Tables t(r.series.length, true);
    const dp::PassControl control = r.passControl(0, 1);
    if (!dp::runUnknownPasses(r.series.samples, r.series.length, L, r.input.Tmin, r.input.Tmax,
                              r.classes, candidates, t.view(true), &control)) {
        out.stopped = true;
        return;
    }
    for (size_t m = 0; m < r.classes.size(); ++m)
        if (r.classes[m] & dp::kEnd)
            out.result = std::min(out.result, t.cumulative[m]);
    Ranking ranking(r.control.rows);
    offerEndChains(ranking, r.classes, t, [&](int32_t q) { return t.etalon[q] + 1; });
    out.chains = ranking.take();
    if (!out.chains.empty())
        out.found = out.chains[0].pulses;
}

void recognize(Run& r, LongOutcome& out) {
    const uint16_t L = r.series.etalonLength;
    const series::Alphabet& alphabet = *r.input.alphabet;
    Ranking ranking(r.control.rows);
    const uint16_t passes = alphabet.empty() ? 0 : r.input.listCount;
    if (passes == 0)
        return;
    Tables t(r.series.length, false);
    for (uint16_t i = 0; i < passes; ++i) {
        const uint16_t e = dp::listedEtalon(alphabet, r.input.list[i]);
        const std::vector<FitEtalon> candidate{dp::fitFor(alphabet, e, r.input.level, L)};
        if (!r.fits(candidate)) {
            out.refusal = kCostsTooLarge;
            return;
        }
        const dp::PassControl control = r.passControl(i, passes);
        if (!dp::runUnknownPasses(r.series.samples, r.series.length, L, r.input.Tmin, r.input.Tmax,
                                  r.classes, candidate, t.view(false), &control)) {
            out.stopped = true;
            return;
        }
        offerEndChains(ranking, r.classes, t, [&](int32_t) { return e; });
    }
    out.chains = ranking.take();
    if (!out.chains.empty())
        out.found = out.chains[0].pulses;
}

}  // namespace

std::vector<uint8_t> positionClassesOf(uint64_t N, uint16_t L, uint16_t Tmin, uint16_t Tmax) {
    std::vector<uint8_t> classes(N, 0);
    if (Tmin == 0 || Tmax == 0 || N < L)
        return classes;
    const int64_t minP = std::max<int64_t>(1, (int64_t(N) + L - 1) / Tmax);
    const int64_t maxP = (int64_t(N) - L + Tmin) / Tmin;
    const ClassBounds bounds{int64_t(N), L, Tmin, Tmax, minP, maxP};
    for (uint64_t m = 0; m < N; ++m)
        classes[m] = bounds.classOf(static_cast<int64_t>(m));
    return classes;
}

uint64_t knownCountTableBytes(uint32_t N, uint16_t L, uint16_t Tmin, uint16_t Tmax, uint16_t K) {
    constexpr uint64_t kBytesPerCell = 24;  // G (64-bit), cut begin, cut end, etalon
    uint64_t cells = 0;
    for (uint16_t k = 0; k < K; ++k) {
        const int64_t lo = std::max<int64_t>(0, series::startLow(N, Tmin, Tmax, K, k));
        const int64_t hi =
            std::min<int64_t>(int64_t{N} - L, series::startHigh(N, L, Tmin, Tmax, K, k));
        if (hi >= lo)
            cells += static_cast<uint64_t>(hi - lo + 1);
    }
    return cells * kBytesPerCell;
}

LongOutcome runLongProcedure(uint16_t taskKind, uint16_t seriesKind, const ProcessingInput& input,
                             const LongSeries& series, const LongControl& control) {
    LongOutcome out;
    out.procedure = procedureFor(taskKind, seriesKind);
    const series::Alphabet empty;
    ProcessingInput in = input;
    if (in.alphabet == nullptr)
        in.alphabet = &empty;
    if (in.Tmin == 0 || in.Tmin > in.Tmax || series.etalonLength == 0 ||
        series.length < series.etalonLength) {
        out.refusal =
            "a long series needs 1 <= Tmin <= Tmax and at least one etalon length of samples";
        return out;
    }
    try {
        Run run{in, series, control,
                positionClassesOf(series.length, series.etalonLength, in.Tmin, in.Tmax)};
        switch (out.procedure) {
            case Procedure::DetectUnknownNumber:
                detect(run, out);
                break;
            case Procedure::RecognizeUnknownNumber:
                recognize(run, out);
                break;
            case Procedure::DetectTuplesUnknownNumber:
            case Procedure::TuplesDetection:
                runLongTuples(in, series, control, run.classes, out);
                break;
            default:
                out.refusal = std::string(procedureName(out.procedure)) +
                              " searches a known number of pulses: its tables grow with K·N, so "
                              "it runs on series of at most 32767 samples";
        }
    } catch (const std::bad_alloc&) {
        const Procedure procedure = out.procedure;
        out = LongOutcome{};
        out.procedure = procedure;
        out.refusal = "not enough memory for the tables of this series";
    }
    return out;
}

}  // namespace engine
