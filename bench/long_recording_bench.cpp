// Recordings of any length: joint detection with the 20 default etalons, cut-offs admitted
// (processing level 75), unknown count, on recordings of 10⁴ .. 10⁷ samples, on 1 and 2 threads.
// Counters: ns per sample (flat in N is the goal) and the peak bytes per sample the run holds,
// the recording's own 2 bytes included (goal: at most 64), read from the resident set.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/long_series.h"
#include "platform/window.h"
#include "series/alphabet.h"
#include "series/random.h"
#include "testsupport/test_series.h"

namespace long_recording_bench {

constexpr uint16_t kM = 20, kL = 20, kTmin = 40, kTmax = 181, kLevel = 75;
constexpr int16_t kA = 128;
constexpr double kSigma = 20;

// Resident kilobytes of this process: now (VmRSS) or at its peak (VmHWM).
int64_t residentKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stoll(line.substr(field.size() + 1));
    return 0;
}

// Starts a new peak: writing 5 to clear_refs resets VmHWM to the current resident size.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Pulses of random etalons, starts Tmin..Tmax apart, a quarter of them losing up to 3 samples
// at one end, in Gaussian noise.
std::vector<int16_t> plantedRecording(const series::Alphabet& alphabet, uint32_t N) {
    std::mt19937 rng(N);
    std::vector<double> x(N, 0.0);
    for (uint64_t start = rng() % kTmax; start + kL <= N;
         start += kTmin + rng() % (kTmax - kTmin)) {
        const int16_t* s = alphabet[rng() % kM].lpData.get();
        const uint32_t cut = rng() % 4 == 0 ? rng() % 4 : 0;
        const bool atBegin = rng() % 2 == 0;
        for (uint32_t i = atBegin ? cut : 0; i < kL - (atBegin ? 0 : cut); ++i)
            x[start + i] += s[i];
    }
    std::normal_distribution<double> noise(0.0, kSigma);
    std::vector<int16_t> samples(N);
    for (uint32_t i = 0; i < N; ++i)
        samples[i] =
            static_cast<int16_t>(std::clamp(std::lround(x[i] + noise(rng)), -32768L, 32767L));
    return samples;
}

void BM_LongJointDetection(benchmark::State& state) {
    const auto N = static_cast<uint32_t>(state.range(0));
    const auto threads = static_cast<unsigned>(state.range(1));
    const series::Alphabet alphabet = testsupport::makeAlphabet(kM, kL, kA);
    const std::vector<int16_t> samples = plantedRecording(alphabet, N);
    std::vector<uint16_t> list(kM);
    for (uint16_t e = 0; e < kM; ++e)
        list[e] = static_cast<uint16_t>(e + 1);
    engine::ProcessingInput in;
    in.alphabet = &alphabet;
    in.listCount = kM;
    in.list = list.data();
    in.Tmin = kTmin;
    in.Tmax = kTmax;
    in.level = kLevel;
    const engine::LongSeries recording{samples.data(), N, kL};
    engine::LongControl control;
    control.threads = threads;

    double seconds = 0;
    int64_t runs = 0, peak = 0;
    size_t found = 0;
    for (auto _ : state) {
        const int64_t before = residentKb("VmRSS");
        resetPeak();
        const auto t0 = std::chrono::steady_clock::now();
        const engine::LongOutcome out = engine::runLongProcedure(
            series::kJointDetection, series::kUnfixedCutOff, in, recording, control);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        peak = std::max(peak, (residentKb("VmHWM") - before) * 1024);
        found = out.found.size();
        ++runs;
    }
    state.counters["ns_per_sample"] = seconds * 1e9 / double(runs) / N;
    state.counters["peak_bytes_per_sample"] =
        double(peak + int64_t{2} * N) / N;  // the run's tables and the recording
    state.counters["pulses_found"] = double(found);
}
BENCHMARK(BM_LongJointDetection)
    ->ArgsProduct({{10000, 100000, 1000000, 10000000}, {1, 2}})
    ->ArgNames({"N", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace long_recording_bench
