#include "run_plan.h"

#include "series/generation.h"

namespace simulation {

CyclePlanner::CyclePlanner(const RunParameters& run, const series::RandomStreams& start,
                           uint16_t* positions, uint16_t* numbers)
    : run_(run),
      streams_(start),
      subsetSize_(run.subsetSize),
      subset_(std::max<size_t>(run.capacity, 1), 0),
      positions_(positions),
      numbers_(numbers) {
    std::copy(run.subset.begin(), run.subset.end(), subset_.begin());
    std::fill(positions_, positions_ + run.maxPulses, uint16_t{1});
    std::fill(numbers_, numbers_ + run.numbersLength(), uint16_t{1});
}

void CyclePlanner::loadTuple(int32_t e) {
    const std::vector<int16_t>& tuple = run_.tuples[size_t(e) - 1];
    std::copy(tuple.begin(), tuple.end(), subset_.begin());
    subsetSize_ = static_cast<uint16_t>(tuple.size());
}

void CyclePlanner::startCell() {
    const uint16_t Q = static_cast<uint16_t>(run_.pulses[j_]);
    const int64_t u = run_.repeats;
    switch (run_.taskKind) {
        case series::kDetection:
            B_ = 0;
            subsetSize_ = 0;
            break;
        case series::kRecognition:
            B_ = (run_.requiredCount + 2 * u) / (2 * int64_t{run_.requiredCount});
            subsetSize_ = 0;
            break;
        case series::kTupleDetection:
            B_ = u;
            break;
        case series::kTupleRecognition: {
            const int64_t T = static_cast<int64_t>(run_.tuples.size());
            B_ = (T + 2 * u) / (2 * T);
            e_ = 1;
            loadTuple(1);
            break;
        }
        default:
            B_ = (u * Q) >> Q;  // Q < 31, checked before the run
            break;
    }
    E_ = B_;
    for (uint16_t m = 0; m < Q; ++m) {
        positions_[m] = 1;
        numbers_[m] = run_.list[0];
    }
}

bool CyclePlanner::assign(uint32_t l) {
    const uint16_t Q = static_cast<uint16_t>(run_.pulses[j_]);
    const uint16_t n = run_.requiredCount;
    switch (run_.taskKind) {
        case series::kRecognition:
            if (int64_t{l} >= E_) {
                for (uint16_t m = 0; m < Q; ++m) {
                    if (++positions_[m] > n)
                        positions_[m] = 1;
                    numbers_[m] = run_.list[positions_[m] - 1];
                }
                E_ += B_;
                return true;
            }
            break;
        case series::kJointDetection:
            if (int64_t{l} * Q >= E_) {
                E_ += B_;
                for (uint16_t m = 0; m < Q; ++m) {  // odometer in base n, pulse 0 lowest
                    if (++positions_[m] <= n)
                        break;
                    positions_[m] = 1;
                }
                for (uint16_t m = 0; m < Q; ++m)
                    numbers_[m] = run_.list[positions_[m] - 1];
                return true;
            }
            break;
        case series::kTupleRecognition:
            if (int64_t{l} >= E_) {
                e_ = e_ % static_cast<int32_t>(run_.tuples.size()) + 1;
                loadTuple(e_);
                E_ += B_;
                return true;
            }
            break;
        default:
            break;
    }
    return false;
}

// The generator's own subset embedding, on the planner's copy of the sequence and streams.
void CyclePlanner::embedSubset(uint16_t Q) {
    series::embedSubset(subset_.data(), subsetSize_, run_.capacity, run_.subsetMode,
                        run_.subsetStart, Q, numbers_, streams_);
}

// The generator's etalon-number check: numbers outside 1..M become 1.
void CyclePlanner::checkNumbers(uint16_t Q) {
    for (uint16_t k = 0; k < Q; ++k)
        if (numbers_[k] < 1 || numbers_[k] > run_.etalonCount)
            numbers_[k] = 1;
}

// One position draw for the first placed pulse and three draws per pulse, and twelve noise draws
// per sample.
void CyclePlanner::addCycleSteps(PendingSteps& steps, uint16_t Q, uint64_t cycles) const {
    steps.position += cycles * (uint64_t{Q} + 1);
    steps.cutBegin += cycles * Q;
    steps.cutEnd += cycles * Q;
    if (!run_.independentNoise)
        steps.noise += cycles * 12 * uint64_t{run_.seriesLength};
}

void CyclePlanner::applySteps(const PendingSteps& steps) {
    streams_.position = series::advanceRandom(streams_.position, steps.position);
    streams_.cutBegin = series::advanceRandom(streams_.cutBegin, steps.cutBegin);
    streams_.cutEnd = series::advanceRandom(streams_.cutEnd, steps.cutEnd);
    streams_.noise = series::advanceRandom(streams_.noise, steps.noise);
}

// Whether the embedding of a cycle of Q pulses draws from a stream: single random (1) and
// multiple random (3) when the subset has room to move, shifted complete (5) always.
bool CyclePlanner::embeddingDraws(uint16_t Q) const {
    if (subsetSize_ == 0)
        return false;
    const int32_t first = std::max<int32_t>(run_.subsetStart, 1) - 1;
    const bool room = int32_t{Q} - first - subsetSize_ + 1 > 0;
    switch (run_.subsetMode) {
        case 1:
        case 3:
            return room;
        case 5:
            return true;
        default:
            return false;
    }
}

// Shifted complete embedding rewrites every pulse from the start position on, so of a run of
// such cycles only the last one's writes survive.
bool CyclePlanner::embeddingCoversTail() const {
    return run_.subsetMode == 5;
}

void CyclePlanner::endCycle() {
    ++planned_;
    if (++l_ == run_.repeats) {
        l_ = 0;
        if (++k_ == run_.noiseLevelCount) {
            k_ = 0;
            ++j_;
        }
    }
}

// The first `cycles` cycles of a cell that embeds no subset: the numbers follow from the number
// of assignment switches alone.
void CyclePlanner::skipWithoutEmbedding(uint32_t cycles, PendingSteps& steps) {
    startCell();
    const uint16_t Q = static_cast<uint16_t>(run_.pulses[j_]);
    const uint16_t n = run_.requiredCount;
    if (run_.taskKind == series::kRecognition || run_.taskKind == series::kJointDetection) {
        uint64_t switches = 0;
        if (run_.taskKind == series::kRecognition) {
            // Switches at l = B, 2B, ... (every cycle when B is 0).
            switches = B_ == 0 ? cycles : (cycles - 1) / static_cast<uint64_t>(B_);
            E_ = B_ * static_cast<int64_t>(switches + 1);
        } else {
            for (uint32_t l = 0; l < cycles; ++l)
                if (int64_t{l} * Q >= E_) {
                    E_ += B_;
                    ++switches;
                }
        }
        // Task 2 moves every pulse on together; task 4 counts like an odometer in base n.
        uint64_t count = switches;
        for (uint16_t m = 0; m < Q; ++m) {
            positions_[m] = static_cast<uint16_t>(1 + count % n);
            if (run_.taskKind == series::kJointDetection)
                count /= n;
            numbers_[m] = run_.list[positions_[m] - 1];
        }
    }
    checkNumbers(Q);
    addCycleSteps(steps, Q, cycles);
    planned_ += cycles - 1;  // at most the rest of the cell: only the last may end it
    l_ += cycles - 1;
    endCycle();
}

void CyclePlanner::skip(uint64_t count) {
    count = std::min(count, run_.cycles() - planned_);
    PendingSteps steps;
    while (count > 0) {
        const uint16_t Q = static_cast<uint16_t>(run_.pulses[j_]);
        const uint32_t here = static_cast<uint32_t>(std::min<uint64_t>(count, run_.repeats - l_));
        const bool noEmbedding = run_.taskKind == series::kDetection ||
                                 run_.taskKind == series::kRecognition ||
                                 ((run_.taskKind == series::kJointDetection ||
                                   run_.taskKind == series::kSeriesProcessing) &&
                                  subsetSize_ == 0);
        if (l_ == 0 && noEmbedding) {
            skipWithoutEmbedding(here, steps);
        } else {
            // Replay the embedding where it can differ: whenever it draws (a drawn shifted
            // complete embedding only in the last cycle, the others just consume their draw),
            // and after a change of the assignment or subset; a fixed embedding repeated over
            // the same numbers writes what is already there. The check waits for the end:
            // nothing reads the numbers in between and it maps each entry on its own.
            for (uint32_t i = 0; i < here; ++i) {
                const bool fresh = l_ == 0;
                if (fresh)
                    startCell();
                const bool changed = assign(l_) || fresh;
                if (subsetSize_ > 0) {
                    if (embeddingDraws(Q)) {
                        if (embeddingCoversTail() && i + 1 < here)
                            series::nextRandom(streams_.subsetOffset);
                        else
                            embedSubset(Q);
                    } else if (changed) {
                        embedSubset(Q);
                    }
                }
                addCycleSteps(steps, Q, 1);
                endCycle();
            }
            checkNumbers(Q);
        }
        count -= here;
    }
    applySteps(steps);
}

// The draws and sequence changes of generation: the subset embedding (the generator's own),
// the etalon-number check and the fixed-count draws.
void CyclePlanner::dryRunGeneration(uint16_t K) {
    embedSubset(K);
    checkNumbers(K);
    PendingSteps steps;
    addCycleSteps(steps, K, 1);
    applySteps(steps);
}

void CyclePlanner::next(CycleStart& start, uint16_t* numbers) {
    if (l_ == 0)
        startCell();
    const uint16_t Q = static_cast<uint16_t>(run_.pulses[j_]);
    assign(l_);
    start.streams = streams_;
    start.j = j_;
    start.k = k_;
    start.tuple = run_.taskKind == series::kTupleRecognition ? e_ : 0;
    start.subsetSize = subsetSize_;
    dryRunGeneration(Q);
    std::copy(numbers_, numbers_ + run_.numbersRead(Q), numbers);
    endCycle();
}

}  // namespace simulation
