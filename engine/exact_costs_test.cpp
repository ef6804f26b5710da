// Loud series whose chain costs leave 32 bits: every procedure must place every pulse exactly and
// report the exact 64-bit distance, with the 32-bit field of the record saturated, never wrapped.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "engine/chains.h"
#include "engine/procedures.h"
#include "platform/window.h"
#include "test_series.h"

namespace engine {
namespace {

// One half-sine etalon of amplitude 3000 over 50 samples: energy about 2.2·10⁸, so a few tens of
// pulses take a chain far past 2³¹ in magnitude.
series::Alphabet halfSineAlphabet() {
    series::Alphabet alphabet(1);
    series::PulseHeader& p = alphabet[0];
    p.wAllocated = p.wSize = 50;
    p.wNumber = 1;
    p.lpData = std::make_unique<int16_t[]>(50);
    for (int i = 0; i < 50; ++i)
        p.lpData[i] = static_cast<int16_t>(std::lround(3000 * std::sin(M_PI * (i + 0.5) / 50)));
    return alphabet;
}

// Σ s·(s - 2x) of the whole etalon at each true start, summed exactly.
int64_t exactChainCost(const series::SeriesHeader& h, const series::PulseHeader& etalon) {
    int64_t sum = 0;
    for (uint16_t k = 0; k < h.wImpulseQuantity; ++k)
        for (int i = 0; i < etalon.wSize; ++i) {
            const int64_t s = etalon.lpData[i];
            sum += s * (s - 2 * int64_t{h.lpNoisyData[h.lpPulseStart[k] + i]});
        }
    return sum;
}

TEST(ExactCosts, LoudSeriesAreFoundExactlyByEveryProcedure) {
    const series::Alphabet alphabet = halfSineAlphabet();
    testsupport::SeriesParams p;
    p.M = 1, p.L = 50, p.Tmin = 100, p.Tmax = 200, p.N = 6000, p.K = 40, p.sigma = 100;
    series::RandomStreams streams;
    series::SeriesHeaderPtr h = testsupport::makeSeries(alphabet, p, {}, streams);
    ASSERT_TRUE(h);
    const int64_t want = exactChainCost(*h, alphabet[0]);
    ASSERT_LT(want, int64_t{std::numeric_limits<int32_t>::min()});  // far beyond 32 bits

    platform::RecordingWindow window;
    const uint16_t list[] = {1};
    const int32_t subset[] = {1};
    const int32_t tupleLengths[] = {1};
    const int32_t* tupleRows[] = {subset};
    using Run = std::function<void(ChainsHeader&)>;
    struct Case {
        const char* name;
        Run run;
    };
    const Case cases[] = {
        {"detectUnknownNumber",
         [&](ChainsHeader& c) {
             detectUnknownNumber(window, alphabet, 1, list, 100, 200, 100, c, *h);
         }},
        {"detectKnownNumber",
         [&](ChainsHeader& c) {
             detectKnownNumber(window, alphabet, 1, list, 100, 200, 100, c, *h);
         }},
        {"recognizeKnownNumber",
         [&](ChainsHeader& c) {
             recognizeKnownNumber(window, alphabet, 1, list, 100, 200, 100, c, *h);
         }},
        {"recognizeUnknownNumber",
         [&](ChainsHeader& c) {
             recognizeUnknownNumber(window, alphabet, 1, list, 100, 200, 100, c, *h);
         }},
        {"detectTuplesKnownNumber",
         [&](ChainsHeader& c) {
             detectTuplesKnownNumber(window, alphabet, 1, subset, 1, 100, 200, 100, c, *h, nullptr);
         }},
        {"detectTuplesUnknownNumber",
         [&](ChainsHeader& c) {
             detectTuplesUnknownNumber(window, alphabet, 1, subset, 1, 100, 200, 100, c, *h,
                                       nullptr);
         }},
        {"recognizeTuplesKnownNumber",
         [&](ChainsHeader& c) {
             recognizeTuplesKnownNumber(window, alphabet, tupleLengths, tupleRows, 1, 1, 100, 200,
                                        100, c, *h, nullptr);
         }},
        {"TuplesDetection",
         [&](ChainsHeader& c) {
             TuplesDetection(window, alphabet, tupleLengths, tupleRows, 1, 1, 100, 200, 100, &c, *h,
                             nullptr);
         }},
    };
    for (const Case& k : cases) {
        ChainsHeaderPtr chains = getChainsHeader(window, 10, h->wMaxPulses, nullptr);
        ASSERT_TRUE(chains);
        h->wDetectedQuantity = 0;
        k.run(*chains);
        ASSERT_GE(chains->wPretenders, 1) << k.name;
        EXPECT_EQ(want, chains->exactDistance[0]) << k.name;
        EXPECT_EQ(std::numeric_limits<int32_t>::min(), chains->distance[0]) << k.name;
        ASSERT_EQ(p.K, h->wDetectedQuantity) << k.name;
        for (uint16_t i = 0; i < p.K; ++i)
            EXPECT_EQ(h->lpPulseStart[i], h->lpDetectedStart[i]) << k.name << " pulse " << i;
        EXPECT_TRUE(window.messages().empty()) << k.name;
    }
}

// The ranking of the record follows the exact distances, also where their 32-bit fields saturate
// to the same bound.
TEST(ExactCosts, RowsRankByExactDistance) {
    platform::RecordingWindow window;
    ChainsHeaderPtr c = getChainsHeader(window, 3, 1, nullptr);
    const ChainPulse pulse{5, 1, 0, 3};
    const int64_t big = int64_t{1} << 40;
    EXPECT_EQ(0, offerChain(*c, -big, {&pulse, 1}));
    EXPECT_EQ(0, offerChain(*c, -2 * big, {&pulse, 1}));
    EXPECT_EQ(2, offerChain(*c, big, {&pulse, 1}));
    EXPECT_EQ(-2 * big, c->exactDistance[0]);
    EXPECT_EQ(-big, c->exactDistance[1]);
    EXPECT_EQ(big, c->exactDistance[2]);
    EXPECT_EQ(std::numeric_limits<int32_t>::min(), c->distance[0]);
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), c->distance[2]);
    EXPECT_NE(std::string::npos, chainsListing(*c).find(" 1. -2199023255552"));
}

}  // namespace
}  // namespace engine
