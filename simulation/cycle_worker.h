#pragma once
// The cycles of a run on a pool of threads: each worker owns a series record, a chains record
// and etalon-number buffers, takes the next cycle of the chunk being run, generates its series
// from the planned start, adds noise, processes it and keeps its measures in the cycle's slot.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/chains.h"
#include "engine/dispatch.h"
#include "run_plan.h"
#include "run_request.h"

namespace simulation {

// The measures of one cycle.
struct CycleResult {
    int32_t restoring = 0;      // restoringSquaredError
    int64_t detection = 0;      // (Q + 256 H) / (2 Q)
    uint8_t mismatch = 0;       // task kind 40: recognised tuple differs
    uint16_t wrongEtalons = 0;  // task kinds 2 and 4: pulses found with another etalon
};

// What one worker thread owns.
struct WorkerSlot {
    series::SeriesHeaderPtr header;
    engine::ChainsHeaderPtr chains;
    std::unique_ptr<uint16_t[]> numbers;
    int32_t debugFlag = 0;
    int32_t* debugRepeat = nullptr;
    int32_t loadedSubset = -1;  // the subset content in header->lpSubset: 0 the run's, e tuple e
};

// The run shared by the workers.
struct SharedRun {
    platform::Window* window = nullptr;
    const RunParameters* run = nullptr;
    const SimulationContext* context = nullptr;
    engine::ProcessingInput input;
    bool listFromNumbers = false;
    // The chunk being run.
    const CycleStart* starts = nullptr;
    const uint16_t* numbers = nullptr;  // run->numbersLength() entries per cycle
    CycleResult* results = nullptr;
    series::RandomStreams afterChunk;
    uint64_t chunkBegin = 0, chunkEnd = 0;
    std::atomic<uint64_t> nextCycle{0};
    // The whole run.
    uint64_t total = 0;      // cycles of the grid
    uint64_t rangeEnd = 0;   // one past the shard's last cycle
    uint64_t rangeSize = 0;  // cycles of the shard
    std::atomic<uint64_t> done{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> cancelled{false};
    std::atomic<int> lastCycleWorker{-1};
    std::mutex failureMutex;
    std::string failure;
    std::mutex progressMutex;
    std::chrono::steady_clock::time_point lastProgress;

    void fail(std::string text) {
        std::lock_guard lock(failureMutex);
        if (failure.empty())
            failure = std::move(text);
        stop = true;
    }
};

// Runs cycles of the current chunk until it is done, the run stops or the caller cancels.
void workerLoop(SharedRun& shared, WorkerSlot& slot, int worker);

// Gives every worker a chains record for the run's pulses, tagged with the request's kinds and
// saved levels. False (message) when one cannot be made.
bool createWorkerChains(const RunRequest& request, const RunParameters& run,
                        std::vector<WorkerSlot>& slots);

// Gives every worker a series record laid out like the request's, with its stored subsets, and
// the diagnostic flag it passes on (the caller's when it runs alone). False when one cannot be
// made.
bool createWorkerSeries(const RunRequest& request, const RunParameters& run,
                        std::vector<WorkerSlot>& slots);

// Copies what the last cycle left in the worker's series record into the caller's: the series,
// its truth, the findings and the kinds; entries the last cycle did not write stay as they were.
void copyLastCycle(const series::SeriesHeader& from, series::SeriesHeader& to);

}  // namespace simulation
