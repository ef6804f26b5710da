#include "run_setup.h"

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

bool prepareRun(platform::Window& window, const RunDescription& run, PreparedRun& p) {
    series::Alphabet alphabet;
    series::makeEtalonsAlphabet(window, run.amplitude, run.alphabetSize, run.etalonLength, alphabet,
                                p.streams.randomEtalons);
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
