#pragma once
// The readable result of a simulation on standard output: one measure's table, noise levels by
// pulse counts, normalised as the graphs normalise, under the run's caption.

#include <string>

#include "app/simulation_report.h"

namespace cli {

// `graph` is restoring, detection, recognition or etalon (as --graph).
std::string simulationTable(const app::batch::SimulationReport& report, const std::string& graph);

}  // namespace cli
