#pragma once
// The statistical simulation: for every cell (pulse count, noise level) of the record's grid,
// `repeats` cycles of generate, add noise, process, measure; per-cell error sums in the tables.
//
// The cycles are independent apart from the random streams, so the driver first works out the
// stream states (and the etalon sequence) each cycle starts from, then runs the cycles on a pool
// of threads, each with its own series and chains records. Tables, the series record left
// behind and the final stream states are the same as those of a run in order, whatever the
// thread count.

#include <cstdint>
#include <vector>

#include "platform/window.h"
#include "rest_error_header.h"
#include "run_request.h"
#include "series/records.h"
#include "shard_plan.h"

namespace simulation {

// Runs the simulation over the grid of `record` (prepared by getRestErrHeader and
// initRestErrHeader). Returns 1 with ifComplete = 1 when every cell has been written; 0 on any
// failure, refusal or cancel (ifComplete 0, a message says why). A grid that cannot run
// (pulse counts outside the feasible range, zero repeats, an empty required list, a tuple series
// without its subset or tuples, ...) is refused before anything changes, with one message
// listing every problem. The record keeps the start and end times of the run.
int statCutoffBrelling(platform::Window& window, RestErrorHeader* record, uint16_t etalonCount,
                       const series::Alphabet& alphabet, uint16_t listCount,
                       const uint16_t* requiredList, uint16_t seriesKind, uint16_t taskKind,
                       uint16_t createSavedLevel, uint16_t processSavedLevel,
                       series::SeriesHeader& seriesRecord, const SimulationContext& context);

// The measures of one cell's cycles, summed: what the cell's table entries are made of, and
// what the batch tool's further table and standard errors are made of. Every sum is exact
// (integers), so cells summed in parts and folded equal cells summed at once.
struct CellSums {
    using Wide = unsigned __int128;
    int64_t restoring = 0;     // restoring squared errors
    int64_t detection = 0;     // (Q + 256 H) / (2 Q) of every cycle
    int64_t mismatches = 0;    // wrongly recognised tuples
    uint32_t cycles = 0;       // cycles summed
    int64_t wrongEtalons = 0;  // true pulses whose found counterpart carries another etalon
    // Squares of the per-cycle measures, for their spread: a restoring error below 2^31 and a
    // detection term below 2^40 square to below 2^62 and 2^80, and 65535 cycles of them stay
    // far below 2^128; a cycle's wrong etalons (at most Q) square below 2^32.
    Wide restoringSquares = 0;
    Wide detectionSquares = 0;
    int64_t wrongEtalonSquares = 0;

    void add(const CellSums& other) {
        restoring += other.restoring;
        detection += other.detection;
        mismatches += other.mismatches;
        cycles += other.cycles;
        wrongEtalons += other.wrongEtalons;
        restoringSquares += other.restoringSquares;
        detectionSquares += other.detectionSquares;
        wrongEtalonSquares += other.wrongEtalonSquares;
    }
    bool operator==(const CellSums&) const = default;
};

// Part `index` of `count` of the grid's cycles (see shardRange).
struct ShardPart {
    uint32_t index = 0;
    uint32_t count = 1;
};

struct ShardResult {
    CycleRange cycles;             // the cycles run
    uint64_t gridCycles = 0;       // every cycle of the grid
    uint64_t firstCell = 0;        // index (j * L + k, loop order) of the cell of sums[0]
    std::vector<CellSums> sums;    // every cell the range touches, in order
    double planningSeconds = 0.0;  // moving the plan on to the range's first cycle
};

// Runs the cycles of one shard exactly as a whole run would run them (same etalons, stream
// states, noise), and sums their measures per cell. The checks, the refusals and the failures
// are those of statCutoffBrelling (a shard index not below the count is refused too); the
// record receives the kinds and the run's times but no table entries, and ifComplete stays 0.
// The series record and the streams are left as after the shard's last cycle. 1 when every
// cycle of the shard ran.
int simulateShard(const RunRequest& request, ShardPart shard, ShardResult& result);

// Writes every cell of the tables from the sums of all P * L cells (loop order, each holding all
// its repeats): the mean restoring error rounded half up, the detection sum / 128, the
// mismatches, and zero in the spare tables.
void writeCellTables(RestErrorHeader& record, const std::vector<CellSums>& cells);

// Squared distance between the clean series and the series rebuilt from the found pulses.
int32_t restoringSquaredError(platform::Window& window, const series::SeriesHeader& header);

// The true pulses m < Q whose found counterpart (the found pulse of the same index, as the
// detection measure pairs them: m below the F pulses of the best chain) carries another etalon.
// A true pulse without a counterpart counts as neither right nor wrong.
uint16_t wrongEtalonCount(const series::SeriesHeader& header, uint16_t Q, uint16_t F);

}  // namespace simulation
