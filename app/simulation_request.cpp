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
    // The run as statCutoffBrelling runs it, keeping the cells' sums for the report.
    const simulation::RunRequest request = runRequest(run, p, context);
    simulation::ShardResult whole;
    if (!simulation::simulateShard(request, {}, whole))
        return false;
    simulation::writeCellTables(*p.record, whole.sums);
    p.record->ifComplete = 1;
    SimulationReport& r = out.report;
    r.record = p.record.get();
    r.cells = std::move(whole.sums);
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
                    const ReportTables& tables, const EtalonTable& etalon,
                    const simulation::GraphMeasures& measures, std::time_t start, std::time_t end) {
    platform::RecordingWindow window;
    simulation::RestErrorHeaderPtr record =
        simulation::prepareSimulationRecord(window, run, nullptr);
    if (!record ||
        !simulation::addInitRestErrHeader(window, run.seriesKind, run.taskKind, run.createLevel,
                                          static_cast<int16_t>(run.processLevel), record.get()))
        throw std::runtime_error("--plot: the simulation record of the run could not be made");
    const uint16_t L = record->wNoiseLevels, P = record->wVariousPulses;
    const auto checkShape = [&](const auto& table) {
        bool fits = table.size() == L;
        for (const auto& row : table)
            fits = fits && row.size() == P;
        if (!fits)
            throw UsageError("the tables do not fit the run's grid of " + std::to_string(L) +
                             " noise levels and " + std::to_string(P) + " pulse counts");
    };
    int32_t** targets[3] = {record->lpRestoringErrors(), record->lpDetectionErrors,
                            record->lpRecognitionErrors};
    for (size_t t = 0; t < tables.size(); ++t) {
        checkShape(tables[t]);
        for (uint16_t k = 0; k < L; ++k)
            std::copy(tables[t][k].begin(), tables[t][k].end(), targets[t][k]);
    }
    checkShape(etalon);
    std::vector<int64_t> wrongEtalons;
    for (const auto& row : etalon)
        wrongEtalons.insert(wrongEtalons.end(), row.begin(), row.end());
    record->ifComplete = 1;
    writeSimulationPlot(options, run, *record, measures, start, end, wrongEtalons);
}

}  // namespace app::batch
