#include "cycle_worker.h"

#include <algorithm>
#include <cstdio>

#include "driver.h"
#include "independent_noise.h"
#include "series/generation.h"
#include "series/series_header.h"

namespace simulation {

namespace {

void reportProgress(SharedRun& shared, uint64_t done) {
    const SimulationContext& ctx = *shared.context;
    if (!ctx.progress)
        return;
    std::unique_lock lock(shared.progressMutex, std::try_to_lock);
    if (!lock.owns_lock())
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - shared.lastProgress < ctx.progressInterval)
        return;
    shared.lastProgress = now;
    ctx.progress(done, shared.rangeSize);
}

// Puts the subset the cycle generates with into the worker's series record.
void applySubset(WorkerSlot& slot, const RunParameters& run, const CycleStart& start) {
    series::SeriesHeader& h = *slot.header;
    const int32_t source = start.tuple;
    if (slot.loadedSubset != source) {
        const std::vector<int16_t>& content = source == 0 ? run.subset : run.tuples[source - 1];
        std::fill(h.lpSubset, h.lpSubset + h.wPulsesCapacity, int16_t{0});
        std::copy(content.begin(), content.end(), h.lpSubset);
        slot.loadedSubset = source;
    }
    h.wSubsetSize = start.subsetSize;
}

// Generates the cycle's noisy series from its planned start into the worker's series record.
// False (the run stops with a message) when generation fails or draws other than planned.
bool generateCycleSeries(SharedRun& shared, WorkerSlot& slot, uint64_t cycle) {
    const RunParameters& run = *shared.run;
    const SimulationContext& ctx = *shared.context;
    platform::Window& window = *shared.window;
    const uint64_t index = cycle - shared.chunkBegin;
    const CycleStart& start = shared.starts[index];
    const uint16_t Q = static_cast<uint16_t>(run.pulses[start.j]);
    const int16_t D = run.levels[start.k];

    const uint16_t* planned = shared.numbers + index * run.numbersLength();
    std::copy(planned, planned + run.numbersRead(Q), slot.numbers.get());
    applySubset(slot, run, start);

    series::RandomStreams streams = start.streams;
    slot.header =
        series::getCutOffSeries(window, run.etalonCount, *run.alphabet, run.etalonLength, run.Tmin,
                                run.Tmax, run.seriesLength, Q, slot.numbers.get(), ctx.amplitude,
                                run.createLevel, std::move(slot.header), streams);
    if (!slot.header) {
        slot.loadedSubset = -1;
        char text[160];
        std::snprintf(text, sizeof text,
                      "Simulation stopped: no series could be generated for %u pulses at noise "
                      "level %d (cycle %llu of %llu).",
                      unsigned{Q}, int{D}, static_cast<unsigned long long>(cycle + 1),
                      static_cast<unsigned long long>(shared.total));
        shared.fail(text);
        return false;
    }
    series::SeriesHeader& h = *slot.header;
    if (run.independentNoise)
        addIndependentNoise(h, D, *ctx.independentNoiseSeed, cycle);
    else
        series::addNoise(window, D, ctx.amplitude, h, streams.noise);

    // The plan must have foreseen every draw; otherwise later cycles would start wrongly.
    const series::RandomStreams& expected = index + 1 < shared.chunkEnd - shared.chunkBegin
                                                ? shared.starts[index + 1].streams
                                                : shared.afterChunk;
    if (!(streams == expected)) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "Simulation stopped: the series of cycle %llu of %llu (%u pulses, noise "
                      "level %d) was not generated as planned.",
                      static_cast<unsigned long long>(cycle + 1),
                      static_cast<unsigned long long>(shared.total), unsigned{Q}, int{D});
        shared.fail(text);
        return false;
    }
    return true;
}

// Processes the cycle's series and keeps its measures in the cycle's slot.
void processCycle(SharedRun& shared, WorkerSlot& slot, uint64_t cycle) {
    const RunParameters& run = *shared.run;
    platform::Window& window = *shared.window;
    const uint64_t index = cycle - shared.chunkBegin;
    const CycleStart& start = shared.starts[index];
    const uint16_t Q = static_cast<uint16_t>(run.pulses[start.j]);
    series::SeriesHeader& h = *slot.header;

    engine::ProcessingInput input = shared.input;
    if (shared.listFromNumbers)
        input.list = slot.numbers.get();
    input.debugRepeat = slot.debugRepeat;
    const engine::ProcessingOutcome outcome =
        engine::runProcedure(window, run.taskKind, run.seriesKind, input, *slot.chains, h);

    CycleResult& result = shared.results[index];
    result.restoring = restoringSquaredError(window, h);
    const uint16_t F = slot.chains->wSeekingPulsesQuantity;
    int64_t H = 0;
    for (uint16_t m = 0; m < Q && m < F && m < h.wPulsesCapacity; ++m) {
        const int64_t d = int64_t{h.lpPulseStart[m]} - h.lpDetectedStart[m];
        H += d * d;
    }
    result.detection = (Q + 256 * H) / (2 * int64_t{Q});
    result.wrongEtalons = 0;
    if (run.taskKind == series::kRecognition || run.taskKind == series::kJointDetection)
        result.wrongEtalons = wrongEtalonCount(h, Q, F);
    result.mismatch = 0;
    if (run.taskKind == series::kTupleRecognition) {
        const int32_t A = outcome.hasResult ? outcome.result : h.wRecognizedSubset;
        result.mismatch = A != start.tuple ? 1 : 0;
    }
}

}  // namespace

void workerLoop(SharedRun& shared, WorkerSlot& slot, int worker) {
    const SimulationContext& ctx = *shared.context;
    while (!shared.stop) {
        if (ctx.cancel && ctx.cancel->load(std::memory_order_relaxed)) {
            shared.cancelled = true;
            shared.stop = true;
            break;
        }
        const uint64_t cycle = shared.nextCycle.fetch_add(1);
        if (cycle >= shared.chunkEnd)
            break;
        if (generateCycleSeries(shared, slot, cycle))
            processCycle(shared, slot, cycle);
        if (shared.stop)
            break;
        if (cycle + 1 == shared.rangeEnd)
            shared.lastCycleWorker = worker;
        reportProgress(shared, shared.done.fetch_add(1) + 1);
    }
}

}  // namespace simulation
