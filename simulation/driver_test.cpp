#include "driver.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/chains.h"
#include "engine/dispatch.h"
#include "run_plan.h"
#include "series/generation.h"
#include "series/series_header.h"
#include "simulation_fixture.h"
#include "test_series.h"

namespace simulation {
namespace {

// The simulation written as one plain loop over the grid, on one series record.
struct SequentialResult {
    std::vector<int32_t> restoring, detection, recognition;  // [k * P + j]
    std::vector<int64_t> wrongEtalons;                       // [j * L + k], loop order
};
SequentialResult runSequentially(Sim& s) {
    platform::RecordingWindow window;
    series::SeriesHeader& h0 = *s.header;
    const uint16_t P = s.record->wVariousPulses, L = s.record->wNoiseLevels;
    const uint16_t u = uint16_t(s.record->repeats & 0xFFFF);
    const uint16_t n = uint16_t(s.list.size());
    const uint16_t maxPulses = h0.wMaxPulses;
    auto chains = engine::getChainsHeader(window, 10, maxPulses, nullptr);
    engine::addToChainsHeader(window, s.seriesKind, s.taskKind, s.createLevel, s.processLevel,
                              chains.get());
    std::vector<uint16_t> positions(maxPulses, 1),
        numbers(std::max<size_t>(2 * maxPulses, n) + 1, 1);
    const uint16_t keptSubsetSize = h0.wSubsetSize;
    std::vector<int32_t> subset(h0.lpSubset, h0.lpSubset + h0.wSubsetSize);
    const int32_t T = s.taskKind == 40 ? h0.wSubsetsQuantity : 0;
    std::vector<std::vector<int32_t>> tuples;
    std::vector<int32_t> tupleLengths;
    std::vector<const int32_t*> tupleRows;
    for (int32_t t = 0; t < T; ++t) {
        tuples.emplace_back(h0.selectedSubsetList[t],
                            h0.selectedSubsetList[t] + h0.selectedSubsetSize[t]);
        tupleLengths.push_back(h0.selectedSubsetSize[t]);
    }
    for (auto& t : tuples)
        tupleRows.push_back(t.data());
    const bool unknown = s.seriesKind == 4 || s.seriesKind == 8;
    const bool perPulseList =
        s.taskKind == 2 || ((s.taskKind == 1 || s.taskKind == 4 || s.taskKind == 64) && unknown);
    SequentialResult out;
    out.restoring.assign(size_t{P} * L, 0);
    out.detection = out.recognition = out.restoring;
    out.wrongEtalons.assign(size_t{P} * L, 0);
    const uint16_t Le = s.alphabet[s.list[0] - 1].wSize;

    for (uint16_t j = 0; j < P; ++j) {
        const uint16_t Q = uint16_t(s.record->wPulseValues[j]);
        for (uint16_t k = 0; k < L; ++k) {
            const int16_t D = s.record->lpNoiseLevels[k];
            series::SeriesHeader& h = *s.header;
            int64_t B = 0;
            int32_t e = 0;
            auto load = [&](int32_t tuple) {
                std::copy(tuples[tuple - 1].begin(), tuples[tuple - 1].end(), h.lpSubset);
                h.wSubsetSize = uint16_t(tuples[tuple - 1].size());
            };
            if (s.taskKind == 1) {
                h.wSubsetSize = 0;
            } else if (s.taskKind == 2) {
                B = (n + 2 * u) / (2 * n);
                h.wSubsetSize = 0;
            } else if (s.taskKind == 36) {
                B = u;
            } else if (s.taskKind == 40) {
                B = (T + 2 * u) / (2 * T);
                e = 1;
                load(1);
            } else {
                B = (int64_t{u} * Q) >> Q;
            }
            int64_t E = B;
            for (uint16_t m = 0; m < Q; ++m) {
                positions[m] = 1;
                numbers[m] = s.list[0];
            }
            int64_t S1 = 0, S2 = 0;
            int32_t R = 0;
            for (uint16_t l = 0; l < u; ++l) {
                if (s.taskKind == 2 && l >= E) {
                    for (uint16_t m = 0; m < Q; ++m) {
                        positions[m] = positions[m] + 1 > n ? 1 : positions[m] + 1;
                        numbers[m] = s.list[positions[m] - 1];
                    }
                    E += B;
                } else if (s.taskKind == 4 && int64_t{l} * Q >= E) {
                    E += B;
                    for (uint16_t m = 0; m < Q; ++m) {
                        ++positions[m];
                        if (positions[m] <= n)
                            break;
                        positions[m] = 1;
                    }
                    for (uint16_t m = 0; m < Q; ++m)
                        numbers[m] = s.list[positions[m] - 1];
                } else if (s.taskKind == 40 && l >= E) {
                    e = e % T + 1;
                    load(e);
                    E += B;
                }
                s.header = series::getCutOffSeries(window, 20, s.alphabet, Le, h0.wTmin, h0.wTmax,
                                                   h0.dwSeriesSize, Q, numbers.data(), 128,
                                                   s.createLevel, std::move(s.header), s.streams);
                series::addNoise(window, D, 128, *s.header, s.streams.noise);
                engine::ProcessingInput in;
                in.alphabet = &s.alphabet;
                in.listCount = n;
                in.list = perPulseList ? numbers.data() : s.list.data();
                in.subsetCount = int32_t(subset.size());
                in.subset = subset.data();
                in.tupleCount = T;
                in.tupleLengths = tupleLengths.data();
                in.tupleLists = tupleRows.data();
                in.Tmin = h0.wTmin;
                in.Tmax = h0.wTmax;
                in.level = s.processLevel;
                const auto outcome =
                    engine::runProcedure(window, s.taskKind, s.seriesKind, in, *chains, *s.header);
                S1 += restoringSquaredError(window, *s.header);
                int64_t H = 0;
                for (uint16_t m = 0; m < Q && m < chains->wSeekingPulsesQuantity; ++m) {
                    const int64_t d =
                        int64_t{s.header->lpPulseStart[m]} - s.header->lpDetectedStart[m];
                    H += d * d;
                }
                S2 += (Q + 256 * H) / (2 * Q);
                // Recognition and joint detection: true pulses found with another etalon.
                if (s.taskKind == 2 || s.taskKind == 4)
                    for (uint16_t m = 0; m < Q && m < chains->wSeekingPulsesQuantity; ++m)
                        if (s.header->lpDetectedEtalon[m] != s.header->lpPulseEtalon[m])
                            ++out.wrongEtalons[size_t(j) * L + k];
                if (s.taskKind == 40) {
                    const int32_t A =
                        outcome.hasResult ? outcome.result : s.header->wRecognizedSubset;
                    if (A != e)
                        ++R;
                }
            }
            out.restoring[size_t(k) * P + j] = int32_t((2 * S1 + u) / (2 * u));
            out.detection[size_t(k) * P + j] = int32_t(S2 / 128);
            out.recognition[size_t(k) * P + j] = R;
        }
    }
    s.header->wSubsetSize = keptSubsetSize;
    return out;
}

// The parts of a series record that a run defines: the last series, its truth and findings.
void expectSameSeries(const series::SeriesHeader& a, const series::SeriesHeader& b) {
    ASSERT_EQ(a.dwSeriesSize, b.dwSeriesSize);
    EXPECT_EQ(a.wImpulseQuantity, b.wImpulseQuantity);
    EXPECT_EQ(a.wImpulseSize, b.wImpulseSize);
    EXPECT_EQ(a.wNoiseLevel, b.wNoiseLevel);
    EXPECT_EQ(a.wDetectedQuantity, b.wDetectedQuantity);
    EXPECT_EQ(a.wRecognizedSubset, b.wRecognizedSubset);
    EXPECT_EQ(a.wSubsetSize, b.wSubsetSize);
    ASSERT_TRUE(a.lpFirstPulse && b.lpFirstPulse);
    EXPECT_EQ(a.lpFirstPulse->wNumber, b.lpFirstPulse->wNumber);
    const uint32_t N = a.dwSeriesSize;
    EXPECT_EQ(std::vector<int16_t>(a.lpPureData, a.lpPureData + N),
              std::vector<int16_t>(b.lpPureData, b.lpPureData + N));
    EXPECT_EQ(std::vector<int16_t>(a.lpNoisyData, a.lpNoisyData + N),
              std::vector<int16_t>(b.lpNoisyData, b.lpNoisyData + N));
    const size_t K = a.wImpulseQuantity;
    const size_t F = std::max<size_t>(K, a.wDetectedQuantity);
    auto same = [](const int16_t* x, const int16_t* y, size_t n) {
        return std::vector<int16_t>(x, x + n) == std::vector<int16_t>(y, y + n);
    };
    EXPECT_TRUE(same(a.lpPulseStart, b.lpPulseStart, K));
    EXPECT_TRUE(same(a.lpPulseEtalon, b.lpPulseEtalon, K));
    EXPECT_TRUE(same(a.lpCutBegin, b.lpCutBegin, K));
    EXPECT_TRUE(same(a.lpCutEnd, b.lpCutEnd, K));
    EXPECT_TRUE(same(a.lpStartMin, b.lpStartMin, K));
    EXPECT_TRUE(same(a.lpStartMax, b.lpStartMax, K));
    EXPECT_TRUE(same(a.lpDetectedStart, b.lpDetectedStart, F));
    EXPECT_TRUE(same(a.lpDetectedEtalon, b.lpDetectedEtalon, F));
    EXPECT_TRUE(same(a.lpDetectedCutBegin, b.lpDetectedCutBegin, F));
    EXPECT_TRUE(same(a.lpDetectedCutEnd, b.lpDetectedCutEnd, F));
    EXPECT_TRUE(same(a.lpSubset, b.lpSubset, std::min(a.wSubsetSize, a.wPulsesCapacity)));
}

struct KindCase {
    uint16_t task, series, subsetMode;
    std::vector<uint16_t> list;
};

const KindCase kKindCases[] = {
    {1, 8, 4, {1}},
    {1, 2, 4, {3}},
    {2, 8, 4, {1, 3, 5}},
    {2, 1, 4, {2, 4}},
    {4, 4, 5, {1, 2}},
    {4, 2, 1, {1, 4, 6}},
    {64, 8, 3, {1, 2, 3}},
    {64, 1, 4, {1}},
    {36, 40, 1, {3, 5, 7}},
    {36, 36, 4, {3, 5, 7}},
    {40, 40, 3, {1, 2, 3, 4, 5, 6}},
    {40, 36, 5, {1, 2, 3, 4, 5, 6}},
};

TEST(StatCutoffBrelling, SameResultsWithAnyThreadCountAndAsAPlainLoop) {
    for (const KindCase& c : kKindCases) {
        SCOPED_TRACE(testing::Message() << "task " << c.task << " series " << c.series);
        Sim one(c.task, c.series, c.list, {2, 4}, {0, 25}, 5);
        Sim three(c.task, c.series, c.list, {2, 4}, {0, 25}, 5);
        Sim plain(c.task, c.series, c.list, {2, 4}, {0, 25}, 5);
        Sim sums(c.task, c.series, c.list, {2, 4}, {0, 25}, 5);
        for (Sim* s : {&one, &three, &plain, &sums})
            s->header->wSubsetMode = c.subsetMode;
        platform::RecordingWindow window;
        SimulationContext oneThread, threeThreads;
        oneThread.threads = 1;
        threeThreads.threads = 3;
        ASSERT_EQ(one.run(window, oneThread), 1);
        ASSERT_EQ(three.run(window, threeThreads), 1);
        EXPECT_TRUE(window.messages().empty());
        EXPECT_EQ(one.record->ifComplete, 1);
        EXPECT_EQ(three.record->ifComplete, 1);

        EXPECT_EQ(one.tables(), three.tables());
        EXPECT_EQ(one.streams, three.streams);
        // The whole sample block, not only the parts a run defines.
        const size_t block =
            2 * size_t{one.header->dwAllocatedSize} + 13 * size_t{one.header->wPulsesCapacity};
        EXPECT_EQ(std::vector<int16_t>(one.header->sampleBlock.get(),
                                       one.header->sampleBlock.get() + block),
                  std::vector<int16_t>(three.header->sampleBlock.get(),
                                       three.header->sampleBlock.get() + block));
        expectSameSeries(*one.header, *three.header);

        const SequentialResult expected = runSequentially(plain);
        const uint16_t P = 2, L = 2;
        for (uint16_t k = 0; k < L; ++k)
            for (uint16_t j = 0; j < P; ++j) {
                EXPECT_EQ(one.record->lpRestoringErrors()[k][j], expected.restoring[k * P + j]);
                EXPECT_EQ(one.record->lpDetectionErrors[k][j], expected.detection[k * P + j]);
                EXPECT_EQ(one.record->lpRecognitionErrors[k][j], expected.recognition[k * P + j]);
                EXPECT_EQ(one.record->lpSpareErrors1[k][j], 0);
                EXPECT_EQ(one.record->lpSpareErrors2[k][j], 0);
                EXPECT_EQ(one.record->lpSpareErrors3[k][j], 0);
            }
        EXPECT_EQ(one.streams, plain.streams);
        expectSameSeries(*one.header, *plain.header);
        // The cell sums behind the batch tool's etalon table count what the plain loop counts.
        SimulationContext context = threeThreads;
        context.streams = &sums.streams;
        ShardResult whole;
        ASSERT_EQ(simulateShard(sums.request(window, context), {}, whole), 1);
        ASSERT_EQ(whole.sums.size(), size_t{P} * L);
        for (size_t cell = 0; cell < whole.sums.size(); ++cell)
            EXPECT_EQ(whole.sums[cell].wrongEtalons, expected.wrongEtalons[cell]) << cell;
        EXPECT_EQ(one.record->wTaskKind, c.task);
        EXPECT_EQ(one.record->wSeriesKind, c.series);
        EXPECT_EQ(one.record->wKindsMark, 2);
    }
}

TEST(StatCutoffBrelling, ErrorsGrowWithTheNoise) {
    Sim s(1, 8, {1}, {3}, {0, 60}, 6);
    platform::RecordingWindow window;
    EXPECT_EQ(s.record->simulationStartTime, 0);
    EXPECT_EQ(s.record->simulationEndTime, 0);
    ASSERT_EQ(s.run(window), 1);
    EXPECT_LE(s.record->lpRestoringErrors()[0][0], s.record->lpRestoringErrors()[1][0]);
    EXPECT_LT(s.record->lpDetectionErrors[0][0], s.record->lpDetectionErrors[1][0]);
    EXPECT_GT(s.record->simulationStartTime, 0);
    EXPECT_LE(s.record->simulationStartTime, s.record->simulationEndTime);
}

// The times belong to the record's last run: a refused run and a new layout of the record keep
// them, the next run replaces them.
TEST(StatCutoffBrelling, RunTimesStayWithTheRecord) {
    Sim s(1, 8, {1}, {3}, {0}, 2);
    platform::RecordingWindow window;
    s.record->simulationStartTime = 1;
    s.record->simulationEndTime = 2;
    s.record->repeats = 0;
    ASSERT_EQ(s.run(window), 0);
    EXPECT_EQ(s.record->simulationStartTime, 1);
    EXPECT_EQ(s.record->simulationEndTime, 2);
    s.record = getRestErrHeader(window, 1, 1, 2, std::move(s.record));
    ASSERT_EQ(initRestErrHeader(window, 1, 3, 1, 1, 0, 1, 2, s.record.get()), 1);
    EXPECT_EQ(s.record->simulationStartTime, 1);
    EXPECT_EQ(s.record->simulationEndTime, 2);
    ASSERT_EQ(s.run(window), 1);
    EXPECT_GT(s.record->simulationStartTime, 2);
    EXPECT_LE(s.record->simulationStartTime, s.record->simulationEndTime);
}

// Runs the planner over the whole grid of a set-up.
// (For the plain task kinds the series record's subset is cleared first, so that only the
// assignment decides the etalons.)
std::vector<std::vector<uint16_t>> plannedSequences(Sim& s,
                                                    std::vector<CycleStart>* starts = nullptr) {
    if (!series::isTupleKind(s.seriesKind))
        s.header->wSubsetSize = 0;
    const RunParameters run = planOf(s);
    std::vector<uint16_t> positions(run.maxPulses), numbers(run.numbersLength());
    CyclePlanner planner(run, s.streams, positions.data(), numbers.data());
    std::vector<std::vector<uint16_t>> out;
    for (uint64_t c = 0; c < run.cycles(); ++c) {
        CycleStart start;
        std::vector<uint16_t> seq(run.numbersLength());
        planner.next(start, seq.data());
        seq.resize(run.pulses[start.j]);
        out.push_back(seq);
        if (starts)
            starts->push_back(start);
    }
    return out;
}

TEST(StatCutoffBrelling, EtalonAssignmentPerTaskKind) {
    using Seq = std::vector<uint16_t>;
    {  // recognition, u = 10, 3 etalons: B = 3
        Sim s(2, 1, {4, 6, 9}, {2}, {0}, 10);
        const auto seqs = plannedSequences(s);
        const uint16_t expected[] = {4, 4, 4, 6, 6, 6, 9, 9, 9, 4};
        for (int l = 0; l < 10; ++l)
            EXPECT_EQ(seqs[l], Seq(2, expected[l])) << "repeat " << l;
    }
    {  // recognition with u < n / 2: B = 0, every repeat moves on, repeat 0 already the second
        Sim s(2, 1, {1, 2, 3, 4, 5}, {1}, {0}, 2);
        const auto seqs = plannedSequences(s);
        EXPECT_EQ(seqs[0], Seq{2});
        EXPECT_EQ(seqs[1], Seq{3});
    }
    {  // joint detection, 2 etalons, Q = 2, u = 8: B = 4, an odometer every two repeats
        Sim s(4, 1, {3, 8}, {2}, {0}, 8);
        const auto seqs = plannedSequences(s);
        const Seq expected[] = {{3, 3}, {3, 3}, {8, 3}, {8, 3}, {3, 8}, {3, 8}, {8, 8}, {8, 8}};
        for (int l = 0; l < 8; ++l)
            EXPECT_EQ(seqs[l], expected[l]) << "repeat " << l;
    }
    {  // tuple recognition, T = 3, u = 9: B = 3, tuples 1, 2, 3 three repeats each
        Sim s(40, 40, {1, 2, 3}, {3}, {0, 10}, 9, 200, 2);
        std::vector<CycleStart> starts;
        plannedSequences(s, &starts);
        for (int c = 0; c < 18; ++c) {
            EXPECT_EQ(starts[c].tuple, (c % 9) / 3 + 1) << "cycle " << c;
            const uint16_t sizes[] = {2, 3, 1};
            EXPECT_EQ(starts[c].subsetSize, sizes[(c % 9) / 3]);
        }
    }
    {  // detection: every pulse the first required etalon; the subset is not embedded
        Sim s(1, 8, {5}, {3}, {0}, 3);
        std::vector<CycleStart> starts;
        const auto seqs = plannedSequences(s, &starts);
        for (int l = 0; l < 3; ++l) {
            EXPECT_EQ(seqs[l], Seq(3, 5));
            EXPECT_EQ(starts[l].subsetSize, 0);
        }
    }
}

TEST(StatCutoffBrelling, TupleRecognitionCountsWrongTuples) {
    // Every repeat either recognises its tuple or counts once.
    Sim s(40, 40, {1, 2, 3, 4, 5, 6}, {3}, {0}, 9);
    platform::RecordingWindow window;
    ASSERT_EQ(s.run(window), 1);
    EXPECT_GE(s.record->lpRecognitionErrors[0][0], 0);
    EXPECT_LE(s.record->lpRecognitionErrors[0][0], 9);
    // The selected subset size comes back, lpSubset keeps the last tuple loaded (tuple 3).
    EXPECT_EQ(s.header->wSubsetSize, 3);
    EXPECT_EQ(s.header->lpSubset[0], 6);
}

TEST(StatCutoffBrelling, IndependentNoiseIsDeterministicAndLeavesTheNoiseStream) {
    Sim a(1, 8, {1}, {2, 3}, {0, 30}, 4), b(1, 8, {1}, {2, 3}, {0, 30}, 4),
        c(1, 8, {1}, {2, 3}, {0, 30}, 4);
    platform::RecordingWindow window;
    SimulationContext one, three;
    one.threads = 1;
    three.threads = 3;
    one.independentNoiseSeed = three.independentNoiseSeed = 42;
    ASSERT_EQ(a.run(window, one), 1);
    ASSERT_EQ(b.run(window, three), 1);
    ASSERT_EQ(c.run(window), 1);
    EXPECT_EQ(a.tables(), b.tables());
    EXPECT_EQ(a.streams, b.streams);
    expectSameSeries(*a.header, *b.header);
    EXPECT_EQ(a.streams.noise, series::RandomStreams{}.noise);
    EXPECT_NE(c.streams.noise, series::RandomStreams{}.noise);
    EXPECT_EQ(a.streams.position, c.streams.position);  // generation is the same
    EXPECT_NE(a.tables(), c.tables());
}

}  // namespace
}  // namespace simulation
