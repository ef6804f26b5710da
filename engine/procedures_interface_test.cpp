// What the procedures promise their callers: detection and recognition agree on one etalon,
// ties go to the earlier etalon, allocation failures are reported, runProcedure dispatches.

#include "engine/procedures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/dispatch.h"
#include "engine/procedures_fixture.h"
#include "platform/allocation.h"

namespace engine {
namespace {

using namespace procedures_testing;

TEST_F(Procedures, OneEtalonDetectionAndRecognitionAgree) {
    Tiny t;
    t.level = 60;
    const series::Alphabet alphabet = testsupport::makeAlphabet(4, t.L, 128);
    series::SeriesHeaderPtr h = makeTinySeries(alphabet, t, {3, 3, 3, 3});
    const uint16_t list[] = {3};
    ChainsHeaderPtr a = freshChains(*h), b = freshChains(*h);
    detectKnownNumber(window, alphabet, 1, list, t.Tmin, t.Tmax, 60, *a, *h);
    const int32_t d = recognizeKnownNumber(window, alphabet, 1, list, t.Tmin, t.Tmax, 60, *b, *h);
    EXPECT_EQ(a->distance[0], d);
    EXPECT_EQ(chainsListing(*a), chainsListing(*b));
}

TEST_F(Procedures, RecognitionKeepsTheEarlierOfEqualEtalonsAndZerosOtherRows) {
    Tiny t;
    series::Alphabet alphabet = testsupport::makeAlphabet(4, t.L, 128);
    std::copy(alphabet[2].lpData.get(), alphabet[2].lpData.get() + t.L, alphabet[3].lpData.get());
    series::SeriesHeaderPtr h = makeTinySeries(alphabet, t, {3, 3, 3, 3});
    const uint16_t list[] = {4, 3, 1};  // 4 and 3 are the same shape
    ChainsHeaderPtr c = freshChains(*h);
    recognizeKnownNumber(window, alphabet, 3, list, t.Tmin, t.Tmax, 100, *c, *h);
    EXPECT_EQ(4, h->lpDetectedEtalon[0]);
    ASSERT_EQ(3, c->wPretenders);
    EXPECT_EQ(4, c->pulsesList[0][0]);
    EXPECT_EQ(3, c->pulsesList[1][0]);  // equal distance, offered later
    EXPECT_EQ(1, c->pulsesList[2][0]);
    EXPECT_EQ(c->distance[0], c->distance[1]);
    for (int k = 0; k < t.K; ++k) {
        EXPECT_EQ(h->lpDetectedStart[k], c->lpChainStart[0][k]);
        EXPECT_EQ(0, c->lpChainStart[1][k]);
        EXPECT_EQ(0, c->lpChainStart[2][k]);
        EXPECT_EQ(0, c->lpChainCutEnd[2][k]);
    }
    recognizeUnknownNumber(window, alphabet, 3, list, t.Tmin, t.Tmax, 100, *c, *h);
    EXPECT_EQ(4, c->pulsesList[0][0]);
    EXPECT_EQ(t.K, c->wQuanPulses);
}

TEST_F(Procedures, AllocationFailures) {
    Tiny t;
    const series::Alphabet alphabet = testsupport::makeAlphabet(4, t.L, 128);
    series::SeriesHeaderPtr h = makeTinySeries(alphabet, t, {1, 2, 3, 4});
    const uint16_t list[] = {1, 2};
    using Run = std::function<int32_t(ChainsHeader&)>;
    const Run dun = [&](ChainsHeader& c) {
        return detectUnknownNumber(window, alphabet, 2, list, t.Tmin, t.Tmax, 100, c, *h);
    };
    const Run dkn = [&](ChainsHeader& c) {
        return detectKnownNumber(window, alphabet, 2, list, t.Tmin, t.Tmax, 100, c, *h);
    };
    const Run rkn = [&](ChainsHeader& c) {
        return recognizeKnownNumber(window, alphabet, 2, list, t.Tmin, t.Tmax, 100, c, *h);
    };
    const Run run = [&](ChainsHeader& c) {
        recognizeUnknownNumber(window, alphabet, 2, list, t.Tmin, t.Tmax, 100, c, *h);
        return 0;
    };
    struct Case {
        const char* name;
        const Run* run;
        long successes;
        int32_t result;
        const char* message;
    };
    const Case cases[] = {
        {"detectUnknownNumber", &dun, 0, 0, "Нет памяти для EtalonsPartialEnergyFromBeginning!"},
        {"detectUnknownNumber", &dun, 1, 0, "Нет памяти для indexes!"},
        {"detectKnownNumber", &dkn, 0, 0, "Нет памяти для ppDw!"},
        {"detectKnownNumber", &dkn, 1, 0, "Нет памяти для ppDw[m]!"},
        {"recognizeKnownNumber", &rkn, 0, -1, "Нет памяти для indexes!"},
        {"recognizeKnownNumber", &rkn, 1, -1, "Нет памяти для ppDw!"},
        {"recognizeKnownNumber", &rkn, 2, -1, "Нет памяти для ppDw[m]!"},
        {"recognizeUnknownNumber", &run, 0, 0, "Нет памяти для indexes!"},
    };
    for (const Case& k : cases) {
        ChainsHeaderPtr c = freshChains(*h);
        (*k.run)(*c);  // a full run first, so that "unchanged" is visible
        const std::string listing = chainsListing(*c);
        h->wDetectedQuantity = 77;
        window.clear();
        {
            platform::FailingAllocations fail(k.successes);
            EXPECT_EQ(k.result, (*k.run)(*c)) << k.name;
        }
        ASSERT_EQ(1u, window.messages().size()) << k.name << " " << k.successes;
        EXPECT_EQ(k.message, window.messages()[0].text) << k.name;
        EXPECT_EQ("", window.messages()[0].title) << k.name;
        EXPECT_EQ(listing, chainsListing(*c)) << k.name;
        EXPECT_EQ(77, h->wDetectedQuantity) << k.name;
    }
    // recognizeUnknownNumber without its per-position block: silent, counters reset, 0 found.
    ChainsHeaderPtr c = freshChains(*h);
    run(*c);
    window.clear();
    {
        platform::FailingAllocations fail(1);
        run(*c);
    }
    EXPECT_TRUE(window.messages().empty());
    EXPECT_EQ(0, c->wPretenders);
    EXPECT_EQ(0, c->wSeekingPulsesQuantity);
    EXPECT_EQ(t.K, c->wQuanPulses);
    EXPECT_EQ(0, h->wDetectedQuantity);
    // Position sets without storage: their classes are empty, the run still completes.
    {
        platform::FailingAllocations fail(2);
        EXPECT_EQ(kNoChain, dun(*c));
    }
    EXPECT_EQ(0, c->wPretenders);
    EXPECT_EQ(0, h->wDetectedQuantity);
}

TEST_F(Procedures, RunProcedureDispatches) {
    Tiny t;
    const series::Alphabet alphabet = testsupport::makeAlphabet(4, t.L, 128);
    series::SeriesHeaderPtr h = makeTinySeries(alphabet, t, {1, 2, 3, 4});
    const uint16_t list[] = {1, 2, 3, 4};
    ProcessingInput in;
    in.alphabet = &alphabet;
    in.listCount = 4;
    in.list = list;
    in.Tmin = t.Tmin;
    in.Tmax = t.Tmax;
    in.level = 100;
    ChainsHeaderPtr c = freshChains(*h), d = freshChains(*h);

    ProcessingOutcome o = runProcedure(window, 4, 4, in, *c, *h);
    EXPECT_EQ(Procedure::DetectUnknownNumber, o.procedure);
    EXPECT_TRUE(o.hasResult);
    EXPECT_EQ(detectUnknownNumber(window, alphabet, 4, list, t.Tmin, t.Tmax, 100, *d, *h),
              o.result);
    EXPECT_EQ(chainsListing(*d), chainsListing(*c));

    o = runProcedure(window, 2, 1, in, *c, *h);
    EXPECT_EQ(Procedure::RecognizeKnownNumber, o.procedure);
    EXPECT_EQ(recognizeKnownNumber(window, alphabet, 4, list, t.Tmin, t.Tmax, 100, *d, *h),
              o.result);
    EXPECT_EQ(chainsListing(*d), chainsListing(*c));

    o = runProcedure(window, 2, 8, in, *c, *h);
    EXPECT_EQ(Procedure::RecognizeUnknownNumber, o.procedure);
    EXPECT_FALSE(o.hasResult);

    o = runProcedure(window, 64, 1, in, *c, *h);
    EXPECT_EQ(Procedure::DetectKnownNumber, o.procedure);
    EXPECT_EQ(1, o.result);
    EXPECT_TRUE(window.messages().empty());
}

}  // namespace
}  // namespace engine
