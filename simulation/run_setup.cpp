#include "run_setup.h"

#include <algorithm>
#include <memory>

#include "series/alphabet.h"
#include "series/selection.h"
#include "series/series_header.h"

namespace simulation {

series::SeriesHeaderPtr prepareSeriesRecord(platform::Window& window, const RunDescription& run,
                                            series::SeriesHeaderPtr header) {
    header = series::getCutOffSeriesHeader(window, run.alphabetSize, run.etalonLength, run.tmin,
                                           run.tmax, run.length, std::move(header));
    if (!header)
        window.messageBox("Не могу выделить память для lpCutOffSeriesHeader!",
                          " About getCutOffSeriesHeader ", platform::MessageIcon::Warning);
    return header;
}

RestErrorHeaderPtr prepareSimulationRecord(platform::Window& window, const RunDescription& run,
                                           RestErrorHeaderPtr record) {
    record =
        getRestErrHeader(window, run.pulseCount, run.noiseCount, run.repeats, std::move(record));
    if (!record) {
        window.messageBox("Нет RestoreErrorHeader!", " About RestoreErrorHeader ");
        return nullptr;
    }
    if (!initRestErrHeader(window, run.pulseCount, run.pulseFrom, run.pulseStep, run.noiseCount,
                           run.noiseFrom, run.noiseStep, run.repeats, record.get())) {
        window.messageBox("Ошибка initRestErrHeader!", " About RestoreErrorHeader ");
        return nullptr;
    }
    return record;
}

series::Alphabet alphabetOfSamples(const std::vector<std::vector<int16_t>>& rows) {
    series::Alphabet alphabet(rows.size());
    for (size_t m = 0; m < rows.size(); ++m) {
        series::PulseHeader& e = alphabet[m];
        e.wSize = e.wAllocated = static_cast<uint16_t>(rows[m].size());
        e.wNumber = static_cast<uint16_t>(m + 1);
        e.lpData = std::make_unique<int16_t[]>(rows[m].size());
        std::copy(rows[m].begin(), rows[m].end(), e.lpData.get());
    }
    return alphabet;
}

bool prepareRun(platform::Window& window, const RunDescription& run, PreparedRun& p) {
    if (run.seed)
        p.streams = series::seededStreams(*run.seed);
    series::Alphabet alphabet;
    if (run.etalonSamples.empty())
        series::makeEtalonsAlphabet(window, run.amplitude, run.alphabetSize, run.etalonLength,
                                    alphabet, p.streams.randomEtalons);
    else
        alphabet = alphabetOfSamples(run.etalonSamples);
    p.alphabet = std::move(alphabet);
    p.header = prepareSeriesRecord(window, run, nullptr);
    if (!p.header)
        return false;
    if (!series::storeSelection(window, *p.header, run.taskKind, run.subset, run.tuples, 1,
                                run.subsetMode, run.subsetStart))
        return false;
    p.record = prepareSimulationRecord(window, run, nullptr);
    if (!p.record)
        return false;
    p.required.assign(run.etalons.begin(), run.etalons.end());
    return true;
}

}  // namespace simulation
