#include "independent_noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "test_series.h"

namespace simulation {
namespace {

TEST(IndependentNoise, GaussianAtTheRequestedSigma) {
    platform::RecordingWindow window;
    series::RandomStreams streams;
    auto alphabet = testsupport::makeAlphabet();
    testsupport::SeriesParams p;
    p.N = 20000;
    p.K = 100;
    p.Tmin = 150;
    p.Tmax = 250;
    auto h = testsupport::makeSeries(alphabet, p, {}, streams);
    ASSERT_TRUE(h);
    addIndependentNoise(*h, 20, 7, 3);
    double sum = 0, squares = 0;
    for (uint32_t i = 0; i < p.N; ++i) {
        const double d = h->lpNoisyData[i] - h->lpPureData[i];
        sum += d;
        squares += d * d;
    }
    const double mean = sum / p.N, sd = std::sqrt(squares / p.N - mean * mean);
    EXPECT_NEAR(mean, 0.0, 0.6);
    EXPECT_NEAR(sd, 20.0, 0.6);
    EXPECT_EQ(h->wNoiseLevel, 20);
    // Same seed and cycle: the same noise; another cycle: other noise.
    std::vector<int16_t> first(h->lpNoisyData, h->lpNoisyData + 100);
    addIndependentNoise(*h, 20, 7, 3);
    EXPECT_EQ(first, std::vector<int16_t>(h->lpNoisyData, h->lpNoisyData + 100));
    addIndependentNoise(*h, 20, 7, 4);
    EXPECT_NE(first, std::vector<int16_t>(h->lpNoisyData, h->lpNoisyData + 100));
}

TEST(Xoshiro256pp, MatchesTheReferenceSequence) {
    // Reference outputs of xoshiro256++ from the state {1, 2, 3, 4}.
    Xoshiro256pp g = Xoshiro256pp::fromState(1, 2, 3, 4);
    const uint64_t expected[] = {41943041ull, 58720359ull, 3588806011781223ull,
                                 3591011842654386ull};
    for (uint64_t v : expected)
        EXPECT_EQ(g.next(), v);
    uint64_t sm = 0;
    EXPECT_EQ(splitmix64(sm), 0xE220A8397B1DCDAFull);  // splitmix64's first output from seed 0
}

}  // namespace
}  // namespace simulation
