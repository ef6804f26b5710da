// The records each worker of a run owns: chains and series records made like the caller's, and
// the caller's series record brought to the state the run's last cycle left.

#include <algorithm>

#include "cycle_worker.h"
#include "series/selection.h"
#include "series/series_header.h"

namespace simulation {

namespace {

constexpr uint16_t kChainsRows = 10;

// Stores the request's tuples in a worker's series record, as the caller's record holds them.
bool copyStoredSubsets(const RunRequest& request, const RunParameters& run,
                       series::SeriesHeader& header) {
    const series::SeriesHeader& from = request.seriesRecord;
    std::vector<std::vector<int32_t>> rows;
    std::vector<int32_t> lengths;
    std::vector<const int32_t*> rowPointers;
    for (uint16_t t = 0; t < from.wSubsetsQuantity; ++t) {
        const int16_t* row = from.selectedSubsetList[t];
        const int16_t length = from.selectedSubsetSize[t];
        rows.emplace_back(row, row + std::max<int16_t>(length, 0));
        lengths.push_back(length);
    }
    for (const auto& row : rows)
        rowPointers.push_back(row.data());
    return series::addSomeSelectedSubsetToSeriesHeader(
        request.window, lengths.data(), rowPointers.data(), from.wSubsetsQuantity,
        from.wSubsetsCapacity, from.wSubsetLengthCapacity, 1, run.subsetMode, run.subsetStart,
        &header);
}

}  // namespace

bool createWorkerChains(const RunRequest& request, const RunParameters& run,
                        std::vector<WorkerSlot>& slots) {
    platform::Window& window = request.window;
    for (WorkerSlot& slot : slots) {
        slot.chains = engine::getChainsHeader(window, kChainsRows, run.maxPulses, nullptr);
        if (!slot.chains) {
            window.messageBox("Error getChainsHeader!", " About ChainsHeader ");
            return false;
        }
        if (!engine::addToChainsHeader(window, request.seriesKind, request.taskKind,
                                       request.createSavedLevel, request.processSavedLevel,
                                       slot.chains.get())) {
            window.messageBox("Error addToChainsHeader!", " About ChainsHeader ");
            return false;
        }
    }
    return true;
}

bool createWorkerSeries(const RunRequest& request, const RunParameters& run,
                        std::vector<WorkerSlot>& slots) {
    const series::SeriesHeader& from = request.seriesRecord;
    for (WorkerSlot& slot : slots) {
        slot.header =
            series::getCutOffSeriesHeader(request.window, run.etalonCount, run.etalonLength,
                                          run.Tmin, run.Tmax, run.seriesLength, nullptr);
        if (!slot.header)
            return false;
        if (from.wSubsetsQuantity > 0 && from.selectedSubsetList &&
            !copyStoredSubsets(request, run, *slot.header))
            return false;
        slot.header->wSubsetMode = run.subsetMode;
        slot.header->wSubsetStart = run.subsetStart;
        slot.loadedSubset = -1;
        slot.debugRepeat = slots.size() == 1 ? request.context.debugRepeat : &slot.debugFlag;
    }
    return true;
}

void copyLastCycle(const series::SeriesHeader& from, series::SeriesHeader& to) {
    to.dwSeriesSize = from.dwSeriesSize;
    to.wTmin = from.wTmin;
    to.wTmax = from.wTmax;
    to.wImpulseSize = from.wImpulseSize;
    to.wImpulseQuantity = from.wImpulseQuantity;
    to.wMaxPulses = from.wMaxPulses;
    to.wMinPulses = from.wMinPulses;
    to.wNoiseLevel = from.wNoiseLevel;
    to.wAmplitude = from.wAmplitude;
    to.lpFirstPulse = from.lpFirstPulse;
    to.wEtalonsQuantity = from.wEtalonsQuantity;
    to.wDetectedQuantity = from.wDetectedQuantity;
    to.wDefaultCutBegin = from.wDefaultCutBegin;
    to.wDefaultCutEnd = from.wDefaultCutEnd;
    to.wDetectedTuples = from.wDetectedTuples;
    to.wRecognizedSubset = from.wRecognizedSubset;
    std::fill(to.lpPulsesList.get(), to.lpPulsesList.get() + to.wPulsesListCapacity, nullptr);
    std::copy(from.lpPulsesList.get(), from.lpPulsesList.get() + from.wEtalonsQuantity,
              to.lpPulsesList.get());
    const uint32_t N = from.dwSeriesSize;
    std::copy(from.lpPureData, from.lpPureData + N, to.lpPureData);
    std::copy(from.lpNoisyData, from.lpNoisyData + N, to.lpNoisyData);
    const size_t capacity = std::min(from.wPulsesCapacity, to.wPulsesCapacity);
    const size_t K = std::min<size_t>(from.wImpulseQuantity, capacity);
    const size_t found =
        std::min<size_t>(std::max(from.wImpulseQuantity, from.wDetectedQuantity), capacity);
    const size_t tuples =
        std::min<size_t>(static_cast<size_t>(std::max<int16_t>(from.wDetectedTuples, 0)), capacity);
    auto copyArray = [](const int16_t* a, int16_t* b, size_t count) { std::copy(a, a + count, b); };
    copyArray(from.lpPulseEtalon, to.lpPulseEtalon, K);
    copyArray(from.lpPulseStart, to.lpPulseStart, K);
    copyArray(from.lpStartMin, to.lpStartMin, K);
    copyArray(from.lpStartMax, to.lpStartMax, K);
    copyArray(from.lpCutBegin, to.lpCutBegin, K);
    copyArray(from.lpCutEnd, to.lpCutEnd, K);
    copyArray(from.lpDetectedStart, to.lpDetectedStart, found);
    copyArray(from.lpDetectedEtalon, to.lpDetectedEtalon, found);
    copyArray(from.lpDetectedCutBegin, to.lpDetectedCutBegin, found);
    copyArray(from.lpDetectedCutEnd, to.lpDetectedCutEnd, found);
    copyArray(from.lpTupleFirst, to.lpTupleFirst, tuples);
    copyArray(from.lpTupleLast, to.lpTupleLast, tuples);
}

}  // namespace simulation
