// The long-series procedures against the record procedures on series the records can hold: the
// same position classes, the same ranked chains, the same findings; and the same results on any
// number of threads.

#include "engine/long_series.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/chains.h"
#include "engine/dispatch.h"
#include "engine/position_set.h"
#include "platform/window.h"
#include "series/generation.h"
#include "test_series.h"

namespace engine {
namespace {

std::vector<uint8_t> recordClasses(uint32_t N, uint16_t L, uint16_t Tmin, uint16_t Tmax) {
    platform::RecordingWindow window;
    series::SeriesHeader h;
    h.dwSeriesSize = N;
    h.wImpulseSize = L;
    h.wTmin = Tmin;
    h.wTmax = Tmax;
    h.wMinPulses = series::minPulsesFor(N, L, Tmax);
    h.wMaxPulses = series::maxPulsesFor(N, L, Tmin);
    const OmegaSets sets = buildOmegaSets(window, h);
    std::vector<uint8_t> classes(N, 0);
    auto mark = [&](const PositionSet* set, uint8_t bit) {
        forEachPosition(set, [&](uint16_t m) {
            if (m < N)
                classes[m] |= bit;
        });
    };
    mark(sets.omega_minus.get(), 1);
    mark(sets.omega_tilda.get(), 2);
    mark(sets.omega_end.get(), 4);
    return classes;
}

TEST(LongSeries, PositionClassesEqualThoseOfThePositionSets) {
    struct Case {
        uint32_t N;
        uint16_t L, Tmin, Tmax;
    };
    const Case cases[] = {{60, 6, 8, 20},     {1200, 20, 40, 181},  {1000, 20, 1, 181},
                          {500, 20, 20, 20},  {97, 10, 13, 50},     {300, 1, 1, 1},
                          {250, 30, 30, 31},  {4000, 50, 100, 200}, {181, 20, 40, 181},
                          {182, 20, 40, 181}, {30, 20, 5, 25},      {2000, 7, 3, 11}};
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.N) + "/" + std::to_string(c.L) + "/" +
                                 std::to_string(c.Tmin) + "/" + std::to_string(c.Tmax);
        EXPECT_EQ(recordClasses(c.N, c.L, c.Tmin, c.Tmax),
                  positionClassesOf(c.N, c.L, c.Tmin, c.Tmax))
            << name;
    }
}

struct Scenario {
    const char* name;
    uint16_t task, kind;  // task and series kinds
    uint16_t Tmin, Tmax, level;
    int16_t sigma;
    uint32_t N;
};

// The record procedure and the long one on the same generated series.
void compareOn(const Scenario& sc, uint32_t seed) {
    const uint16_t M = 6, L = 12;
    const series::Alphabet alphabet = testsupport::makeAlphabet(M, L, 128);
    testsupport::SeriesParams p;
    p.M = M, p.L = L, p.Tmin = sc.Tmin, p.Tmax = sc.Tmax, p.N = sc.N, p.sigma = sc.sigma;
    p.savedLevel = sc.level;
    p.K = static_cast<uint16_t>(
        (series::minPulsesFor(sc.N, L, sc.Tmax) + series::maxPulsesFor(sc.N, L, sc.Tmin)) / 2);
    std::mt19937 rng(seed);
    std::vector<uint16_t> sequence(p.K);
    for (auto& e : sequence)
        e = static_cast<uint16_t>(1 + rng() % M);
    series::RandomStreams streams;
    for (uint32_t i = 0; i < seed; ++i)
        series::nextRandom(streams.noise), series::nextRandom(streams.position);
    series::SeriesHeaderPtr h = testsupport::makeSeries(alphabet, p, sequence, streams);
    ASSERT_TRUE(h) << sc.name;

    const uint16_t list[] = {1, 2, 3, 4, 5, 6};
    const int32_t subset[] = {2, 5, 1};
    const int32_t tupleA[] = {2, 5, 1}, tupleB[] = {3, 3}, tupleC[] = {6, 4, 2, 1};
    const int32_t lengths[] = {3, 2, 4};
    const int32_t* tuples[] = {tupleA, tupleB, tupleC};
    ProcessingInput in;
    in.alphabet = &alphabet;
    in.listCount = sc.task == 4 ? 6 : 3;
    in.list = list;
    in.subsetCount = 3, in.subset = subset;
    in.tupleCount = 3, in.tupleLengths = lengths, in.tupleLists = tuples;
    in.Tmin = sc.Tmin, in.Tmax = sc.Tmax, in.level = sc.level;

    platform::RecordingWindow window;
    ChainsHeaderPtr chains = getChainsHeader(window, 10, h->wMaxPulses, nullptr);
    const ProcessingOutcome record = runProcedure(window, sc.task, sc.kind, in, *chains, *h);
    const LongSeries s{h->lpNoisyData, h->dwSeriesSize, L};
    for (unsigned threads : {1u, 2u}) {
        const std::string at = std::string(sc.name) + " seed " + std::to_string(seed) +
                               " threads " + std::to_string(threads);
        LongControl control;
        control.threads = threads;
        const LongOutcome got = runLongProcedure(sc.task, sc.kind, in, s, control);
        ASSERT_EQ("", got.refusal) << at;
        EXPECT_EQ(record.procedure, got.procedure) << at;
        EXPECT_EQ(record.hasResult, got.hasResult) << at;
        if (record.hasResult) {
            EXPECT_EQ(record.result, got.result) << at;
        }
        const bool bestOnly = record.procedure == Procedure::DetectTuplesUnknownNumber;
        const int rows = bestOnly ? std::min<int>(1, chains->wPretenders) : chains->wPretenders;
        EXPECT_GT(rows, 0) << at;  // every scenario finds chains
        EXPECT_GT(got.found.size(), 0u) << at;
        ASSERT_EQ(rows, static_cast<int>(got.chains.size())) << at;
        for (int r = 0; r < rows; ++r) {
            EXPECT_EQ(chains->exactDistance[r], got.chains[r].distance) << at << " row " << r;
            const auto& pulses = got.chains[r].pulses;
            ASSERT_EQ(chains->lpChainLength[r], static_cast<int32_t>(pulses.size())) << at << r;
            for (size_t k = 0; k < pulses.size(); ++k) {
                EXPECT_EQ(chains->lpChainStart[r][k], pulses[k].start) << at << " pulse " << k;
                EXPECT_EQ(chains->lpChainCutBegin[r][k], pulses[k].cutBegin)
                    << at << " pulse " << k;
                EXPECT_EQ(chains->lpChainCutEnd[r][k], pulses[k].cutEnd) << at << " pulse " << k;
                EXPECT_EQ(chains->pulsesList[r][k], pulses[k].etalon) << at << " pulse " << k;
            }
        }
        ASSERT_EQ(h->wDetectedQuantity, got.found.size()) << at;
        for (size_t k = 0; k < got.found.size(); ++k) {
            EXPECT_EQ(h->lpDetectedStart[k], got.found[k].start) << at << " found " << k;
            EXPECT_EQ(h->lpDetectedEtalon[k], got.found[k].etalon) << at << " found " << k;
            EXPECT_EQ(h->lpDetectedCutBegin[k], got.found[k].cutBegin) << at << " found " << k;
            EXPECT_EQ(h->lpDetectedCutEnd[k], got.found[k].cutEnd) << at << " found " << k;
        }
        if (record.procedure == Procedure::TuplesDetection) {
            EXPECT_EQ(h->wRecognizedSubset, got.recognizedSubset) << at;
        }
        if (bestOnly || record.procedure == Procedure::TuplesDetection) {
            ASSERT_EQ(h->wDetectedTuples, static_cast<int16_t>(got.tuples.size())) << at;
            for (size_t t = 0; t < got.tuples.size(); ++t) {
                EXPECT_EQ(h->lpTupleFirst[t], got.tuples[t].first) << at << " tuple " << t;
                EXPECT_EQ(h->lpTupleLast[t], got.tuples[t].second) << at << " tuple " << t;
            }
        }
    }
}

TEST(LongSeries, SameChainsAsTheRecordProcedures) {
    const Scenario scenarios[] = {
        {"detection, whole", 1, 4, 40, 181, 100, 20, 1200},
        {"detection, cut, loud noise", 1, 8, 30, 90, 60, 90, 900},
        {"joint detection", 4, 8, 25, 60, 75, 40, 800},
        {"recognition", 2, 8, 30, 70, 75, 40, 700},
        {"tuple detection", 36, 40, 20, 60, 100, 30, 900},
        {"tuple detection, cut", 36, 40, 15, 40, 70, 60, 600},
        {"tuple recognition", 40, 40, 20, 60, 100, 30, 900},
        {"tuple recognition, cut", 40, 40, 15, 40, 70, 60, 600},
    };
    for (const Scenario& sc : scenarios)
        for (uint32_t seed = 0; seed < 6; ++seed)
            compareOn(sc, seed);
}

// A plain dynamic programme over whole fits in 64 bits: the best chain whose first start is at
// most Tmax - L, whose starts lie Tmin..Tmax apart and whose last start is at least N - Tmax.
// Returns the distance and the chain's (start, etalon) pairs.
struct PlainChain {
    int64_t distance = INT64_MAX;
    std::vector<std::pair<int32_t, int16_t>> pulses;
};
PlainChain plainBestChain(const std::vector<int16_t>& x, const series::Alphabet& alphabet,
                          const std::vector<uint16_t>& etalons, uint16_t L, uint16_t Tmin,
                          uint16_t Tmax) {
    const int64_t N = static_cast<int64_t>(x.size()), kNone = INT64_MAX;
    std::vector<int64_t> best(N, kNone), from(N, -1);
    std::vector<int16_t> etalonAt(N, 0);
    for (int64_t m = 0; m + L <= N; ++m) {
        int64_t fit = kNone;
        for (uint16_t e : etalons) {
            const int16_t* s = alphabet[e - 1].lpData.get();
            int64_t cost = 0;
            for (int i = 0; i < L; ++i)
                cost += int64_t{s[i]} * (s[i] - 2 * int64_t{x[m + i]});
            if (cost < fit)
                fit = cost, etalonAt[m] = static_cast<int16_t>(e);
        }
        int64_t before = m <= Tmax - L ? 0 : kNone;
        for (int64_t q = m - Tmax; q <= m - Tmin; ++q)
            if (q >= 0 && best[q] != kNone && best[q] < before)
                before = best[q], from[m] = q;
        if (before != kNone)
            best[m] = before + fit;
    }
    PlainChain chain;
    int64_t end = -1;
    for (int64_t m = std::max<int64_t>(0, N - Tmax); m + L <= N; ++m)
        if (best[m] != kNone && best[m] < chain.distance)
            chain.distance = best[m], end = m;
    for (int64_t m = end; m >= 0; m = from[m])
        chain.pulses.insert(chain.pulses.begin(), {static_cast<int32_t>(m), etalonAt[m]});
    return chain;
}

// Beyond the records' length and beyond 32-bit costs: the long procedures give the optimum of the
// plain programme above, for detection of one etalon, joint detection of three and recognition.
TEST(LongSeries, ExactOptimumOfLoudSeriesBeyondTheRecords) {
    const uint16_t L = 12, Tmin = 30, Tmax = 45;
    const series::Alphabet alphabet = testsupport::makeAlphabet(3, L, 3000);
    std::mt19937 rng(5);
    std::normal_distribution<double> noise(0.0, 900.0);
    std::vector<int16_t> x(100003);
    std::vector<double> clean(x.size(), 0.0);
    for (size_t start = 7; start + L <= x.size(); start += Tmin + rng() % (Tmax - Tmin + 1)) {
        const int16_t* s = alphabet[rng() % 3].lpData.get();
        for (int i = 0; i < L; ++i)
            clean[start + i] += s[i];
    }
    for (size_t i = 0; i < x.size(); ++i)
        x[i] =
            static_cast<int16_t>(std::clamp(std::lround(clean[i] + noise(rng)), -32768L, 32767L));
    const struct { uint16_t task, listCount; } runs[] = {{1, 1}, {4, 3}, {2, 3}};
    const uint16_t list[] = {1, 2, 3};
    for (const auto& run : runs) {
        ProcessingInput in;
        in.alphabet = &alphabet, in.listCount = run.listCount, in.list = list;
        in.Tmin = Tmin, in.Tmax = Tmax, in.level = 100;
        // Four chunks of the pipeline, fitted by one to three threads: the same outcome.
        std::vector<LongOutcome> outcomes;
        for (unsigned threads : {1u, 2u, 3u}) {
            LongControl control;
            control.threads = threads;
            outcomes.push_back(runLongProcedure(
                run.task, 4, in, {x.data(), static_cast<uint32_t>(x.size()), L}, control));
            ASSERT_EQ("", outcomes.back().refusal);
            ASSERT_EQ(outcomes[0].chains.size(), outcomes.back().chains.size());
            for (size_t r = 0; r < outcomes[0].chains.size(); ++r) {
                const LongChain &a = outcomes[0].chains[r], &b = outcomes.back().chains[r];
                EXPECT_EQ(a.distance, b.distance) << threads << " row " << r;
                ASSERT_EQ(a.pulses.size(), b.pulses.size()) << threads << " row " << r;
                for (size_t k = 0; k < a.pulses.size(); ++k)
                    ASSERT_EQ(a.pulses[k].start, b.pulses[k].start) << threads << " row " << r;
            }
        }
        const LongOutcome& got = outcomes[0];
        PlainChain want;
        for (uint16_t e = 1; e <= run.listCount; ++e) {
            // Recognition explains the series with one etalon: the best of the single-etalon runs.
            const std::vector<uint16_t> etalons =
                run.task == 2 ? std::vector<uint16_t>{e}
                              : std::vector<uint16_t>(list, list + run.listCount);
            PlainChain c = plainBestChain(x, alphabet, etalons, L, Tmin, Tmax);
            if (c.distance < want.distance)
                want = std::move(c);
            if (run.task != 2)
                break;
        }
        EXPECT_LT(want.distance, int64_t{INT32_MIN});  // far beyond 32 bits
        ASSERT_FALSE(got.chains.empty()) << run.task;
        EXPECT_EQ(want.distance, got.chains[0].distance) << run.task;
        ASSERT_EQ(want.pulses.size(), got.found.size()) << run.task;
        for (size_t k = 0; k < want.pulses.size(); ++k) {
            ASSERT_EQ(want.pulses[k].first, got.found[k].start) << run.task << " pulse " << k;
            ASSERT_EQ(want.pulses[k].second, got.found[k].etalon) << run.task << " pulse " << k;
        }
    }
}

TEST(LongSeries, KnownCountProceduresAreRefusedBeforeAnyWork) {
    const series::Alphabet alphabet = testsupport::makeAlphabet(3, 10, 128);
    std::vector<int16_t> samples(40000, 0);
    const uint16_t list[] = {1};
    ProcessingInput in;
    in.alphabet = &alphabet, in.listCount = 1, in.list = list, in.Tmin = 40, in.Tmax = 181;
    bool called = false;
    LongControl control;
    control.progress = [&](double) { return called = true; };
    const LongOutcome out =
        runLongProcedure(1, 1, in, {samples.data(), 40000, 10}, control);  // fixed whole: known K
    EXPECT_EQ(Procedure::DetectKnownNumber, out.procedure);
    EXPECT_NE(std::string::npos, out.refusal.find("known number of pulses")) << out.refusal;
    EXPECT_FALSE(called);
    EXPECT_TRUE(out.chains.empty());
}

TEST(LongSeries, ProgressCanStopTheRun) {
    const series::Alphabet alphabet = testsupport::makeAlphabet(3, 10, 128);
    std::vector<int16_t> samples(100000, 5);
    const uint16_t list[] = {1, 2};
    ProcessingInput in;
    in.alphabet = &alphabet, in.listCount = 2, in.list = list, in.Tmin = 40, in.Tmax = 181;
    std::vector<double> seen;
    LongControl control;
    control.progress = [&](double done) {
        seen.push_back(done);
        return seen.size() < 2;
    };
    const LongOutcome out = runLongProcedure(1, 8, in, {samples.data(), 100000, 10}, control);
    EXPECT_TRUE(out.stopped);
    EXPECT_TRUE(out.chains.empty());
    ASSERT_EQ(2u, seen.size());
    EXPECT_GT(seen[0], 0.0);
    EXPECT_LT(seen[1], 1.0);
}

}  // namespace
}  // namespace engine
