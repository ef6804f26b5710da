// The checks that refuse a run that cannot start, and the parameters a run reads from its
// request.

#include <cstdio>
#include <set>

#include "run_plan.h"
#include "series/generation.h"
#include "series/kind_names.h"

namespace simulation {

namespace {

std::string join(const std::set<long>& values) {
    std::string text;
    int shown = 0;
    for (long v : values) {
        if (shown == 8) {
            text += ", ...";
            break;
        }
        if (shown++ > 0)
            text += ", ";
        text += std::to_string(v);
    }
    return text;
}

template <class... A>
std::string format(const char* fmt, A... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, fmt, args...);
    return buffer;
}

bool isSimulatedTask(uint16_t taskKind) {
    return taskKind == series::kDetection || taskKind == series::kRecognition ||
           taskKind == series::kJointDetection || taskKind == series::kSeriesProcessing ||
           taskKind == series::kTupleDetection || taskKind == series::kTupleRecognition;
}

// The alphabet and the required list. Returns the etalon length, 0 when the list or the
// alphabet is unusable.
uint16_t checkAlphabetAndList(const RunRequest& request, std::vector<std::string>& problems) {
    const series::Alphabet& alphabet = request.alphabet;
    const uint16_t etalonCount = request.etalonCount, listCount = request.listCount;
    const uint16_t* requiredList = request.requiredList;
    if (etalonCount == 0 || alphabet.size() < etalonCount)
        problems.push_back(format("the alphabet holds %zu etalons, not the %u expected",
                                  alphabet.size(), unsigned{etalonCount}));
    bool listUsable = listCount > 0 && requiredList != nullptr;
    if (!listUsable)
        problems.push_back("the required etalon list is empty");
    std::set<long> badEntries;
    for (uint16_t i = 0; listUsable && i < listCount; ++i)
        if (requiredList[i] < 1 || requiredList[i] > etalonCount)
            badEntries.insert(requiredList[i]);
    if (!badEntries.empty()) {
        problems.push_back(format("required etalon numbers %s are outside 1 to %u",
                                  join(badEntries).c_str(), unsigned{etalonCount}));
        listUsable = false;
    }
    uint16_t L = 0;
    if (listUsable && alphabet.size() >= etalonCount) {
        L = alphabet[requiredList[0] - 1].wSize;
        std::set<long> unusable;
        for (uint16_t i = 0; i < etalonCount; ++i)
            if (!alphabet[i].lpData || alphabet[i].wSize != L || alphabet[i].wAllocated < L)
                unusable.insert(i + 1);
        if (L == 0 || !unusable.empty())
            problems.push_back(format("etalons %s have no samples of the length %u",
                                      join(unusable).c_str(), unsigned{L}));
    }
    return L;
}

// A task kind and a series kind as the refusals name them: "task kind 36" and "series kind 2",
// or in words with the codes in brackets.
std::string taskText(const RunRequest& request, uint16_t taskKind) {
    return request.context.kindsInWords ? series::taskKindLabel(taskKind)
                                        : "task kind " + std::to_string(taskKind);
}
std::string seriesText(const RunRequest& request, uint16_t seriesKind) {
    return request.context.kindsInWords ? series::seriesKindLabel(seriesKind)
                                        : "series kind " + std::to_string(seriesKind);
}

void checkKinds(const RunRequest& request, std::vector<std::string>& problems) {
    const uint16_t seriesKind = request.seriesKind, taskKind = request.taskKind;
    if (!isSimulatedTask(taskKind))
        problems.push_back(
            request.context.kindsInWords
                ? taskText(request, taskKind) +
                      " cannot be simulated; the simulated tasks are detection (1), recognition "
                      "(2), joint detection and identification (4), series processing (64), "
                      "tuple detection (36) and tuple recognition (40)"
                : format("task kind %u cannot be simulated (1, 2, 4, 64, 36 or 40)",
                         unsigned{taskKind}));
    const bool tupleTask =
        taskKind == series::kTupleDetection || taskKind == series::kTupleRecognition;
    if (tupleTask && !series::isTupleKind(seriesKind))
        problems.push_back(request.context.kindsInWords
                               ? taskText(request, taskKind) + " needs a tuple series, " +
                                     series::seriesKindLabel(series::kFixedTuples) + " or " +
                                     series::seriesKindLabel(series::kUnfixedTuples) + ", not " +
                                     seriesText(request, seriesKind)
                               : format("task kind %u needs a tuple series kind (36 or 40), not %u",
                                        unsigned{taskKind}, unsigned{seriesKind}));
}

// The pulse counts a usable series record allows.
struct FeasibleCounts {
    bool seriesUsable = false;
    uint16_t minPulses = 0, maxPulses = 0;
};

// The series record, for etalons of length L (0: unknown), and its feasible pulse counts.
FeasibleCounts checkSeriesRecord(const RunRequest& request, uint16_t L,
                                 std::vector<std::string>& problems) {
    const series::SeriesHeader& header = request.seriesRecord;
    const uint32_t N = header.dwSeriesSize;
    const uint16_t Tmin = header.wTmin, Tmax = header.wTmax;
    FeasibleCounts counts;
    counts.seriesUsable = L > 0;
    if (L > 0 &&
        !(Tmin >= 1 && Tmin <= Tmax && L <= Tmax && N >= L && N <= series::kMaxSeriesLength)) {
        problems.push_back(format(
            "the series parameters (length %lu, Tmin %u, Tmax %u, etalon length %u) do not "
            "satisfy 1 <= Tmin <= Tmax, etalon length <= Tmax, etalon length <= length <= %lu",
            static_cast<unsigned long>(N), unsigned{Tmin}, unsigned{Tmax}, unsigned{L},
            static_cast<unsigned long>(series::kMaxSeriesLength)));
        counts.seriesUsable = false;
    }
    if (!counts.seriesUsable)
        return counts;
    counts.minPulses = series::minPulsesFor(N, L, Tmax);
    counts.maxPulses = series::maxPulsesFor(N, L, Tmin);
    if (!header.sampleBlock || header.dwAllocatedSize < N ||
        header.wPulsesCapacity < counts.maxPulses ||
        header.wPulsesListCapacity < request.etalonCount) {
        problems.push_back(
            format("the series record is not laid out for %lu samples, %u pulses and %u etalons",
                   static_cast<unsigned long>(N), unsigned{counts.maxPulses},
                   unsigned{request.etalonCount}));
        counts.seriesUsable = false;
    }
    return counts;
}

void checkGrid(const RunRequest& request, const FeasibleCounts& counts,
               std::vector<std::string>& problems) {
    const RestErrorHeader& record = *request.record;
    const uint16_t taskKind = request.taskKind;
    const uint16_t P = record.wVariousPulses, Lg = record.wNoiseLevels;
    if (P == 0)
        problems.push_back("the grid has no pulse counts");
    if (Lg == 0)
        problems.push_back("the grid has no noise levels");
    if ((record.repeats & 0xFFFF) == 0)
        problems.push_back(
            format("the number of repeats is 0 (repeats %ld)", long{record.repeats}));
    std::set<long> infeasible, tooLong, negativeLevels;
    const uint16_t upper = std::min(counts.maxPulses, request.seriesRecord.wMaxPulses);
    for (uint16_t j = 0; j < P; ++j) {
        const int16_t Q = record.wPulseValues[j];
        if (Q <= 0 || (counts.seriesUsable && (Q < counts.minPulses || Q > upper)))
            infeasible.insert(Q);
        if ((taskKind == series::kJointDetection || taskKind == series::kSeriesProcessing) &&
            Q >= 31)
            tooLong.insert(Q);
    }
    for (uint16_t k = 0; k < Lg; ++k)
        if (record.lpNoiseLevels[k] < 0)
            negativeLevels.insert(record.lpNoiseLevels[k]);
    if (!infeasible.empty()) {
        if (counts.seriesUsable)
            problems.push_back(format("pulse counts %s lie outside the feasible range %u to %u",
                                      join(infeasible).c_str(), unsigned{counts.minPulses},
                                      unsigned{upper}));
        else
            problems.push_back(
                format("pulse counts %s are not positive", join(infeasible).c_str()));
    }
    if (!tooLong.empty())
        problems.push_back(format("pulse counts %s are 31 or more, too many for %s",
                                  join(tooLong).c_str(), taskText(request, taskKind).c_str()));
    if (!negativeLevels.empty())
        problems.push_back(format("noise levels %s are negative (a level must fit 0 to 32767)",
                                  join(negativeLevels).c_str()));
}

// The selected subset of the tuple series kinds and the stored tuples of tuple recognition.
void checkTuples(const RunRequest& request, std::vector<std::string>& problems) {
    const series::SeriesHeader& header = request.seriesRecord;
    if (series::isTupleKind(request.seriesKind)) {
        if (header.wSubsetSize == 0)
            problems.push_back(request.context.kindsInWords
                                   ? "the selected subset is empty (tuple series " +
                                         seriesText(request, request.seriesKind) +
                                         "): give --subset"
                                   : format("the selected subset is empty (tuple series kind %u)",
                                            unsigned{request.seriesKind}));
        else if (header.wSubsetSize > header.wPulsesCapacity)
            problems.push_back(
                format("the selected subset holds %u etalons, more than the %u "
                       "pulses the series record has room for",
                       unsigned{header.wSubsetSize}, unsigned{header.wPulsesCapacity}));
    }
    if (request.taskKind != series::kTupleRecognition)
        return;
    const uint16_t T = header.wSubsetsQuantity;
    if (T == 0 || !header.selectedSubsetSize || !header.selectedSubsetList) {
        problems.push_back("no tuples are stored for tuple recognition");
        return;
    }
    std::set<long> badTuples;
    for (uint16_t t = 0; t < T; ++t) {
        const int16_t length = header.selectedSubsetSize[t];
        if (length <= 0 || length > header.wSubsetLengthCapacity || length > header.wPulsesCapacity)
            badTuples.insert(t + 1);
    }
    if (!badTuples.empty())
        problems.push_back(format("stored tuples %s are empty or longer than their storage",
                                  join(badTuples).c_str()));
}

}  // namespace

std::vector<std::string> findRunProblems(const RunRequest& request) {
    std::vector<std::string> problems;
    const uint16_t etalonLength = checkAlphabetAndList(request, problems);
    checkKinds(request, problems);
    const FeasibleCounts counts = checkSeriesRecord(request, etalonLength, problems);
    checkGrid(request, counts, problems);
    checkTuples(request, problems);
    return problems;
}

RunParameters gatherRun(const RunRequest& request) {
    const series::SeriesHeader& h = request.seriesRecord;
    const RestErrorHeader& record = *request.record;
    RunParameters run;
    run.etalonCount = request.etalonCount;
    run.alphabet = &request.alphabet;
    run.requiredCount = request.listCount;
    run.list = request.requiredList;
    run.seriesKind = request.seriesKind;
    run.taskKind = request.taskKind;
    run.createLevel = request.createSavedLevel;
    run.processLevel = request.processSavedLevel;
    run.seriesLength = h.dwSeriesSize;
    run.Tmin = h.wTmin;
    run.Tmax = h.wTmax;
    run.etalonLength = request.alphabet[request.requiredList[0] - 1].wSize;
    run.maxPulses = h.wMaxPulses;
    run.capacity = h.wPulsesCapacity;
    run.pulseValueCount = record.wVariousPulses;
    run.noiseLevelCount = record.wNoiseLevels;
    run.pulses.assign(record.wPulseValues, record.wPulseValues + run.pulseValueCount);
    run.levels.assign(record.lpNoiseLevels, record.lpNoiseLevels + run.noiseLevelCount);
    run.repeats = static_cast<uint16_t>(record.repeats & 0xFFFF);
    run.subsetSize = h.wSubsetSize;
    run.subset.assign(h.lpSubset, h.lpSubset + std::min(h.wSubsetSize, h.wPulsesCapacity));
    run.subsetMode = h.wSubsetMode;
    run.subsetStart = h.wSubsetStart;
    if (request.taskKind == series::kTupleRecognition)
        for (uint16_t t = 0; t < h.wSubsetsQuantity; ++t)
            run.tuples.emplace_back(h.selectedSubsetList[t],
                                    h.selectedSubsetList[t] + h.selectedSubsetSize[t]);
    run.independentNoise = request.context.independentNoiseSeed.has_value();
    return run;
}

}  // namespace simulation
