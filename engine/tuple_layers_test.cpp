// Tuple detection with an unknown count: the compact layered pass against the full tables it
// replaced (every chain row, every finding), its hand-over when a start has no predecessor, its
// progress and stop; and the phase-state path of long recordings against the layered best chain.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/chains.h"
#include "engine/dispatch.h"
#include "engine/long_series.h"
#include "engine/procedures.h"
#include "engine/tuples_unknown_tables.h"
#include "platform/window.h"
#include "series/generation.h"
#include "tuples_test_util.h"

namespace engine {
namespace {

struct Case {
    const char* name;
    uint32_t N;
    uint16_t L, Tmin, Tmax, level;
    int16_t sigma;
    std::vector<int32_t> subset;
};

// Pulse counts of every feasible size, cut-offs, loud noise, equal Tmin and Tmax, Tmin 1 (a
// layer per sample), a series barely longer than Tmax, a subset of one etalon.
const std::vector<Case> kCases = {
    {"Tmin 1", 900, 20, 1, 181, 100, 30, {3, 7, 12}},
    {"Tmin 20", 2000, 20, 20, 181, 100, 30, {3, 7, 12, 5, 14, 9, 19, 2, 16, 11}},
    {"narrow gaps", 1200, 20, 40, 50, 100, 30, {2, 5}},
    {"Tmin equals Tmax", 800, 12, 30, 30, 100, 30, {6, 1, 4}},
    {"cut-offs", 1200, 20, 15, 90, 70, 60, {8, 3}},
    {"loud noise", 1000, 20, 25, 120, 100, 200, {1, 2, 3, 4}},
    {"one etalon", 900, 20, 10, 100, 100, 40, {4}},
    {"short series", 200, 20, 20, 181, 100, 30, {9, 10}},
};

struct Made {
    series::Alphabet alphabet;
    series::SeriesHeaderPtr header;
};

// A series of the case's subset in turn, pulse count between the feasible bounds.
Made make(const Case& c, uint32_t seed) {
    Made m;
    m.alphabet = testsupport::makeAlphabet(20, c.L, 128);
    testsupport::SeriesParams p;
    p.L = c.L, p.Tmin = c.Tmin, p.Tmax = c.Tmax, p.N = c.N, p.sigma = c.sigma;
    p.savedLevel = c.level;
    const uint16_t lo = series::minPulsesFor(c.N, c.L, c.Tmax),
                   hi = series::maxPulsesFor(c.N, c.L, c.Tmin);
    std::mt19937 rng(seed);
    p.K = static_cast<uint16_t>(lo + rng() % (std::min<uint32_t>(hi, lo + 60) - lo + 1));
    std::vector<uint16_t> sequence(p.K);
    for (size_t k = 0; k < sequence.size(); ++k)
        sequence[k] = static_cast<uint16_t>(c.subset[k % c.subset.size()]);
    series::RandomStreams streams;
    for (uint32_t i = 0; i < seed; ++i)
        series::nextRandom(streams.noise), series::nextRandom(streams.position);
    m.header = testsupport::makeSeries(m.alphabet, p, sequence, streams);
    return m;
}

// What a run leaves: the chains listing, the exact distances, the findings and the tuples.
std::string outcomeOf(const ChainsHeader& c, const series::SeriesHeader& h) {
    std::string text = chainsListing(c) + "\nexact:";
    for (int r = 0; r < c.wPretenders; ++r)
        text += " " + std::to_string(c.exactDistance[r]);
    text += "\nfound " + std::to_string(h.wDetectedQuantity) + ":";
    for (int k = 0; k < h.wDetectedQuantity; ++k)
        text += " " + std::to_string(h.lpDetectedStart[k]) + "/" +
                std::to_string(h.lpDetectedEtalon[k]) + "/" +
                std::to_string(h.lpDetectedCutBegin[k]) + "/" +
                std::to_string(h.lpDetectedCutEnd[k]);
    text += "\ntuples " + std::to_string(h.wDetectedTuples) + ":";
    for (int t = 0; t < h.wDetectedTuples; ++t)
        text += " " + std::to_string(h.lpTupleFirst[t]) + ".." + std::to_string(h.lpTupleLast[t]);
    return text + "\nseeking " + std::to_string(c.wSeekingPulsesQuantity);
}

TEST(TupleLayers, CompactPassEqualsTheFullTables) {
    platform::RecordingWindow window;
    for (const Case& c : kCases)
        for (uint32_t seed = 0; seed < 3; ++seed) {
            Made m = make(c, seed);
            ASSERT_TRUE(m.header) << c.name;
            series::SeriesHeader& h = *m.header;
            const auto S = static_cast<int32_t>(c.subset.size());
            ChainsHeaderPtr tables = tuples_test::chainsFor(h);
            detectTuplesUnknownNumberWithTables(window, m.alphabet, S, c.subset.data(), 1, c.Tmin,
                                                c.Tmax, c.level, *tables, h, nullptr);
            const std::string expected = outcomeOf(*tables, h);
            ChainsHeaderPtr compact = tuples_test::chainsFor(h);
            EXPECT_TRUE(detectTuplesUnknownNumber(window, m.alphabet, S, c.subset.data(), 1, c.Tmin,
                                                  c.Tmax, c.level, *compact, h, nullptr));
            EXPECT_EQ(expected, outcomeOf(*compact, h)) << c.name << " seed " << seed;
            EXPECT_GT(compact->wPretenders, 0) << c.name;
            EXPECT_TRUE(window.messages().empty());
        }
}

// Etalon 2 is etalon 1 negated and the series a constant: pulse 0 (etalon 1) costs more than the
// sentinel, so pulse 1 (etalon 2) has no predecessor, yet its own cost pulls it below the
// sentinel. Its chain goes on from the same start, which only the full tables follow: the
// compact pass hands the run over to them.
TEST(TupleLayers, StartsWithoutPredecessorHandOverToTheFullTables) {
    platform::RecordingWindow window;
    Case c{"", 400, 20, 20, 60, 100, 0, {1, 2}};
    Made m = make(c, 0);
    ASSERT_TRUE(m.header);
    // Etalon 1 at +30000, etalon 2 at -30000, samples at -30000: each pulse of etalon 1 costs
    // 20 · 2.7·10⁹, each of etalon 2 20 · -0.9·10⁹.
    std::fill(m.alphabet[0].lpData.get(), m.alphabet[0].lpData.get() + c.L, int16_t{30000});
    std::fill(m.alphabet[1].lpData.get(), m.alphabet[1].lpData.get() + c.L, int16_t{-30000});
    std::fill(m.header->lpNoisyData, m.header->lpNoisyData + c.N, int16_t{-30000});
    series::SeriesHeader& h = *m.header;
    ChainsHeaderPtr tables = tuples_test::chainsFor(h);
    detectTuplesUnknownNumberWithTables(window, m.alphabet, 2, c.subset.data(), 1, c.Tmin, c.Tmax,
                                        100, *tables, h, nullptr);
    const std::string expected = outcomeOf(*tables, h);
    ChainsHeaderPtr compact = tuples_test::chainsFor(h);
    int calls = 0;
    EXPECT_TRUE(detectTuplesUnknownNumber(window, m.alphabet, 2, c.subset.data(), 1, c.Tmin, c.Tmax,
                                          100, *compact, h, nullptr, [&](double) {
                                              ++calls;
                                              return true;
                                          }));
    EXPECT_EQ(expected, outcomeOf(*compact, h));
    EXPECT_GT(compact->wPretenders, 0);
    EXPECT_GE(calls, 1);
}

// Progress reaches 1 without changing a result; a stop leaves the records untouched.
TEST(TupleLayers, ProgressChangesNothingAndAStopLeavesTheRecords) {
    platform::RecordingWindow window;
    const Case& c = kCases[1];
    Made m = make(c, 1);
    ASSERT_TRUE(m.header);
    series::SeriesHeader& h = *m.header;
    const auto S = static_cast<int32_t>(c.subset.size());
    ChainsHeaderPtr plain = tuples_test::chainsFor(h);
    detectTuplesUnknownNumber(window, m.alphabet, S, c.subset.data(), 1, c.Tmin, c.Tmax, 100,
                              *plain, h, nullptr);
    const std::string expected = outcomeOf(*plain, h);

    std::vector<double> told;
    ChainsHeaderPtr watched = tuples_test::chainsFor(h);
    EXPECT_TRUE(detectTuplesUnknownNumber(window, m.alphabet, S, c.subset.data(), 1, c.Tmin, c.Tmax,
                                          100, *watched, h, nullptr, [&](double done) {
                                              told.push_back(done);
                                              return true;
                                          }));
    EXPECT_EQ(expected, outcomeOf(*watched, h));
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_EQ(told.back(), 1.0);

    // A stop at the last word: the previous run's chains and findings stay as they were.
    int32_t debug = 1;
    EXPECT_FALSE(detectTuplesUnknownNumber(window, m.alphabet, S, c.subset.data(), 1, c.Tmin,
                                           c.Tmax, 100, *plain, h, &debug,
                                           [](double) { return false; }));
    EXPECT_EQ(expected, outcomeOf(*plain, h));
    EXPECT_EQ(debug, 1);
    EXPECT_TRUE(window.messages().empty());
}

// The sum of the local fits of a chain's pulses.
Cost chainCost(const series::Alphabet& alphabet, const series::SeriesHeader& h,
               const std::vector<LongPulse>& pulses, uint16_t level) {
    Cost sum = 0;
    for (const LongPulse& p : pulses)
        sum += tuples_test::fitAt(alphabet, h, p.etalon - 1, p.start, level).cost;
    return sum;
}

// The phase-state path (one state per phase, time linear in N) gives the layered procedure's best
// distance, for tuple detection and tuple recognition; its chain is the layered best chain, or,
// where two chains tie, one of the same cost.
TEST(TupleLayers, PhaseStatePathFindsTheLayeredBestChain) {
    int ties = 0;
    for (const uint16_t task : {series::kTupleDetection, series::kTupleRecognition})
        for (const Case& c : kCases)
            for (uint32_t seed = 0; seed < 3; ++seed) {
                const std::string at = std::string(c.name) + " task " + std::to_string(task) +
                                       " seed " + std::to_string(seed);
                Made m = make(c, seed);
                ASSERT_TRUE(m.header) << at;
                series::SeriesHeader& h = *m.header;
                const std::vector<int32_t> other = {c.subset.back(), 13};
                const int32_t lengths[] = {static_cast<int32_t>(other.size()),
                                           static_cast<int32_t>(c.subset.size())};
                const int32_t* rows[] = {other.data(), c.subset.data()};
                ProcessingInput in;
                in.alphabet = &m.alphabet;
                in.subsetCount = static_cast<int32_t>(c.subset.size());
                in.subset = c.subset.data();
                in.tupleCount = 2, in.tupleLengths = lengths, in.tupleLists = rows;
                in.Tmin = c.Tmin, in.Tmax = c.Tmax, in.level = c.level;
                platform::RecordingWindow window;
                ChainsHeaderPtr chains = tuples_test::chainsFor(h);
                runProcedure(window, task, series::kUnfixedTuples, in, *chains, h);
                const LongOutcome linear =
                    runLongProcedure(task, series::kUnfixedTuples, in,
                                     LongSeries{h.lpNoisyData, h.dwSeriesSize, c.L}, {});
                ASSERT_EQ("", linear.refusal) << at;
                ASSERT_GT(chains->wPretenders, 0) << at;
                ASSERT_FALSE(linear.chains.empty()) << at;
                const LongChain& best = linear.chains[0];
                EXPECT_EQ(chains->exactDistance[0], best.distance) << at;
                EXPECT_EQ(chainCost(m.alphabet, h, best.pulses, c.level), best.distance) << at;
                std::vector<LongPulse> layered;
                for (int k = 0; k < chains->lpChainLength[0]; ++k)
                    layered.push_back({chains->lpChainStart[0][k], chains->pulsesList[0][k],
                                       chains->lpChainCutBegin[0][k], chains->lpChainCutEnd[0][k]});
                const bool same =
                    layered.size() == best.pulses.size() &&
                    std::equal(layered.begin(), layered.end(), best.pulses.begin(),
                               [](const LongPulse& a, const LongPulse& b) {
                                   return a.start == b.start && a.etalon == b.etalon &&
                                          a.cutBegin == b.cutBegin && a.cutEnd == b.cutEnd;
                               });
                if (!same) {
                    // A tie: both chains cost the best distance.
                    EXPECT_EQ(chainCost(m.alphabet, h, layered, c.level), best.distance) << at;
                    ++ties;
                }
                EXPECT_EQ(h.wDetectedQuantity, static_cast<uint16_t>(linear.found.size())) << at;
            }
    // Noisy series rarely tie; a tie in most cases would mean the chains are not compared at all.
    EXPECT_LE(ties, 4);
}

// A recording beyond the records within the budget keeps the best chain of every pulse count; its
// best one is the phase-state path's, which runs when the budget is 0.
TEST(TupleLayers, LongRecordingsKeepEveryCountWithinTheBudget) {
    const series::Alphabet alphabet = testsupport::makeAlphabet(20, 20, 128);
    const std::vector<int32_t> subset = {4, 9, 15};
    std::vector<int16_t> x(40000);
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0.0, 10.0);
    for (auto& v : x)
        v = static_cast<int16_t>(std::lround(noise(rng)));
    std::vector<int32_t> planted;
    for (int32_t m = 300, k = 0; m + 20 <= 40000; m += 700 + (k * 37) % 250, ++k) {
        planted.push_back(m);
        const series::PulseHeader& e = alphabet[static_cast<size_t>(subset[k % 3] - 1)];
        for (int i = 0; i < 20; ++i)
            x[static_cast<size_t>(m + i)] =
                static_cast<int16_t>(x[static_cast<size_t>(m + i)] + e.lpData[i]);
    }
    ProcessingInput in;
    in.alphabet = &alphabet;
    in.subsetCount = 3, in.subset = subset.data();
    in.Tmin = 500, in.Tmax = 1000, in.level = 100;
    const LongSeries s{x.data(), static_cast<uint32_t>(x.size()), 20};
    std::vector<double> told;
    LongControl control;
    control.progress = [&](double done) {
        told.push_back(done);
        return true;
    };
    const LongOutcome every =
        runLongProcedure(series::kTupleDetection, series::kUnfixedTuples, in, s, control);
    LongControl linearOnly;
    linearOnly.everyCountBudget = 0;
    const LongOutcome best =
        runLongProcedure(series::kTupleDetection, series::kUnfixedTuples, in, s, linearOnly);
    ASSERT_TRUE(every.everyCount);
    EXPECT_FALSE(best.everyCount);
    ASSERT_EQ(every.chains.size(), 10u);
    ASSERT_EQ(best.chains.size(), 1u);
    std::vector<size_t> lengths;
    for (const LongChain& c : every.chains)
        lengths.push_back(c.pulses.size());
    std::sort(lengths.begin(), lengths.end());
    EXPECT_EQ(std::unique(lengths.begin(), lengths.end()), lengths.end());
    EXPECT_EQ(every.chains[0].distance, best.chains[0].distance);
    ASSERT_EQ(every.found.size(), planted.size());
    ASSERT_EQ(best.found.size(), planted.size());
    for (size_t k = 0; k < planted.size(); ++k) {
        EXPECT_EQ(every.found[k].start, planted[k]) << k;
        EXPECT_EQ(best.found[k].start, planted[k]) << k;
    }
    EXPECT_EQ(every.tuples, best.tuples);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), 1.0);
}

}  // namespace
}  // namespace engine
