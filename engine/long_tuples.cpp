#include "long_tuples.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <thread>

#include "dp_internal.h"
#include "local_fit.h"
#include "long_ranking.h"
#include "series/generation.h"
#include "tuple_layers.h"
#include "tuples_common.h"

namespace engine {

namespace {

constexpr Cost kNone = std::numeric_limits<Cost>::max();  // a state no chain reaches
constexpr uint32_t kBlock = 1u << 14;                     // positions fitted at a time

// Leftmost minimum over a window of positions whose ends only move right, in a ring of `span`
// entries (the window never holds more positions than that).
class SlidingMinimum {
  public:
    explicit SlidingMinimum(size_t span) : position_(span + 1), value_(span + 1) {}
    void push(int64_t position, Cost value) {
        // Strictly greater values behind can never be the minimum again; equal ones stay ahead.
        while (tail_ > head_ && value_[(tail_ - 1) % size()] > value)
            --tail_;
        position_[tail_ % size()] = position;
        value_[tail_ % size()] = value;
        ++tail_;
    }
    void dropBefore(int64_t position) {
        while (head_ < tail_ && position_[head_ % size()] < position)
            ++head_;
    }
    bool empty() const { return head_ == tail_; }
    int64_t position() const { return position_[head_ % size()]; }
    Cost value() const { return value_[head_ % size()]; }

  private:
    size_t size() const { return position_.size(); }
    std::vector<int64_t> position_;
    std::vector<Cost> value_;
    size_t head_ = 0, tail_ = 0;
};

// The local fits of a few etalons over one block of starts, the block split across threads.
class BlockFits {
  public:
    BlockFits(const series::Alphabet& alphabet, const std::vector<int32_t>& etalons,
              uint16_t length, uint16_t level, unsigned threads)
        : threads_(std::max(1u, threads)) {
        for (int32_t e : etalons) {
            const series::PulseHeader& etalon = alphabet[static_cast<size_t>(e)];
            usable_.push_back(etalon.lpData != nullptr && etalon.wSize > 0);
            fits_.push_back(usable_.back() ? prepareFitEtalon(etalon, e, level, length)
                                           : FitEtalon{});
            local_.emplace_back(kBlock);
        }
        length_ = length;
    }
    const std::vector<FitEtalon>& etalons() const { return fits_; }
    // Fits every etalon at the starts first .. first + n - 1 (n <= kBlock).
    void fill(const int16_t* x, uint32_t first, uint32_t n) {
        auto part = [&](uint32_t from, uint32_t to) {
            for (size_t d = 0; d < fits_.size(); ++d) {
                if (!usable_[d]) {
                    const auto last = static_cast<int16_t>(length_ > 0 ? length_ - 1 : 0);
                    std::fill(local_[d].begin() + from, local_[d].begin() + to,
                              LocalFit{0, 0, 0, last});
                    continue;
                }
                bestLocalFits(x, first + from, to - from, {&fits_[d], 1}, local_[d].data() + from);
            }
        };
        if (threads_ == 1 || n < 2 * kLanesHint) {
            part(0, n);
            return;
        }
        std::vector<std::thread> workers;
        const uint32_t step = (n + threads_ - 1) / threads_;
        for (uint32_t from = 0; from < n; from += step)
            workers.emplace_back(part, from, std::min(n, from + step));
        for (std::thread& w : workers)
            w.join();
    }
    const LocalFit& at(size_t d, uint32_t offset) const { return local_[d][offset]; }
    // The fit of etalon d at start m alone (for the pulses of a found chain).
    LocalFit single(const int16_t* x, size_t d, uint32_t m) const {
        if (!usable_[d])
            return {0, 0, 0, static_cast<int16_t>(length_ > 0 ? length_ - 1 : 0)};
        return bestLocalFit(x, m, {&fits_[d], 1});
    }

  private:
    static constexpr uint32_t kLanesHint = 64;
    unsigned threads_;
    uint16_t length_ = 0;
    std::vector<bool> usable_;
    std::vector<FitEtalon> fits_;
    std::vector<std::vector<LocalFit>> local_;
};

// The distinct alphabet indices of `members` and, per member, its index among them.
std::vector<int32_t> distinctEtalons(const std::vector<int32_t>& members,
                                     std::vector<size_t>& slotOf) {
    std::vector<int32_t> distinct;
    slotOf.clear();
    for (int32_t e : members) {
        auto it = std::find(distinct.begin(), distinct.end(), e);
        slotOf.push_back(static_cast<size_t>(it - distinct.begin()));
        if (it == distinct.end())
            distinct.push_back(e);
    }
    return distinct;
}

// Tuples of `size` pulses over n pulses (1-based bounds), the last one possibly shorter.
std::vector<std::pair<int32_t, int32_t>> groupInto(int64_t n, int32_t size) {
    std::vector<std::pair<int32_t, int32_t>> groups;
    for (int64_t first = 1; size > 0 && first <= n; first += size)
        groups.push_back({static_cast<int32_t>(first),
                          static_cast<int32_t>(std::min<int64_t>(first + size - 1, n))});
    return groups;
}

// One sweep over the starts with S phases, phase p placing member p. The rules of `Step` decide
// each state from the window minima over the previous phase; back offsets (0: none) are kept
// for the chain walk.
struct PhaseSweep {
    const LongSeries& series;
    const LongControl& control;
    const std::vector<uint8_t>& classes;
    uint32_t W;  // starts 0 .. W - 1
    int32_t S;   // phases
    uint16_t Tmin, Tmax;
    std::vector<uint16_t> back;  // W·S offsets to the predecessor

    // Walks back from (end, phase): the starts and phases of the chain, ascending.
    std::vector<std::pair<int64_t, int32_t>> walk(int64_t end, int32_t phase, int64_t most) const {
        std::vector<std::pair<int64_t, int32_t>> chain;
        int64_t m = end;
        int32_t p = phase;
        while (static_cast<int64_t>(chain.size()) < most) {
            chain.push_back({m, p});
            const uint16_t d = back[static_cast<size_t>(m) * S + p];
            if (d == 0)
                break;
            m -= d;
            p = (p + S - 1) % S;
        }
        std::reverse(chain.begin(), chain.end());
        return chain;
    }
};

bool reportProgress(const LongControl& control, double done) {
    return !control.progress || control.progress(done);
}

// The chain of the walk as pulses, cuts fitted again at each start.
LongChain chainOf(const std::vector<std::pair<int64_t, int32_t>>& walk, Cost distance,
                  const BlockFits& fits, const std::vector<size_t>& slotOf,
                  const std::vector<int32_t>& members, const int16_t* x) {
    LongChain chain{distance, {}};
    for (const auto& [m, p] : walk) {
        const LocalFit f = fits.single(x, slotOf[static_cast<size_t>(p)], static_cast<uint32_t>(m));
        chain.pulses.push_back(
            {static_cast<int32_t>(m), static_cast<int16_t>(members[p] + 1), f.cutBegin, f.cutEnd});
    }
    return chain;
}

// Tuple detection on a series beyond the records with the layers of the record procedure, while
// N · maxPulses fits the budget: the chain of every pulse count, ranked as the record procedure
// ranks them. False when it does not run (too large, no memory, or a kept chain that goes on
// from a start without predecessor, which only full tables follow); the phase-state sweep then
// runs instead.
bool detectEveryCount(const ProcessingInput& in, const LongSeries& s, const LongControl& control,
                      const std::vector<int32_t>& members, LongOutcome& out) {
    TupleLayers::Shape shape;
    shape.N = s.length;
    shape.L = s.etalonLength;
    shape.W = static_cast<int32_t>(s.length - s.etalonLength + 1);
    shape.Tmin = in.Tmin;
    shape.Tmax = in.Tmax;
    const int64_t maxPulses = (int64_t{s.length} - s.etalonLength + in.Tmin) / in.Tmin;
    if (s.length <= series::kMaxSeriesLength ||
        static_cast<uint64_t>(s.length) * static_cast<uint64_t>(maxPulses) >
            control.everyCountBudget)
        return false;
    shape.maxPulses = static_cast<int32_t>(maxPulses);
    shape.minPulses = static_cast<int32_t>(
        std::max<int64_t>(1, (int64_t{s.length} + s.etalonLength - 1) / in.Tmax));
    std::unique_ptr<TupleLayers> layers;
    try {
        layers = std::make_unique<TupleLayers>(shape);
        layers->allocateTables();
    } catch (const std::bad_alloc&) {
        return false;
    }
    tuples::FitCache fits(*in.alphabet, s.samples, shape.W, s.etalonLength, in.level);
    const auto etalonOf = [&](int32_t k) {
        return members[static_cast<size_t>(k) % members.size()];
    };
    if (layers->run(fits, etalonOf, control.progress) == TupleLayers::Outcome::Stopped) {
        out.stopped = true;
        return true;
    }
    // Only the chains the ranking keeps at the end are walked (see detectTuplesUnknownNumber).
    const int32_t bestCount = layers->bestCount();
    std::vector<int32_t> counts = layers->countsKept(control.rows);
    const size_t kept = counts.size();
    if (bestCount > 0 && std::find(counts.begin(), counts.end(), bestCount) == counts.end())
        counts.push_back(bestCount);
    std::vector<LongChain> walked;
    std::vector<LayerPulse> pulses;
    for (const int32_t l : counts) {
        if (!layers->chainOf(l, fits, etalonOf, pulses))
            return false;
        LongChain chain{0, {}};
        layers->distanceOf(l, chain.distance);
        for (const LayerPulse& p : pulses)
            chain.pulses.push_back(
                {p.start, static_cast<int16_t>(p.etalon + 1), p.cutBegin, p.cutEnd});
        walked.push_back(std::move(chain));
    }
    Ranking ranking(control.rows);
    for (size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] == bestCount)
            out.found = walked[i].pulses;
        if (i < kept)
            ranking.offer(std::move(walked[i]));
    }
    out.tuples =
        groupInto(static_cast<int64_t>(out.found.size()), static_cast<int32_t>(members.size()));
    out.chains = ranking.take();
    out.everyCount = true;
    return true;
}

// Tuple detection: the best chain over all pulse counts (see long_tuples.h).
void detectTuples(const ProcessingInput& in, const LongSeries& s, const LongControl& control,
                  const std::vector<uint8_t>& classes, LongOutcome& out) {
    const series::Alphabet& alphabet = *in.alphabet;
    if (in.subsetCount < 1 || in.subset == nullptr || alphabet.empty())
        return;
    const int32_t S = in.subsetCount;
    std::vector<int32_t> members;
    for (int32_t p = 0; p < S; ++p)
        members.push_back(tuples::etalonIndexOf(in.subset[p], alphabet.size()));
    std::vector<size_t> slotOf;
    BlockFits fits(alphabet, distinctEtalons(members, slotOf), s.etalonLength, in.level,
                   control.threads);
    if (!chainCostsFit(s.length / in.Tmin + 1, fits.etalons())) {
        out.refusal = "the chain costs of this series could leave 62 bits";
        return;
    }
    if (detectEveryCount(in, s, control, members, out))
        return;
    const uint32_t W = s.length - s.etalonLength + 1;
    PhaseSweep sweep{s, control, classes, W,
                     S, in.Tmin, in.Tmax, std::vector<uint16_t>(static_cast<size_t>(W) * S, 0)};
    // Every chain ending at m holds at least ceil((m + L) / Tmax) pulses: the feasible count.
    const int64_t minP = std::max<int64_t>(1, (int64_t{s.length} + s.etalonLength - 1) / in.Tmax);
    const int64_t firstEnd = (minP - 1) * in.Tmax - s.etalonLength + 1;

    const size_t ring = size_t{in.Tmax} + 1;
    std::vector<Cost> G(ring * static_cast<size_t>(S), kNone);  // G[(m % ring)·S + p]
    std::vector<SlidingMinimum> windows(static_cast<size_t>(S), SlidingMinimum(in.Tmax));
    Cost best = kNone;
    int64_t bestEnd = -1;
    int32_t bestPhase = 0;
    for (uint32_t b = 0; b < W; b += kBlock) {
        const uint32_t n = std::min(kBlock, W - b);
        fits.fill(s.samples, b, n);
        for (uint32_t i = 0; i < n; ++i) {
            const int64_t m = int64_t{b} + i;
            if (m >= in.Tmin) {
                const int64_t c = m - in.Tmin;
                for (int32_t p = 0; p < S; ++p)
                    if (G[(c % ring) * S + p] != kNone)
                        windows[p].push(c, G[(c % ring) * S + p]);
            }
            const uint8_t cls = classes[static_cast<size_t>(m)];
            for (int32_t p = 0; p < S; ++p) {
                Cost prev = kNone;
                uint16_t offset = 0;
                if (p == 0 && (cls & dp::kFirst))
                    prev = 0;
                SlidingMinimum& w = windows[(p + S - 1) % S];
                w.dropBefore(m - in.Tmax);
                if ((cls & dp::kLater) && !w.empty() && (prev == kNone || w.value() < prev)) {
                    prev = w.value();
                    offset = static_cast<uint16_t>(m - w.position());
                }
                Cost g = kNone;
                if (prev != kNone)
                    g = prev + fits.at(slotOf[p], i).cost;
                G[(m % ring) * S + p] = g;
                sweep.back[static_cast<size_t>(m) * S + p] = offset;
                if (g != kNone && m >= firstEnd && g < best)
                    best = g, bestEnd = m, bestPhase = p;
            }
        }
        if (!reportProgress(control, double(b + n) / W)) {
            out.stopped = true;
            return;
        }
    }
    if (bestEnd < 0)
        return;
    const auto walk = sweep.walk(bestEnd, bestPhase, bestEnd / in.Tmin + 1);
    LongChain chain = chainOf(walk, best, fits, slotOf, members, s.samples);
    // As the record procedure: the findings hold the best chain only when its distance is
    // negative.
    if (best < 0) {
        out.found = chain.pulses;
        out.tuples = groupInto(static_cast<int64_t>(chain.pulses.size()), S);
    }
    out.chains.push_back(std::move(chain));
}

// Tuple recognition: for each stored tuple the passes of the record procedure in one sweep, one
// phase per member (at most the feasible number of pulses): first-only starts begin a chain at
// phase 0; starts that may also continue one take a predecessor only when its cost is negative,
// seeing the later-only starts as not yet reached (the record procedure fills those last);
// later-only starts take any predecessor below the sentinel.
struct TupleSweepResult {
    Cost cost = tuples::kUnreached;
    std::vector<std::pair<int64_t, int32_t>> walk;
    bool stopped = false;
};

TupleSweepResult sweepTuple(const LongSeries& s, const LongControl& control,
                            const std::vector<uint8_t>& classes, uint16_t Tmin, uint16_t Tmax,
                            int32_t A, BlockFits& fits, const std::vector<size_t>& slotOf,
                            PhaseSweep& sweep, double doneBefore, double share) {
    const uint32_t W = sweep.W;
    const size_t ring = size_t{Tmax} + 1;
    // Per phase the cost as the later-only starts see it, and as the other starts see it.
    std::vector<Cost> G(ring * A, tuples::kUnreached), seenByBoth(ring * A, tuples::kUnreached);
    std::vector<SlidingMinimum> all(static_cast<size_t>(A), SlidingMinimum(Tmax));
    std::vector<SlidingMinimum> early(static_cast<size_t>(A), SlidingMinimum(Tmax));
    TupleSweepResult r;
    int64_t endPos = -1;
    int32_t endLayer = 0;
    for (uint32_t b = 0; b < W; b += kBlock) {
        const uint32_t n = std::min(kBlock, W - b);
        fits.fill(s.samples, b, n);
        for (uint32_t i = 0; i < n; ++i) {
            const int64_t m = int64_t{b} + i;
            if (m >= Tmin) {
                const int64_t c = m - Tmin;
                for (int32_t t = 0; t < A; ++t) {
                    all[t].push(c, G[(c % ring) * A + t]);
                    early[t].push(c, seenByBoth[(c % ring) * A + t]);
                }
            }
            const uint8_t cls = classes[static_cast<size_t>(m)] & (dp::kFirst | dp::kLater);
            for (int32_t t = 0; t < A; ++t) {
                const int32_t previous = (t + A - 1) % A;
                all[previous].dropBefore(m - Tmax);
                early[previous].dropBefore(m - Tmax);
                const Cost c = fits.at(slotOf[t], i).cost;
                Cost g = tuples::kUnreached;
                uint16_t offset = 0;
                if (cls == dp::kFirst) {
                    if (t == 0)
                        g = c;
                } else if (cls == (dp::kFirst | dp::kLater)) {
                    SlidingMinimum& w = early[previous];
                    if (!w.empty() && w.value() < 0)
                        g = w.value() + c, offset = static_cast<uint16_t>(m - w.position());
                    else if (t == 0)
                        g = c;
                } else if (cls == dp::kLater) {
                    SlidingMinimum& w = all[previous];
                    if (!w.empty() && w.value() < tuples::kUnreached)
                        g = w.value() + c, offset = static_cast<uint16_t>(m - w.position());
                }
                G[(m % ring) * A + t] = g;
                seenByBoth[(m % ring) * A + t] = cls == dp::kLater ? tuples::kUnreached : g;
                sweep.back[static_cast<size_t>(m) * A + t] = offset;
                if ((classes[static_cast<size_t>(m)] & dp::kEnd) && g < r.cost)
                    r.cost = g, endPos = m, endLayer = t;
            }
        }
        if (!reportProgress(control, doneBefore + share * double(b + n) / W)) {
            r.stopped = true;
            return r;
        }
    }
    if (endPos >= 0)
        r.walk = sweep.walk(endPos, endLayer, endPos / Tmin + 1);
    return r;
}

void recognizeTuplesLong(const ProcessingInput& in, const LongSeries& s, const LongControl& control,
                         const std::vector<uint8_t>& classes, LongOutcome& out) {
    const series::Alphabet& alphabet = *in.alphabet;
    out.hasResult = true;
    const uint32_t W = s.length - s.etalonLength + 1;
    const int64_t Kmax = (int64_t{s.length} - s.etalonLength + in.Tmin) / in.Tmin;
    Cost bestCost = tuples::kUnreached;
    std::vector<LongChain> offered;
    for (int32_t k = 0; k < in.tupleCount; ++k) {
        const int32_t Mk = in.tupleLengths[k];
        const int32_t* row = in.tupleLists[k];
        const auto A = static_cast<int32_t>(row ? std::clamp<int64_t>(Mk, 0, Kmax) : 0);
        LongChain chain{tuples::kUnreached, {}};
        if (A > 0 && !alphabet.empty()) {
            std::vector<int32_t> members;
            for (int32_t t = 0; t < A; ++t)
                members.push_back(tuples::etalonIndexOf(row[t], alphabet.size()));
            std::vector<size_t> slotOf;
            BlockFits fits(alphabet, distinctEtalons(members, slotOf), s.etalonLength, in.level,
                           control.threads);
            if (!chainCostsFit(s.length / in.Tmin + 1, fits.etalons())) {
                out.refusal = "the chain costs of this series could leave 62 bits";
                return;
            }
            PhaseSweep sweep{
                s, control, classes, W,
                A, in.Tmin, in.Tmax, std::vector<uint16_t>(static_cast<size_t>(W) * A, 0)};
            TupleSweepResult r = sweepTuple(s, control, classes, in.Tmin, in.Tmax, A, fits, slotOf,
                                            sweep, double(k) / in.tupleCount, 1.0 / in.tupleCount);
            if (r.stopped) {
                out.stopped = true;
                return;
            }
            chain = chainOf(r.walk, r.cost, fits, slotOf, members, s.samples);
        }
        if (chain.distance < bestCost) {
            bestCost = chain.distance;
            out.recognizedSubset = k + 1;
            out.found = chain.pulses;
            out.tuples = groupInto(static_cast<int64_t>(chain.pulses.size()), Mk);
        }
        offered.push_back(std::move(chain));
    }
    Ranking ranking(control.rows);
    for (LongChain& c : offered)
        ranking.offer(std::move(c));
    out.chains = ranking.take();
    out.result = out.recognizedSubset;
}

}  // namespace

void runLongTuples(const ProcessingInput& in, const LongSeries& s, const LongControl& control,
                   const std::vector<uint8_t>& classes, LongOutcome& out) {
    if (out.procedure == Procedure::DetectTuplesUnknownNumber)
        detectTuples(in, s, control, classes, out);
    else
        recognizeTuplesLong(in, s, control, classes, out);
}

}  // namespace engine
