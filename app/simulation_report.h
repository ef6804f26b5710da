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
#include "simulation/cell_statistics.h"
#include "simulation/driver.h"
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
    // The exact sums of every cell (loop order j * L + k) the tables were written from: the
    // wrongly assigned etalons and the standard errors come from them.
    std::vector<simulation::CellSums> cells;

    const simulation::CellSums& cell(uint16_t k, uint16_t j) const;
    // The share of cell (k, j)'s true pulses assigned the wrong etalon.
    double etalonShare(uint16_t k, uint16_t j) const;
    // The standard errors of cell (k, j) in graph units.
    simulation::CellStatistics standardErrors(uint16_t k, uint16_t j) const;
    // The wrongly assigned etalons of every cell, cell (k, j) at k * P + j, as the etalon graph
    // reads them.
    std::vector<int64_t> wrongEtalonTable() const;
};

// The CSV and the JSON text of a report. Besides the record's tables, both carry the wrongly
// assigned etalons per cell (JSON tables.etalon, counts; CSV etalon and etalon_rate) and the
// standard error of every table in graph units (JSON standardErrors, shaped like tables; CSV
// <table>_se), after the columns and keys that were there before.
std::string simulationCsv(const SimulationReport& report);
std::string simulationJson(const SimulationReport& report, bool pretty);

// The report as numpy arrays, the bytes of an .npz archive: the axes noiseLevels (L) and pulses
// (P) and repeats, int64; the tables restoring, detection, recognition and etalon as in the JSON
// (L x P, int64); their standard errors restoring_se, detection_se, recognition_se and
// etalon_se (L x P, float64).
std::string simulationNpz(const SimulationReport& report);

}  // namespace app::batch
