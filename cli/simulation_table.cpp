#include "simulation_table.h"

#include <cstdio>

namespace cli {

namespace {

// What each measure's cells are, as the graphs draw them.
const char* measureTitle(const std::string& graph) {
    if (graph == "restoring")
        return "restoring error, squared error / (2 Kmax (E - Rmin))";
    if (graph == "recognition")
        return "recognition error, wrongly recognised tuples per run";
    if (graph == "etalon")
        return "wrongly assigned etalons, share of the true pulses";
    return "detection error, sqrt(mean squared start error / (Tmax - L)^2)";
}

double cellValue(const app::batch::SimulationReport& report, uint16_t k, uint16_t j,
                 const std::string& graph) {
    if (graph == "etalon")
        return report.etalonShare(k, j);
    const auto c = simulation::normalisedCell(*report.record, report.measures, k, j);
    if (graph == "restoring")
        return c.restoring;
    if (graph == "recognition")
        return c.recognition;
    return c.detection;
}

}  // namespace

std::string simulationTable(const app::batch::SimulationReport& report, const std::string& graph) {
    const simulation::RestErrorHeader& r = *report.record;
    std::string text;
    char cell[64];
    // The names whole: "joint detection and identification, known number of whole pulses
    // tuples" is longer than a cell.
    text += std::string(r.lpTaskName ? r.lpTaskName : "-") + ", " +
            (r.lpSeriesName ? r.lpSeriesName : "-") + ": ";
    text += measureTitle(graph);
    text += "\nnoise \\ pulses";
    for (uint16_t j = 0; j < r.wVariousPulses; ++j) {
        std::snprintf(cell, sizeof cell, " %7d", int{r.wPulseValues[j]});
        text += cell;
    }
    text += '\n';
    for (uint16_t k = 0; k < r.wNoiseLevels; ++k) {
        std::snprintf(cell, sizeof cell, "%14d", int{r.lpNoiseLevels[k]});
        text += cell;
        for (uint16_t j = 0; j < r.wVariousPulses; ++j) {
            const double v = cellValue(report, k, j, graph);
            std::snprintf(cell, sizeof cell, " %7.4f", v);
            text += cell;
        }
        text += '\n';
    }
    return text;
}

}  // namespace cli
