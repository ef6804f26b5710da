#pragma once
// The fixtures of the procedure tests: tiny series (N = 60, L = 6) made from a given etalon
// sequence, fitted etalons, fresh chains records, and the layered tables of the known-count
// procedures computed literally, as the tests that look inside the layers need them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/chains.h"
#include "engine/local_fit.h"
#include "platform/window.h"
#include "position_classes.h"
#include "series/random.h"
#include "test_series.h"

namespace engine::procedures_testing {

// The costs the procedures use for "not reached", "no chain" and "no predecessor".
inline constexpr int32_t kUnreached = 99999999, kNoChain = 9999999, kNoPredecessor = 999999;

struct Tiny {
    uint16_t M = 4, L = 6, Tmin = 8, Tmax = 20, K = 4, level = 100;
    uint32_t N = 60;
    int16_t sigma = 40;
};

inline series::SeriesHeaderPtr makeTinySeries(const series::Alphabet& alphabet, const Tiny& t,
                                              std::vector<uint16_t> sequence,
                                              uint32_t streamSkew = 0) {
    series::RandomStreams streams;
    for (uint32_t i = 0; i < streamSkew; ++i) {
        series::nextRandom(streams.position);
        series::nextRandom(streams.noise);
        series::nextRandom(streams.cutBegin);
    }
    testsupport::SeriesParams p;
    p.M = t.M;
    p.L = t.L;
    p.Tmin = t.Tmin;
    p.Tmax = t.Tmax;
    p.N = t.N;
    p.K = t.K;
    p.savedLevel = t.level;
    p.sigma = t.sigma;
    return testsupport::makeSeries(alphabet, p, std::move(sequence), streams);
}

inline std::vector<FitEtalon> fitsOf(const series::Alphabet& alphabet,
                                     const std::vector<uint16_t>& list, uint16_t D, uint16_t L) {
    std::vector<FitEtalon> fits;
    for (uint16_t e : list)
        fits.push_back(prepareFitEtalon(alphabet[e - 1], e - 1, D, L));
    return fits;
}

inline ChainsHeaderPtr freshChains(const series::SeriesHeader& h, uint16_t rows = 10) {
    platform::RecordingWindow window;
    return getChainsHeader(window, rows, h.wMaxPulses, nullptr);
}

using Classes = testsupport::PositionClasses;
using testsupport::positionClassesOf;

// Layered tables of the known-count procedures.
struct LayerTables {
    std::vector<std::vector<int64_t>> G;  // [k][m - lo]
    std::vector<std::vector<int32_t>> et, b, e;
    std::vector<int> lo, hi;
};

inline LayerTables referenceLayers(const series::SeriesHeader& h,
                                   const std::vector<FitEtalon>& fits) {
    LayerTables t;
    const int K = h.wImpulseQuantity;
    for (int k = 0; k < K; ++k) {
        t.lo.push_back(h.lpStartMin[k]);
        t.hi.push_back(h.lpStartMax[k]);
        const int n = std::max(0, t.hi[k] - t.lo[k] + 1);
        t.G.emplace_back(n);
        t.et.emplace_back(n);
        t.b.emplace_back(n);
        t.e.emplace_back(n);
        for (int m = t.lo[k]; m <= t.hi[k]; ++m) {
            int64_t prev = 0;
            if (k > 0) {
                prev = kNoPredecessor;
                for (int q = m - h.wTmax; q <= m - h.wTmin; ++q)
                    if (q >= t.lo[k - 1] && q <= t.hi[k - 1] && t.G[k - 1][q - t.lo[k - 1]] < prev)
                        prev = t.G[k - 1][q - t.lo[k - 1]];
            }
            const LocalFit f = bestLocalFit(h.lpNoisyData, m, fits);
            t.G[k][m - t.lo[k]] = prev + f.cost;
            t.et[k][m - t.lo[k]] = fits[f.candidate].etalonIndex;
            t.b[k][m - t.lo[k]] = f.cutBegin;
            t.e[k][m - t.lo[k]] = f.cutEnd;
        }
    }
    return t;
}

class Procedures : public ::testing::Test {
  protected:
    platform::RecordingWindow window;
};

}  // namespace engine::procedures_testing
