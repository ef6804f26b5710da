#include "long_series.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>

#include "dp_internal.h"
#include "long_passes.h"
#include "long_ranking.h"
#include "long_tuples.h"
#include "platform/large_array.h"
#include "series/generation.h"

namespace engine {

namespace {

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

// The tables of the pipelined passes, owned; left uninitialised, since the passes write every
// entry before reading it.
struct PipelineTables {
    platform::LargeArray<Cost> cumulative;
    platform::LargeArray<int32_t> predecessor, etalon;
    platform::LargeArray<int16_t> cutBegin, cutEnd;
    PipelineTables(size_t n, bool withEtalon)
        : cumulative(platform::allocateLargeArray<Cost>(n)),
          predecessor(platform::allocateLargeArray<int32_t>(n)),
          etalon(withEtalon ? platform::allocateLargeArray<int32_t>(n) : nullptr),
          cutBegin(platform::allocateLargeArray<int16_t>(n)),
          cutEnd(platform::allocateLargeArray<int16_t>(n)) {}
    dp::LongTables view() const {
        return {cumulative.get(), predecessor.get(), etalon.get(), cutBegin.get(), cutEnd.get()};
    }
};

// Offers the chains ending at the last-start positions as offerEndChains does, but ranks the
// positions first and follows the predecessors only of those kept.
template <class EtalonNumber>
void offerRankedEndChains(Ranking& ranking, size_t rows, const std::vector<uint8_t>& classes,
                          const dp::LongTables& t, EtalonNumber etalonNumber) {
    std::vector<std::pair<Cost, int32_t>> kept;  // ranked as the chains would be
    for (size_t m = 0; m < classes.size(); ++m) {
        if (!(classes[m] & dp::kEnd))
            continue;
        const Cost distance = t.cumulative[m];
        size_t i = 0;
        while (i < kept.size() && !(kept[i].first > distance))
            ++i;
        if (i >= rows)
            continue;
        kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(i),
                    {distance, static_cast<int32_t>(m)});
        if (kept.size() > rows)
            kept.pop_back();
    }
    std::vector<int32_t> chain;
    for (const auto& [distance, end] : kept) {
        dp::chainEndingAt(t.predecessor, end, chain);
        LongChain offered{distance, {}};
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
    dp::PositionClasses bounds;
    bool pipelined;  // the classes allow one ascending pass
    std::vector<uint8_t> classes;
    bool classesReady = false;
    std::optional<PipelineTables> pipelineTables;
    std::optional<Tables> classTables;
    dp::LongTables tables{};

    Run(const ProcessingInput& in, const LongSeries& s, const LongControl& c)
        : input(in),
          series(s),
          control(c),
          bounds(s.length, s.etalonLength, in.Tmin, in.Tmax),
          pipelined(bounds.oneAscendingPass()),
          classes(s.length) {}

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
    // Pass `done` of `passes` over the whole series into `tables` (made on the first pass);
    // false when the progress callback stopped it.
    bool runPasses(const std::vector<FitEtalon>& candidates, uint32_t done, uint32_t passes,
                   bool withEtalon) {
        const uint16_t L = series.etalonLength;
        const dp::PassControl control = passControl(done, passes);
        if (pipelined) {
            if (!pipelineTables)
                tables = pipelineTables.emplace(series.length, withEtalon).view();
            const bool finished =
                dp::runLongPasses(series.samples, series.length, L, input.Tmin, input.Tmax, bounds,
                                  classes, classesReady, candidates, tables, control);
            classesReady = finished;
            return finished;
        }
        if (!classesReady) {
            for (uint32_t m = 0; m < series.length; ++m)
                classes[m] = bounds.of(m);
            classesReady = true;
        }
        if (!classTables) {
            Tables& t = classTables.emplace(series.length, withEtalon);
            tables = {t.cumulative.data(), t.predecessor.data(),
                      withEtalon ? t.etalon.data() : nullptr, t.cutBegin.data(), t.cutEnd.data()};
        }
        return dp::runUnknownPasses(series.samples, series.length, L, input.Tmin, input.Tmax,
                                    classes, candidates, classTables->view(withEtalon), &control);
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
    if (!r.runPasses(candidates, 0, 1, true)) {
        out.stopped = true;
        return;
    }
    const dp::LongTables& t = r.tables;
    for (size_t m = 0; m < r.classes.size(); ++m)
        if (r.classes[m] & dp::kEnd)
            out.result = std::min(out.result, t.cumulative[m]);
    Ranking ranking(r.control.rows);
    offerRankedEndChains(ranking, r.control.rows, r.classes, t,
                         [&](int32_t q) { return t.etalon[q] + 1; });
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
    for (uint16_t i = 0; i < passes; ++i) {
        const uint16_t e = dp::listedEtalon(alphabet, r.input.list[i]);
        const std::vector<FitEtalon> candidate{dp::fitFor(alphabet, e, r.input.level, L)};
        if (!r.fits(candidate)) {
            out.refusal = kCostsTooLarge;
            return;
        }
        if (!r.runPasses(candidate, i, passes, false)) {
            out.stopped = true;
            return;
        }
        offerRankedEndChains(ranking, r.control.rows, r.classes, r.tables,
                             [&](int32_t) { return e; });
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
    const dp::PositionClasses bounds(N, L, Tmin, Tmax);
    for (uint64_t m = 0; m < N; ++m)
        classes[m] = bounds.of(static_cast<int64_t>(m));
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
        Run run(in, series, control);
        switch (out.procedure) {
            case Procedure::DetectUnknownNumber:
                detect(run, out);
                break;
            case Procedure::RecognizeUnknownNumber:
                recognize(run, out);
                break;
            case Procedure::DetectTuplesUnknownNumber:
            case Procedure::TuplesDetection:
                for (uint32_t m = 0; m < series.length; ++m)
                    run.classes[m] = run.bounds.of(m);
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
