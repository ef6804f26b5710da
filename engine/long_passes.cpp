#include "long_passes.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace engine::dp {

namespace {

int64_t floorDiv(int64_t a, int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int64_t ceilDiv(int64_t a, int64_t b) {
    return -floorDiv(-a, b);
}

constexpr uint32_t kChunk = 1u << 13;

// The chunks of the series: claimed in order by the fitting threads, marked fitted when their
// classes and fits are in the tables.
class ChunkQueue {
  public:
    explicit ChunkQueue(uint32_t chunks) : fitted_(chunks, 0) {}
    // The next unclaimed chunk, or -1 when none is left (or the run stopped).
    int64_t claim() {
        const uint32_t c = next_.fetch_add(1);
        return (c < fitted_.size() && !stop_) ? int64_t{c} : -1;
    }
    void markFitted(uint32_t c) {
        {
            std::lock_guard lock(mutex_);
            fitted_[c] = 1;
        }
        changed_.notify_all();
    }
    bool isFitted(uint32_t c) {
        std::lock_guard lock(mutex_);
        return fitted_[c] != 0;
    }
    void waitFitted(uint32_t c) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return fitted_[c] != 0; });
    }
    void stop() { stop_ = true; }

  private:
    std::atomic<uint32_t> next_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<uint8_t> fitted_;
};

struct Pipeline {
    const int16_t* x;
    uint32_t N;
    uint16_t L, Tmin, Tmax;
    const PositionClasses& bounds;
    std::vector<uint8_t>& classes;
    bool classesReady;
    const std::vector<FitEtalon>& candidates;
    const LongTables& t;

    // Classes, initial entries and local fits of positions from .. to - 1; first-only positions
    // start their chain here.
    void fitChunk(uint32_t from, uint32_t to, std::vector<LocalFit>& fits) const {
        for (uint32_t m = from; m < to; ++m) {
            if (!classesReady)
                classes[m] = bounds.of(m);
            t.cumulative[m] = kUnreached;
            t.predecessor[m] = kUnreached;
            if (t.etalon)
                t.etalon[m] = 0;
            t.cutBegin[m] = 0;
            t.cutEnd[m] = static_cast<int16_t>(L - 1);
        }
        forEachFittedRun(classes, from, to, [&](uint32_t m, uint32_t end) {
            bestLocalFits(x, m, end - m, candidates, fits.data());
            for (uint32_t i = 0; i < end - m; ++i) {
                const LocalFit& fit = fits[i];
                t.cumulative[m + i] = fit.cost;
                if (t.etalon)
                    t.etalon[m + i] =
                        fit.candidate >= 0 ? candidates[fit.candidate].etalonIndex : 0;
                t.cutBegin[m + i] = fit.cutBegin;
                t.cutEnd[m + i] = fit.cutEnd;
                if ((classes[m + i] & (kFirst | kLater)) == kFirst)
                    t.predecessor[m + i] = -1;
            }
        });
    }
    void fitChunkNumber(uint32_t c, std::vector<LocalFit>& fits) const {
        const uint32_t from = c * kChunk;
        fitChunk(from, static_cast<uint32_t>(std::min<uint64_t>(N, uint64_t{from} + kChunk)), fits);
    }
};

// The predecessor pass, ascending: a position that may start or continue a chain takes a
// predecessor only when its cumulative cost is negative, a later-only position the best one
// (unreached if none); the lowest of equal minima over c = m - Tmax .. m - Tmin wins. The window
// minima come from a monotone queue in a ring of at least Tmax - Tmin + 1 entries.
class AscendingPass {
  public:
    AscendingPass(uint16_t Tmin, uint16_t Tmax) : Tmin_(Tmin), Tmax_(Tmax) {
        size_t size = 1;
        while (size < size_t{Tmax} + 2)
            size *= 2;
        ring_.resize(size);
        mask_ = size - 1;
    }
    void run(uint32_t from, uint32_t to, const std::vector<uint8_t>& classes, const LongTables& t) {
        Cost* cumulative = t.cumulative;
        for (uint32_t u = from; u < to; ++u) {
            const uint8_t cls = classes[u] & (kFirst | kLater);
            if (cls == 0 || cls == kFirst)
                continue;
            const Cost init = cls == kLater ? Cost{kUnreached} : Cost{0};
            const auto m = static_cast<int64_t>(u);
            const int64_t lo = std::max<int64_t>(0, m - Tmax_), hi = m - Tmin_;
            while (head_ < tail_ && ring_[head_ & mask_] < lo)
                ++head_;
            next_ = std::max(next_, lo);
            for (; next_ <= hi; ++next_) {
                const Cost v = cumulative[next_];
                while (tail_ > head_ && cumulative[ring_[(tail_ - 1) & mask_]] > v)
                    --tail_;
                ring_[tail_++ & mask_] = next_;
            }
            Cost best = init;
            int32_t p = -2;
            if (head_ < tail_ && cumulative[ring_[head_ & mask_]] < init) {
                p = static_cast<int32_t>(ring_[head_ & mask_]);
                best = cumulative[p];
            }
            cumulative[m] = best + cumulative[m];
            t.predecessor[m] = p;
        }
    }

  private:
    int64_t Tmin_, Tmax_;
    std::vector<int64_t> ring_;
    size_t mask_ = 0, head_ = 0, tail_ = 0;
    int64_t next_ = 0;
};

}  // namespace

PositionClasses::PositionClasses(uint64_t N, uint16_t L, uint16_t Tmin, uint16_t Tmax)
    : N_(static_cast<int64_t>(N)),
      L_(L),
      Tmin_(Tmin),
      Tmax_(Tmax),
      minP_(std::max<int64_t>(1, (N_ + L - 1) / Tmax)),
      maxP_((N_ - L + Tmin) / Tmin) {}

// Pulse k of a chain of l pulses (k = 0 .. l-1, l = minP .. maxP) may start at
// max(k·Tmin, N - (l-k)·Tmax) .. min((k+1)·Tmax - L, N - L - (l-1-k)·Tmin). Solved for the counts
// that admit m, each condition is a range of l (first, last) or of k and j = l - k (later).
uint8_t PositionClasses::of(int64_t m) const {
    const auto meet = [&](int64_t lo, int64_t hi) {
        return std::max(lo, minP_) <= std::min(hi, maxP_);
    };
    uint8_t c = 0;
    if (m > N_ - L_)
        return c;
    // The count j of pulses from m to the end: (j-1)·Tmin <= N - L - m and j·Tmax >= N - m.
    const int64_t jLo = std::max<int64_t>(1, ceilDiv(N_ - m, Tmax_));
    const int64_t jHi = floorDiv(N_ - L_ - m, Tmin_) + 1;
    if (m <= Tmax_ - L_ && meet(jLo, jHi))
        c |= kFirst;
    // The count k of pulses before m: k·Tmin <= m and (k+1)·Tmax - L >= m.
    const int64_t kLo = std::max<int64_t>(1, ceilDiv(m + L_, Tmax_) - 1);
    const int64_t kHi = floorDiv(m, Tmin_);
    if (kLo <= kHi && jLo <= jHi && meet(kLo + jLo, kHi + jHi))
        c |= kLater;
    if (m >= N_ - Tmax_ && meet(ceilDiv(m + L_, Tmax_), kHi + 1))
        c |= kEnd;
    return c;
}

bool PositionClasses::oneAscendingPass() const {
    // First positions lie in 0 .. Tmax - L, so only a later-only position there can precede one.
    int64_t lastFirst = -1, firstLaterOnly = -1;
    for (int64_t m = std::min(Tmax_ - L_, N_ - 1); m >= 0; --m) {
        const uint8_t c = of(m) & (kFirst | kLater);
        if ((c & kFirst) && lastFirst < 0)
            lastFirst = m;
        if (c == kLater)
            firstLaterOnly = m;
    }
    return firstLaterOnly < 0 || firstLaterOnly > lastFirst;
}

bool runLongPasses(const int16_t* x, uint32_t N, uint16_t L, uint16_t Tmin, uint16_t Tmax,
                   const PositionClasses& bounds, std::vector<uint8_t>& classes, bool classesReady,
                   const std::vector<FitEtalon>& candidates, const LongTables& t,
                   const PassControl& control) {
    const Pipeline pipeline{x, N, L, Tmin, Tmax, bounds, classes, classesReady, candidates, t};
    const auto chunks = static_cast<uint32_t>((uint64_t{N} + kChunk - 1) / kChunk);
    ChunkQueue queue(chunks);
    auto fitter = [&] {
        std::vector<LocalFit> fits(kChunk);
        for (int64_t c; (c = queue.claim()) >= 0;) {
            pipeline.fitChunkNumber(static_cast<uint32_t>(c), fits);
            queue.markFitted(static_cast<uint32_t>(c));
        }
    };
    std::vector<std::thread> helpers;
    // A few chunks are not worth a thread.
    for (unsigned i = 1; i < std::max(1u, control.threads) && chunks >= 4 && i < chunks; ++i)
        helpers.emplace_back(fitter);
    std::vector<LocalFit> fits(kChunk);
    AscendingPass pass(Tmin, Tmax);
    bool stopped = false;
    for (uint32_t c = 0; c < chunks && !stopped; ++c) {
        // While chunk c is not fitted, the calling thread fits the next unclaimed one.
        while (!queue.isFitted(c)) {
            const int64_t own = queue.claim();
            if (own < 0) {
                queue.waitFitted(c);
                break;
            }
            pipeline.fitChunkNumber(static_cast<uint32_t>(own), fits);
            queue.markFitted(static_cast<uint32_t>(own));
        }
        const uint32_t to = static_cast<uint32_t>(std::min<uint64_t>(N, uint64_t{c + 1} * kChunk));
        pass.run(c * kChunk, to, classes, t);
        if (control.progress && !control.progress(to, N)) {
            stopped = true;
            queue.stop();
        }
    }
    for (std::thread& h : helpers)
        h.join();
    return !stopped;
}

}  // namespace engine::dp
