// Tuple detection with an unknown count: literal references, exhaustive search on tiny series,
// planted series, edge cases, failures.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "engine/procedures.h"
#include "engine/tuples_common.h"
#include "platform/allocation.h"
#include "tuples_fixture.h"

namespace engine {
namespace {

using namespace tuples_test;

class TuplesUnknown : public TuplesKnown {};

// Every pulse count's chain equals the literal pass; its cost is the exhaustive minimum over the
// chains whose pulse k starts in omegaStar[k]; the best negative chain reaches the header.
TEST_F(TuplesUnknown, EqualsReferenceAndExhaustiveSearch) {
    const std::vector<std::vector<int32_t>> subsets = {{2}, {3, 5}, {1, 4, 6}};
    for (uint32_t skew = 0; skew < 6; ++skew)
        for (const auto& subset : subsets) {
            series::RandomStreams streams = skewed(skew * 11);
            series::SeriesHeaderPtr h = tupleSeries(alphabet, tiny.p, subset, streams);
            ASSERT_TRUE(h);
            const uint16_t D = skew % 2 ? 100 : 70;
            const int S = static_cast<int>(subset.size());
            ChainsHeaderPtr c = chainsFor(*h);
            int32_t debug = 1;
            detectTuplesUnknownNumber(window, alphabet, S, subset.data(), 1, tiny.p.Tmin,
                                      tiny.p.Tmax, D, *c, *h, &debug);
            EXPECT_EQ(debug, 0);
            const Fits fits(alphabet, *h, D);
            const auto expected = referenceUnknown(fits, *h, subset, tiny.p.Tmin, tiny.p.Tmax);
            const auto sets = omegaStar(*h, tiny.p.Tmin, tiny.p.Tmax);
            std::vector<Chain> offered;
            const Chain* best = nullptr;
            for (const auto& [l, chain] : expected) {
                offered.push_back(chain);
                // Exhaustive: every chain of l pulses with pulse k in omegaStar[k].
                int64_t least = kTupleUnreached;
                std::vector<int> s(l);
                auto dfs = [&](auto&& self, int k, int64_t cost) -> void {
                    if (k == l) {
                        least = std::min(least, cost);
                        return;
                    }
                    for (int m : sets[k]) {
                        if (k > 0 && (m < s[k - 1] + tiny.p.Tmin || m > s[k - 1] + tiny.p.Tmax))
                            continue;
                        s[k] = m;
                        self(self, k + 1, cost + fits.at[subset[k % S] - 1][m].cost);
                    }
                };
                dfs(dfs, 0, 0);
                EXPECT_EQ(chain.distance, least) << l;
                if (chain.distance < (best ? best->distance : 0))
                    best = &chain;
            }
            expectRanking(*c, offered, 10);
            EXPECT_EQ(c->wQuanPulses, 0);
            if (best) {
                expectFindings(*h, *best, S, 0);
            } else {
                EXPECT_EQ(h->wDetectedQuantity, 0);
            }
            EXPECT_EQ(c->wSeekingPulsesQuantity, h->wDetectedQuantity);
        }
}

TEST_F(TuplesUnknown, PlantedTuplesAreFound) {
    const series::Alphabet big = testsupport::makeAlphabet();
    testsupport::SeriesParams p;
    p.sigma = 10;
    for (uint16_t K : {7, 18, 26}) {
        p.K = K;
        series::RandomStreams streams;
        const std::vector<int32_t> subset = {5, 14, 9};
        series::SeriesHeaderPtr h = tupleSeries(big, p, subset, streams);
        ChainsHeaderPtr c = chainsFor(*h);
        detectTuplesUnknownNumber(window, big, 3, subset.data(), 1, p.Tmin, p.Tmax, 100, *c, *h,
                                  nullptr);
        ASSERT_EQ(h->wDetectedQuantity, K);
        EXPECT_EQ(c->wSeekingPulsesQuantity, K);
        for (int k = 0; k < K; ++k) {
            EXPECT_EQ(h->lpDetectedStart[k], h->lpPulseStart[k]) << k;
            EXPECT_EQ(h->lpDetectedEtalon[k], h->lpPulseEtalon[k]) << k;
        }
        EXPECT_EQ(h->wDetectedTuples, (K + 2) / 3);
    }
}

// Etalon 1 (all 60) against samples of -2000: every chain costs more the more pulses it has.
TEST_F(TuplesUnknown, PositiveChainsReportNoPulses) {
    series::RandomStreams streams;
    const std::vector<int32_t> ones = {1};
    series::SeriesHeaderPtr h = tupleSeries(alphabet, tiny.p, ones, streams);
    std::fill(h->lpNoisyData, h->lpNoisyData + tiny.p.N, int16_t{-2000});
    h->wDetectedTuples = 5;
    ChainsHeaderPtr c = chainsFor(*h);
    int32_t debug = 1;
    detectTuplesUnknownNumber(window, alphabet, 1, ones.data(), 2, tiny.p.Tmin, tiny.p.Tmax, 100,
                              *c, *h, &debug);
    EXPECT_EQ(h->wDetectedQuantity, 0);
    EXPECT_EQ(h->wDetectedTuples, 0);
    EXPECT_EQ(c->wSeekingPulsesQuantity, 0);
    EXPECT_EQ(debug, 0);
    const int counts = h->wMaxPulses - h->wMinPulses + 1;
    ASSERT_EQ(c->wPretenders, counts);
    std::vector<int> lengths;
    for (int r = 0; r < counts; ++r) {
        EXPECT_GT(c->distance[r], 0);
        lengths.push_back(c->lpChainLength[r]);
    }
    std::sort(lengths.begin(), lengths.end());
    for (int r = 0; r < counts; ++r)
        EXPECT_EQ(lengths[r], h->wMinPulses + r);
}

TEST_F(TuplesUnknown, AllocationFailures) {
    series::RandomStreams streams;
    const std::vector<int32_t> s = {1, 2};
    series::SeriesHeaderPtr h = tupleSeries(alphabet, tiny.p, s, streams);
    ChainsHeaderPtr c = chainsFor(*h);
    detectTuplesUnknownNumber(window, alphabet, 2, s.data(), 1, tiny.p.Tmin, tiny.p.Tmax, 100, *c,
                              *h, nullptr);
    const uint16_t found = h->wDetectedQuantity;
    const std::vector<int16_t> before(h->lpDetectedStart, h->lpDetectedStart + h->wMaxPulses);
    const long P = h->wMaxPulses;
    struct Case {
        long successes;
        const char* text;
    };
    for (const Case& k :
         {Case{0, "Нет памяти для omegaStar!"}, Case{1, "Нет памяти для omegaStar!"},
          Case{P, "Нет памяти для omegaStar!"}, Case{P + 1, "Нет памяти для G_opt!"}}) {
        window.clear();
        int32_t debug = 1;
        {
            platform::FailingAllocations guard(k.successes);
            detectTuplesUnknownNumber(window, alphabet, 2, s.data(), 1, tiny.p.Tmin, tiny.p.Tmax,
                                      100, *c, *h, &debug);
        }
        const auto messages = window.messages();
        ASSERT_EQ(messages.size(), 1u) << k.successes;
        EXPECT_EQ(messages[0].text, k.text);
        EXPECT_EQ(messages[0].title, "");
        EXPECT_EQ(debug, 1);
        EXPECT_EQ(c->wPretenders, 0);  // the reset comes first
        EXPECT_EQ(h->wDetectedQuantity, found);
        EXPECT_EQ(std::vector<int16_t>(h->lpDetectedStart, h->lpDetectedStart + h->wMaxPulses),
                  before);
    }
}

// Subsets of no entries, an out-of-range etalon number: nothing read outside, sound results.
TEST_F(TuplesUnknown, DegenerateSubsets) {
    series::RandomStreams streams;
    const std::vector<int32_t> s = {1, 2};
    series::SeriesHeaderPtr h = tupleSeries(alphabet, tiny.p, s, streams);
    ChainsHeaderPtr c = chainsFor(*h);
    detectTuplesUnknownNumber(window, alphabet, 0, s.data(), 1, tiny.p.Tmin, tiny.p.Tmax, 100, *c,
                              *h, nullptr);
    detectTuplesKnownNumber(window, alphabet, 0, s.data(), 1, tiny.p.Tmin, tiny.p.Tmax, 100, *c, *h,
                            nullptr);
    EXPECT_TRUE(window.messages().empty());
    // Etalon 0 and 99 stand for etalon 1, as in generation.
    const std::vector<int32_t> odd = {0, 99}, ones = {1, 1};
    ChainsHeaderPtr c2 = chainsFor(*h);
    detectTuplesKnownNumber(window, alphabet, 2, odd.data(), 2, tiny.p.Tmin, tiny.p.Tmax, 100, *c,
                            *h, nullptr);
    detectTuplesKnownNumber(window, alphabet, 2, ones.data(), 2, tiny.p.Tmin, tiny.p.Tmax, 100, *c2,
                            *h, nullptr);
    EXPECT_EQ(chainsListing(*c), chainsListing(*c2));
}

}  // namespace
}  // namespace engine
