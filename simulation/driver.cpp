#include "driver.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "cycle_worker.h"
#include "platform/allocation.h"
#include "run_plan.h"

namespace simulation {

namespace {

constexpr const char* kDriverTitle = "statCutoffBrelling";
constexpr const char* kBuffersTitle = " About statCutoffBrelling ";
constexpr const char* kPlanText = "Нет памяти для cyclePlan!";
constexpr uint64_t kChunkCycles = 2048;  // cycles planned and run between two joins

template <class T>
bool allocate(platform::Window& window, std::unique_ptr<T[]>& block, size_t n, const char* text,
              const char* title) {
    try {
        block = platform::allocateArray<T>(n);
        return true;
    } catch (const std::bad_alloc&) {
        window.messageBox(text, title);
        return false;
    }
}

// Refuses, with one message listing every problem, a run that cannot start. True when refused.
bool refuseRun(const RunRequest& request, ShardPart shard) {
    platform::Window& window = request.window;
    if (!request.record) {
        window.messageBox("Absence of RestoreErrorHeader!", kDriverTitle);
        return true;
    }
    std::vector<std::string> problems = findRunProblems(request);
    if (!request.context.streams)
        problems.push_back("no random streams were given");
    if (shard.count == 0 || shard.index >= shard.count)
        problems.push_back("shard " + std::to_string(shard.index) + " of " +
                           std::to_string(shard.count) + " does not exist");
    if (problems.empty())
        return false;
    std::string text = "Simulation refused:\n";
    for (const std::string& line : problems)
        text += "- " + line + "\n";
    window.messageBox(text, kDriverTitle, platform::MessageIcon::Warning);
    return true;
}

// Worker threads for `cycles` cycles. A diagnostic run of the tuple procedures shows listings
// and resets the flag: it runs in order.
unsigned workerCount(const SimulationContext& context, uint64_t cycles) {
    const bool debugging = context.debugRepeat && *context.debugRepeat != 0;
    unsigned threads = context.threads ? context.threads : std::thread::hardware_concurrency();
    if (threads == 0 || debugging)
        threads = 1;
    return static_cast<unsigned>(std::clamp<uint64_t>(cycles, 1, threads));
}

// The etalon-number buffers: list positions and etalon numbers, both starting at 1.
bool allocateNumbers(platform::Window& window, const RunParameters& run,
                     std::unique_ptr<uint16_t[]>& etalonNumbers, std::vector<WorkerSlot>& slots) {
    constexpr const char* kBuffersText = "Ошибка lpEtalonNumbersList!";
    if (!allocate(window, etalonNumbers, size_t{run.maxPulses} + run.numbersLength(), kBuffersText,
                  kBuffersTitle))
        return false;
    for (WorkerSlot& slot : slots) {
        if (!allocate(window, slot.numbers, run.numbersLength(), kBuffersText, kBuffersTitle))
            return false;
        std::fill(slot.numbers.get(), slot.numbers.get() + run.numbersLength(), uint16_t{1});
    }
    return true;
}

// The subset copy and, for tuple recognition, the tuples as 32-bit lists: the subset, then the
// tuple lengths, then one list of the longest tuple's length per tuple.
struct TupleBlock {
    std::unique_ptr<int32_t*[]> lists;
    std::unique_ptr<int32_t[]> block;
    int32_t subsetCount = 0;
    int32_t tupleCount = 0;
};

bool prepareTupleBlock(const RunRequest& request, const RunParameters& run, TupleBlock& tuples) {
    platform::Window& window = request.window;
    const int32_t S = request.seriesRecord.wSubsetSize;
    const int32_t T =
        request.taskKind == series::kTupleRecognition ? static_cast<int32_t>(run.tuples.size()) : 0;
    tuples.subsetCount = S;
    tuples.tupleCount = T;
    if (!series::isTupleKind(request.seriesKind))
        return true;
    int32_t longest = 0;
    for (const auto& tuple : run.tuples)
        longest = std::max<int32_t>(longest, int32_t(tuple.size()));
    if (request.taskKind == series::kTupleRecognition &&
        !allocate(window, tuples.lists, size_t(T), "Ошибка selectedSubsetList!",
                  " About selectedSubset "))
        return false;
    if (!allocate(window, tuples.block, size_t(S) + size_t(T) * (size_t(longest) + 1),
                  "Ошибка selectedSubset!", " About selectedSubset "))
        return false;
    std::copy(run.subset.begin(), run.subset.end(), tuples.block.get());
    int32_t* lengths = tuples.block.get() + S;
    int32_t* lists = lengths + T;
    for (int32_t t = 0; t < T; ++t) {
        lengths[t] = static_cast<int32_t>(run.tuples[t].size());
        tuples.lists[t] = lists + size_t(longest) * t;
        std::copy(run.tuples[t].begin(), run.tuples[t].end(), tuples.lists[t]);
    }
    return true;
}

// The plan and the measures of one chunk of cycles.
struct ChunkBuffers {
    uint64_t cycles = 0;
    std::unique_ptr<CycleStart[]> starts;
    std::unique_ptr<uint16_t[]> numbers;
    std::unique_ptr<CycleResult[]> results;
};

bool allocateChunk(platform::Window& window, const RunParameters& run, CycleRange range,
                   ChunkBuffers& chunk) {
    chunk.cycles = std::clamp<uint64_t>(range.size(), 1, kChunkCycles);
    return allocate(window, chunk.starts, chunk.cycles, kPlanText, kBuffersTitle) &&
           allocate(window, chunk.numbers, chunk.cycles * run.numbersLength(), kPlanText,
                    kBuffersTitle) &&
           allocate(window, chunk.results, chunk.cycles, kPlanText, kBuffersTitle);
}

// Where the range lies in the grid.
void describeRange(const RunParameters& run, CycleRange range, ShardResult& result) {
    result.cycles = range;
    result.gridCycles = run.cycles();
    result.firstCell = range.begin / run.repeats;
}

// The cells the range touches, each with zero sums. False (message) without the memory.
bool allocateSums(platform::Window& window, const RunParameters& run, ShardResult& result) {
    const CycleRange range = result.cycles;
    const uint64_t cellsTouched =
        range.size() == 0 ? 0 : (range.end - 1) / run.repeats - result.firstCell + 1;
    try {
        result.sums.assign(cellsTouched, CellSums{});
    } catch (const std::bad_alloc&) {
        window.messageBox(kPlanText, kBuffersTitle);
        return false;
    }
    return true;
}

// What every worker reads: the run, the chunk buffers and the procedures' common input.
void shareRun(const RunRequest& request, const RunParameters& run, CycleRange range,
              const ChunkBuffers& chunk, const TupleBlock& tuples, SharedRun& shared) {
    shared.window = &request.window;
    shared.run = &run;
    shared.context = &request.context;
    shared.total = run.cycles();
    shared.rangeEnd = range.end;
    shared.rangeSize = range.size();
    shared.starts = chunk.starts.get();
    shared.numbers = chunk.numbers.get();
    shared.results = chunk.results.get();
    shared.lastProgress = std::chrono::steady_clock::now();
    engine::ProcessingInput& input = shared.input;
    input.alphabet = &request.alphabet;
    input.listCount = request.listCount;
    input.list = request.requiredList;
    input.subsetCount = tuples.subsetCount;
    input.subset = tuples.block ? tuples.block.get() : nullptr;
    input.tupleCount = tuples.tupleCount;
    input.tupleLengths = tuples.block ? tuples.block.get() + tuples.subsetCount : nullptr;
    input.tupleLists = tuples.lists.get();
    input.proceeding = request.context.subsetProceeding;
    input.Tmin = run.Tmin;
    input.Tmax = run.Tmax;
    input.level = request.processSavedLevel;
    const uint16_t taskKind = request.taskKind;
    const bool unknown =
        request.seriesKind == series::kUnfixedWhole || request.seriesKind == series::kUnfixedCutOff;
    shared.listFromNumbers =
        taskKind == series::kRecognition ||
        ((taskKind == series::kDetection || taskKind == series::kJointDetection ||
          taskKind == series::kSeriesProcessing) &&
         unknown);
}

// Plans and runs the range chunk by chunk, folding each chunk's measures into the cells' sums
// in cycle order; stops early when the run stops.
void runChunks(SharedRun& shared, std::vector<WorkerSlot>& slots, CyclePlanner& planner,
               const ChunkBuffers& chunk, ShardResult& result) {
    const RunParameters& run = *shared.run;
    const CycleRange range = result.cycles;
    const uint64_t cellCycles = run.repeats;
    for (uint64_t begin = range.begin; begin < range.end && !shared.stop; begin += chunk.cycles) {
        const uint64_t end = std::min(range.end, begin + chunk.cycles);
        for (uint64_t c = begin; c < end; ++c)
            planner.next(chunk.starts[c - begin],
                         chunk.numbers.get() + (c - begin) * run.numbersLength());
        shared.afterChunk = planner.streams();
        shared.chunkBegin = begin;
        shared.chunkEnd = end;
        shared.nextCycle = begin;
        {
            std::vector<std::jthread> pool;
            for (unsigned w = 1; w < slots.size() && w < end - begin; ++w)
                pool.emplace_back([&shared, &slots, w] { workerLoop(shared, slots[w], int(w)); });
            workerLoop(shared, slots[0], 0);
        }
        if (shared.stop)
            break;
        for (uint64_t c = begin; c < end; ++c) {
            const CycleResult& r = chunk.results[c - begin];
            CellSums& cell = result.sums[c / cellCycles - result.firstCell];
            cell.restoring += r.restoring;
            cell.detection += r.detection;
            cell.mismatches += r.mismatch;
            cell.wrongEtalons += r.wrongEtalons;
            ++cell.cycles;
            cell.restoringSquares += CellSums::Wide(uint64_t(r.restoring)) * uint64_t(r.restoring);
            cell.detectionSquares += CellSums::Wide(uint64_t(r.detection)) * uint64_t(r.detection);
            cell.wrongEtalonSquares += int64_t{r.wrongEtalons} * r.wrongEtalons;
        }
    }
}

// Says why a run stopped early, if it did. True when the run went through.
bool reportStop(platform::Window& window, const SharedRun& shared) {
    if (shared.cancelled && shared.failure.empty()) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "Simulation cancelled after %llu of %llu cycles; the tables are incomplete.",
                      static_cast<unsigned long long>(shared.done.load()),
                      static_cast<unsigned long long>(shared.rangeSize));
        window.messageBox(text, kDriverTitle);
        return false;
    }
    if (!shared.failure.empty()) {
        window.messageBox(shared.failure, kDriverTitle, platform::MessageIcon::Warning);
        return false;
    }
    return true;
}

// Leaves the state a run in order leaves: the last series and findings, the advanced streams.
void leaveLastCycle(const RunRequest& request, const std::vector<WorkerSlot>& slots,
                    const SharedRun& shared, const CyclePlanner& planner) {
    series::SeriesHeader& seriesRecord = request.seriesRecord;
    const int last = shared.lastCycleWorker.load();
    if (last >= 0) {
        const series::SeriesHeader& from = *slots[size_t(last)].header;
        copyLastCycle(from, seriesRecord);
        if (request.taskKind == series::kTupleRecognition)
            std::copy(from.lpSubset,
                      from.lpSubset + std::min(from.wSubsetSize, from.wPulsesCapacity),
                      seriesRecord.lpSubset);
    }
    *request.context.streams = planner.streams();
    if (request.context.progress)
        request.context.progress(shared.rangeSize, shared.rangeSize);
}

}  // namespace

int simulateShard(const RunRequest& request, ShardPart shard, ShardResult& result) {
    result = ShardResult{};
    if (refuseRun(request, shard))
        return 0;
    platform::Window& window = request.window;
    RestErrorHeader& record = *request.record;
    record.ifComplete = 0;

    const RunParameters run = gatherRun(request);
    const CycleRange range = shardRange(run, shard.index, shard.count);
    describeRange(run, range, result);
    std::vector<WorkerSlot> slots(workerCount(request.context, range.size()));
    if (!createWorkerChains(request, run, slots))
        return 0;
    addInitRestErrHeader(window, request.seriesKind, request.taskKind, request.createSavedLevel,
                         static_cast<int16_t>(request.processSavedLevel), &record);
    std::unique_ptr<uint16_t[]> etalonNumbers;
    TupleBlock tuples;
    ChunkBuffers chunk;
    if (!allocateNumbers(window, run, etalonNumbers, slots) ||
        !prepareTupleBlock(request, run, tuples) || !createWorkerSeries(request, run, slots) ||
        !allocateChunk(window, run, range, chunk) || !allocateSums(window, run, result))
        return 0;

    SharedRun shared;
    shareRun(request, run, range, chunk, tuples, shared);
    record.simulationStartTime = std::time(nullptr);
    record.simulationEndTime = record.simulationStartTime;

    CyclePlanner planner(run, *request.context.streams, etalonNumbers.get(),
                         etalonNumbers.get() + run.maxPulses);
    const auto planningStart = std::chrono::steady_clock::now();
    planner.skip(range.begin);
    result.planningSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - planningStart).count();
    runChunks(shared, slots, planner, chunk, result);
    if (!reportStop(window, shared))
        return 0;
    leaveLastCycle(request, slots, shared, planner);

    record.simulationEndTime = std::time(nullptr);
    request.seriesRecord.wSubsetSize = run.subsetSize;
    return 1;
}

int statCutoffBrelling(platform::Window& window, RestErrorHeader* record, uint16_t etalonCount,
                       const series::Alphabet& alphabet, uint16_t listCount,
                       const uint16_t* requiredList, uint16_t seriesKind, uint16_t taskKind,
                       uint16_t createSavedLevel, uint16_t processSavedLevel,
                       series::SeriesHeader& seriesRecord, const SimulationContext& context) {
    const RunRequest request{.window = window,
                             .record = record,
                             .etalonCount = etalonCount,
                             .alphabet = alphabet,
                             .listCount = listCount,
                             .requiredList = requiredList,
                             .seriesKind = seriesKind,
                             .taskKind = taskKind,
                             .createSavedLevel = createSavedLevel,
                             .processSavedLevel = processSavedLevel,
                             .seriesRecord = seriesRecord,
                             .context = context};
    ShardResult result;
    if (!simulateShard(request, {}, result))
        return 0;
    writeCellTables(*record, result.sums);
    record->ifComplete = 1;
    return 1;
}

}  // namespace simulation
