#include "simulation_request.h"

#include "run_options.h"
#include "simulation/measures.h"

namespace app::batch {

bool runWholeSimulation(const RunDefinition& run, const SimulationControl& control,
                        WholeSimulation& out) {
    PreparedRun& p = out.prepared;
    if (!prepareRun(run, p))
        return false;
    simulation::SimulationContext context = runContext(run, p, control.threads);
    context.cancel = control.cancel;
    context.progress = control.progress;
    context.progressInterval = control.progressInterval;
    const auto start = std::chrono::steady_clock::now();
    if (!simulation::statCutoffBrelling(p.window, p.record.get(), run.alphabetSize, p.alphabet,
                                        uint16_t(p.required.size()), p.required.data(),
                                        run.seriesKind, run.taskKind, run.createLevel,
                                        run.processLevel, *p.header, context))
        return false;
    SimulationReport& r = out.report;
    r.record = p.record.get();
    r.measures = simulation::graphMeasures(*p.record, uint16_t(p.required.size()),
                                           p.required.data(), *p.header);
    r.messages = p.window.messages();
    r.startTime = p.record->simulationStartTime;
    r.endTime = p.record->simulationEndTime;
    r.elapsedSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.independentNoiseSeed = run.independentNoise;
    r.seed = run.seed;
    return true;
}

void plotFromTables(const PlotOptions& options, const RunDefinition& run,
                    const ReportTables& tables, const simulation::GraphMeasures& measures,
                    std::time_t start, std::time_t end) {
    platform::RecordingWindow window;
    simulation::RestErrorHeaderPtr record =
        simulation::prepareSimulationRecord(window, run, nullptr);
    if (!record ||
        !simulation::addInitRestErrHeader(window, run.seriesKind, run.taskKind, run.createLevel,
                                          static_cast<int16_t>(run.processLevel), record.get()))
        throw std::runtime_error("--plot: the simulation record of the run could not be made");
    const uint16_t L = record->wNoiseLevels, P = record->wVariousPulses;
    int32_t** targets[3] = {record->lpRestoringErrors(), record->lpDetectionErrors,
                            record->lpRecognitionErrors};
    for (size_t t = 0; t < tables.size(); ++t) {
        if (tables[t].size() != L)
            throw UsageError("the tables do not fit the run's grid of " + std::to_string(L) +
                             " noise levels and " + std::to_string(P) + " pulse counts");
        for (uint16_t k = 0; k < L; ++k) {
            if (tables[t][k].size() != P)
                throw UsageError("the tables do not fit the run's grid of " + std::to_string(L) +
                                 " noise levels and " + std::to_string(P) + " pulse counts");
            std::copy(tables[t][k].begin(), tables[t][k].end(), targets[t][k]);
        }
    }
    record->ifComplete = 1;
    writeSimulationPlot(options, run, *record, measures, start, end);
}

}  // namespace app::batch
