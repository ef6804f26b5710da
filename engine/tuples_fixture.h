#pragma once
// The tiny series and the checks shared by the tests of the tuple procedures with a known and
// an unknown count.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/procedures.h"
#include "engine/tuples_common.h"
#include "tuples_test_util.h"

namespace engine::tuples_test {

struct Tiny {
    testsupport::SeriesParams p;
    Tiny() {
        p.M = 6;
        p.L = 6;
        p.Tmin = 8;
        p.Tmax = 20;
        p.N = 60;
        p.K = 4;
        p.sigma = 40;
    }
};

inline series::RandomStreams skewed(uint32_t skew) {
    series::RandomStreams s;
    for (uint32_t i = 0; i < skew; ++i) {
        series::nextRandom(s.position);
        series::nextRandom(s.noise);
        series::nextRandom(s.cutBegin);
        series::nextRandom(s.cutEnd);
    }
    return s;
}

inline std::vector<std::pair<int, int>> computedRanges(const series::SeriesHeader& h, int Tmin,
                                                       int Tmax) {
    const int K = h.wImpulseQuantity, N = static_cast<int>(h.dwSeriesSize);
    std::vector<std::pair<int, int>> r;
    for (int k = 0; k < K; ++k)
        r.push_back(
            {std::max(series::startLow(N, Tmin, Tmax, K, k), 0),
             std::min(series::startHigh(N, h.wImpulseSize, Tmin, Tmax, K, k), N - h.wImpulseSize)});
    return r;
}

inline std::vector<std::pair<int, int>> headerRanges(const series::SeriesHeader& h) {
    std::vector<std::pair<int, int>> r;
    for (int k = 0; k < h.wImpulseQuantity; ++k)
        r.push_back({h.lpStartMin[k], h.lpStartMax[k]});
    return r;
}

inline std::vector<int32_t> layerEtalons(const std::vector<int32_t>& subset, int K, int p) {
    std::vector<int32_t> e;
    const int S = static_cast<int>(subset.size());
    for (int k = 0; k < K; ++k)
        e.push_back(subset[(k + p) % S] - 1);
    return e;
}

// Expected ranking: chains in offer order, stably sorted by distance, at most `rows`.
inline void expectRanking(const ChainsHeader& c, std::vector<Chain> offered, size_t rows) {
    std::stable_sort(offered.begin(), offered.end(),
                     [](const Chain& a, const Chain& b) { return a.distance < b.distance; });
    offered.resize(std::min(offered.size(), rows));
    ASSERT_EQ(c.wPretenders, offered.size());
    for (size_t r = 0; r < offered.size(); ++r) {
        EXPECT_EQ(c.distance[r], offered[r].distance) << r;
        EXPECT_TRUE(samePulses(c, static_cast<int>(r), offered[r].pulses)) << r;
    }
}

inline void expectFindings(const series::SeriesHeader& h, const Chain& chain, int S, int p) {
    ASSERT_EQ(h.wDetectedQuantity, chain.pulses.size());
    for (size_t k = 0; k < chain.pulses.size(); ++k) {
        EXPECT_EQ(h.lpDetectedStart[k], chain.pulses[k].start);
        EXPECT_EQ(h.lpDetectedEtalon[k], chain.pulses[k].etalon);
        EXPECT_EQ(h.lpDetectedCutBegin[k], chain.pulses[k].cutBegin);
        EXPECT_EQ(h.lpDetectedCutEnd[k], chain.pulses[k].cutEnd);
    }
    std::vector<int16_t> first(chain.pulses.size() + 1), last(chain.pulses.size() + 1);
    const int32_t n = tuples::groupTuples(static_cast<int32_t>(chain.pulses.size()), S, p,
                                          first.data(), last.data(), 1000);
    ASSERT_EQ(h.wDetectedTuples, n);
    for (int t = 0; t < n; ++t) {
        EXPECT_EQ(h.lpTupleFirst[t], first[t]);
        EXPECT_EQ(h.lpTupleLast[t], last[t]);
    }
}

class TuplesKnown : public ::testing::Test {
  protected:
    platform::RecordingWindow window;
    Tiny tiny;
    series::Alphabet alphabet = testsupport::makeAlphabet(tiny.p.M, tiny.p.L, 128);
};

}  // namespace engine::tuples_test
