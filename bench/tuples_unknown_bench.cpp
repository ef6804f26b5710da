// Tuple detection with an unknown pulse count: the layered procedure of the records (one layer
// per pulse index, every pulse count's chain offered) against the series length and Tmin, and
// the phase-state procedure for recordings of any length, whose time per sample stays flat.
//
// Series as `ardentix-cli process --task tuple-detection --series unfixed-tuples --subset` of
// ten etalons makes them: 20 etalons of 20 samples, amplitude 128, Tmax 181, noise 1.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/chains.h"
#include "engine/long_series.h"
#include "engine/procedures.h"
#include "platform/window.h"
#include "series/alphabet.h"
#include "series/generation.h"
#include "series/series_header.h"

namespace tuples_unknown_bench {

constexpr uint16_t kM = 20, kL = 20, kTmax = 181;
constexpr int16_t kA = 128;
const std::vector<int32_t> kSubset = {3, 7, 12, 5, 14, 9, 19, 2, 16, 11};

struct TupleSeries {
    platform::RecordingWindow window;
    series::Alphabet alphabet;
    series::SeriesHeaderPtr header;
    engine::ChainsHeaderPtr chains;

    TupleSeries(uint32_t N, uint16_t Tmin) {
        int16_t stream = series::RandomStreams{}.randomEtalons;
        series::makeEtalonsAlphabet(window, kA, kM, kL, alphabet, stream);
        series::RandomStreams streams;
        header = series::getCutOffSeriesHeader(window, kM, kL, Tmin, kTmax, N, nullptr);
        const uint16_t K = static_cast<uint16_t>((header->wMinPulses + header->wMaxPulses) / 2);
        std::vector<uint16_t> sequence(header->wMaxPulses);
        for (size_t k = 0; k < sequence.size(); ++k)
            sequence[k] = static_cast<uint16_t>(kSubset[k % kSubset.size()]);
        header = series::getCutOffSeries(window, kM, alphabet, kL, Tmin, kTmax, N, K,
                                         sequence.data(), kA, 100, std::move(header), streams);
        series::addNoise(window, 1, kA, *header, streams.noise);
        chains = engine::getChainsHeader(window, 10, header->wMaxPulses, nullptr);
    }
};

// Arguments: N and Tmin. The cell N 32767, Tmin 1 runs once (its work is about N² / 2 cells).
void BM_DetectTuplesUnknownNumber(benchmark::State& state) {
    const auto N = static_cast<uint32_t>(state.range(0));
    const auto Tmin = static_cast<uint16_t>(state.range(1));
    TupleSeries s(N, Tmin);
    for (auto _ : state) {
        engine::detectTuplesUnknownNumber(s.window, s.alphabet,
                                          static_cast<int32_t>(kSubset.size()), kSubset.data(), 1,
                                          Tmin, kTmax, 100, *s.chains, *s.header, nullptr);
        benchmark::DoNotOptimize(s.chains->wPretenders);
    }
    const auto cells = static_cast<double>(engine::tupleLayerCells(*s.header, Tmin, kTmax));
    state.counters["cells"] = cells;
    state.counters["ns_per_cell"] = benchmark::Counter(
        cells * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["maxPulses"] = s.header->wMaxPulses;
    state.counters["found"] = s.header->wDetectedQuantity;
    state.counters["ns_per_sample"] = benchmark::Counter(
        static_cast<double>(N) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DetectTuplesUnknownNumber)
    ->Args({4000, 20})
    ->Args({8000, 20})
    ->Args({32767, 20})
    ->Args({4000, 1})
    ->Args({8000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetectTuplesUnknownNumber)
    ->Args({32767, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The phase-state procedure on a recording of N samples (argument), Tmin 20: the best chain over
// every pulse count in time linear in N.
void BM_DetectTuplesLinear(benchmark::State& state) {
    const auto N = static_cast<uint32_t>(state.range(0));
    constexpr uint16_t Tmin = 20;
    platform::RecordingWindow window;
    series::Alphabet alphabet;
    int16_t stream = series::RandomStreams{}.randomEtalons;
    series::makeEtalonsAlphabet(window, kA, kM, kL, alphabet, stream);
    // Pulses of the subset in turn, 100 samples apart, in noise of amplitude 1.
    std::vector<int16_t> x(N, 0);
    uint32_t state32 = 12345;
    for (auto& v : x) {
        state32 = state32 * 1664525u + 1013904223u;
        v = static_cast<int16_t>(static_cast<int32_t>(state32 >> 30) - 1);
    }
    for (uint64_t m = 0, k = 0; m + kL <= N; m += 100, ++k) {
        const series::PulseHeader& e = alphabet[static_cast<size_t>(kSubset[k % 10] - 1)];
        for (uint16_t i = 0; i < kL; ++i)
            x[m + i] = static_cast<int16_t>(x[m + i] + e.lpData[i]);
    }
    engine::ProcessingInput in;
    in.alphabet = &alphabet;
    in.subsetCount = static_cast<int32_t>(kSubset.size());
    in.subset = kSubset.data();
    in.Tmin = Tmin, in.Tmax = kTmax, in.level = 100;
    const engine::LongSeries series{x.data(), N, kL};
    size_t found = 0;
    for (auto _ : state) {
        const engine::LongOutcome out = engine::runLongProcedure(
            series::kTupleDetection, series::kUnfixedTuples, in, series, engine::LongControl{});
        found = out.found.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
    state.counters["ns_per_sample"] = benchmark::Counter(
        static_cast<double>(N) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DetectTuplesLinear)
    ->Arg(10000)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond);

}  // namespace tuples_unknown_bench
