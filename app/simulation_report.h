#pragma once
// A finished simulation as its outputs show it, the same for `simulate`, `merge` and the Python
// module: what the report is made of, and its CSV and JSON texts.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/window.h"
#include "simulate_options.h"
#include "simulation/measures.h"
#include "simulation/rest_error_header.h"

namespace app::batch {

// A finished run: complete tables and everything shown beside them.
struct SimulationReport {
    const simulation::RestErrorHeader* record = nullptr;  // ifComplete, kinds recorded
    simulation::GraphMeasures measures;
    std::vector<platform::Message> messages;
    std::time_t startTime = 0;
    std::time_t endTime = 0;
    double elapsedSeconds = 0.0;
    std::optional<uint64_t> independentNoiseSeed;
    std::optional<uint64_t> seed;  // the streams' seed (--seed)
};

// The CSV and the JSON text of a report.
std::string simulationCsv(const SimulationReport& report);
std::string simulationJson(const SimulationReport& report, bool pretty);

}  // namespace app::batch
