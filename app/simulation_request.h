#pragma once
// A whole simulation as the Python module runs it (the command line runs the same cycles as a
// single shard): every cycle of the run from fresh streams, in this process, with progress and a
// cancel flag; and the record of a finished run put back together from its report's tables, for
// its picture.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <vector>

#include "simulate_options.h"
#include "simulation/driver.h"
#include "simulation_plot.h"
#include "simulation_report.h"

namespace app::batch {

struct SimulationControl {
    unsigned threads = 0;  // 0: all hardware threads
    simulation::ProgressCallback progress;
    std::chrono::milliseconds progressInterval{200};
    const std::atomic<bool>* cancel = nullptr;  // set to stop between cycles
};

// A run and what it left: the records (the report points into them) and the report.
struct WholeSimulation {
    PreparedRun prepared{false};
    SimulationReport report;
};

// Runs every cycle of `run`. False when it was refused, failed or was cancelled (the messages
// are on prepared.window); the report is then not made.
bool runWholeSimulation(const RunDefinition& run, const SimulationControl& control,
                        WholeSimulation& out);

// The tables of a report in record order (restoring, detection, recognition), each L rows of
// P cells.
using ReportTables = std::array<std::vector<std::vector<int32_t>>, 3>;

// The report's wrongly assigned etalons, L rows of P cells.
using EtalonTable = std::vector<std::vector<int64_t>>;

// Writes the picture of a finished run from its report's tables, measures and times, as
// writeSimulationPlot draws it from the run's own record. Throws UsageError for tables that do
// not fit the run's grid, std::runtime_error when the picture cannot be drawn or written.
void plotFromTables(const PlotOptions& options, const RunDefinition& run,
                    const ReportTables& tables, const EtalonTable& etalon,
                    const simulation::GraphMeasures& measures, std::time_t start, std::time_t end);

}  // namespace app::batch
