// Series where no chain is valid: the procedures report none and read nothing outside.

#include "engine/procedures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/procedures_fixture.h"

namespace engine {
namespace {

using namespace procedures_testing;

// Constant samples of -30000 make every placement of etalon 1 (all 60) cost millions.
TEST_F(Procedures, HugeCostsGiveNoChain) {
    Tiny t;
    const series::Alphabet alphabet = testsupport::makeAlphabet(4, t.L, 128);
    series::SeriesHeaderPtr h = makeTinySeries(alphabet, t, {1});
    std::fill(h->lpNoisyData, h->lpNoisyData + t.N, int16_t{-30000});
    const uint16_t list[] = {1};
    ChainsHeaderPtr c = freshChains(*h);
    EXPECT_EQ(kNoChain,
              detectUnknownNumber(window, alphabet, 1, list, t.Tmin, t.Tmax, 100, *c, *h));
    EXPECT_GT(c->wPretenders, 0);  // the chains are still offered
    for (int r = 0; r < c->wPretenders; ++r) {
        EXPECT_GE(c->distance[r], kNoChain);
        for (int p = 0; p < c->lpChainLength[r]; ++p) {
            EXPECT_GE(c->lpChainStart[r][p], 0);
            EXPECT_LE(c->lpChainStart[r][p], int(t.N - t.L));
        }
    }

    // Known count: no end position below 9999999.
    ASSERT_EQ(1, detectKnownNumber(window, alphabet, 1, list, t.Tmin, t.Tmax, 100, *c, *h));
    EXPECT_EQ(1, c->wPretenders);
    EXPECT_EQ(kNoChain, c->distance[0]);
    EXPECT_EQ(0, c->lpChainLength[0]);
    EXPECT_EQ(0, h->wDetectedQuantity);
    for (int k = 0; k < t.K; ++k)
        EXPECT_EQ(-1, h->lpDetectedStart[k]);
    EXPECT_EQ(kNoChain,
              recognizeKnownNumber(window, alphabet, 1, list, t.Tmin, t.Tmax, 100, *c, *h));
    EXPECT_EQ(0, h->wDetectedQuantity);
    for (int k = 0; k < t.K; ++k) {
        EXPECT_EQ(-1, h->lpDetectedEtalon[k]);
        EXPECT_EQ(-1, h->lpDetectedStart[k]);
    }
    EXPECT_EQ(kNoChain, c->distance[0]);
    EXPECT_EQ(t.K, c->lpChainLength[0]);
}

// Layer 0 costs about 1.5 million everywhere: the last layer ends below 9999999, but going back
// no predecessor is below 999999.
TEST_F(Procedures, NoPredecessorOnTheWayBackGivesNoChain) {
    Tiny t;
    t.Tmin = 25;
    t.Tmax = 40;
    t.K = 2;
    const series::Alphabet alphabet = testsupport::makeAlphabet(4, t.L, 128);
    series::SeriesHeaderPtr h = makeTinySeries(alphabet, t, {1, 1});
    ASSERT_TRUE(h);
    std::fill(h->lpNoisyData, h->lpNoisyData + t.N, int16_t{-2000});
    const uint16_t list[] = {1};
    ChainsHeaderPtr c = freshChains(*h);
    const LayerTables lt = referenceLayers(*h, fitsOf(alphabet, {1}, 100, t.L));
    ASSERT_LT(*std::min_element(lt.G[1].begin(), lt.G[1].end()), kNoChain);
    ASSERT_GE(*std::min_element(lt.G[0].begin(), lt.G[0].end()), kNoPredecessor);
    ASSERT_EQ(1, detectKnownNumber(window, alphabet, 1, list, t.Tmin, t.Tmax, 100, *c, *h));
    EXPECT_EQ(kNoChain, c->distance[0]);
    EXPECT_EQ(0, c->lpChainLength[0]);
    EXPECT_EQ(0, h->wDetectedQuantity);
    EXPECT_EQ(-1, h->lpDetectedStart[0]);
    EXPECT_EQ(-1, h->lpDetectedStart[1]);
    EXPECT_EQ(kNoChain,
              recognizeKnownNumber(window, alphabet, 1, list, t.Tmin, t.Tmax, 100, *c, *h));
    EXPECT_EQ(0, h->wDetectedQuantity);
}

// A start range emptied by hand (series too short for K): no chain, nothing read outside.
TEST_F(Procedures, EmptyLayerGivesNoChain) {
    Tiny t;
    const series::Alphabet alphabet = testsupport::makeAlphabet(4, t.L, 128);
    series::SeriesHeaderPtr h = makeTinySeries(alphabet, t, {1, 2});
    for (int k : {t.K - 1, 1}) {
        series::SeriesHeaderPtr g = makeTinySeries(alphabet, t, {1, 2});
        g->lpStartMin[k] = static_cast<int16_t>(g->lpStartMax[k] + 1);
        const uint16_t list[] = {1, 2};
        ChainsHeaderPtr c = freshChains(*g);
        ASSERT_EQ(1, detectKnownNumber(window, alphabet, 2, list, t.Tmin, t.Tmax, 100, *c, *g));
        EXPECT_EQ(kNoChain, c->distance[0]);
        EXPECT_EQ(0, c->lpChainLength[0]);
        EXPECT_EQ(0, g->wDetectedQuantity);
        EXPECT_EQ(kNoChain,
                  recognizeKnownNumber(window, alphabet, 2, list, t.Tmin, t.Tmax, 100, *c, *g));
        EXPECT_EQ(2, c->wPretenders);
        EXPECT_EQ(0, g->wDetectedQuantity);
    }
    // Ranges reaching beyond the series are kept inside it.
    h->lpStartMin[0] = -50;
    h->lpStartMax[t.K - 1] = 30000;
    const uint16_t list[] = {1, 2};
    ChainsHeaderPtr c = freshChains(*h);
    detectKnownNumber(window, alphabet, 2, list, t.Tmin, t.Tmax, 100, *c, *h);
    for (int p = 0; p < c->lpChainLength[0]; ++p) {
        EXPECT_GE(c->lpChainStart[0][p], 0);
        EXPECT_LE(c->lpChainStart[0][p], int(t.N - t.L));
    }
}

}  // namespace
}  // namespace engine
