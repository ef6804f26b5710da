#include "simulation_report.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "report_json.h"
#include "run_options.h"

namespace app::batch {

std::string simulationCsv(const SimulationReport& report) {
    const simulation::RestErrorHeader& r = *report.record;
    std::string out =
        "pulses,noise,restoring,detection,recognition,restoring_norm,detection_rms,"
        "recognition_rate\n";
    char line[256];
    for (uint16_t j = 0; j < r.wVariousPulses; ++j)
        for (uint16_t k = 0; k < r.wNoiseLevels; ++k) {
            const auto v = simulation::normalisedCell(r, report.measures, k, j);
            std::snprintf(line, sizeof line, "%d,%d,%d,%d,%d,%.6g,%.6g,%.6g\n", r.wPulseValues[j],
                          r.lpNoiseLevels[k], r.lpRestoringErrors()[k][j],
                          r.lpDetectionErrors[k][j], r.lpRecognitionErrors[k][j], v.restoring,
                          v.detection, v.recognition);
            out += line;
        }
    return out;
}

std::string simulationJson(const SimulationReport& report, bool pretty) {
    const simulation::RestErrorHeader& r = *report.record;
    const simulation::GraphMeasures& m = report.measures;
    const uint16_t L = r.wNoiseLevels, P = r.wVariousPulses;
    nlohmann::json messages = nlohmann::json::array();
    for (const auto& message : report.messages)
        messages.push_back({{"title", message.title}, {"text", message.text}});
    const nlohmann::json out = {
        {"grid", simulationGridJson(r)},
        {"kinds", simulationKindsJson(r)},
        {"tables",
         {{"restoring", tableJson(r.lpRestoringErrors(), L, P)},
          {"detection", tableJson(r.lpDetectionErrors, L, P)},
          {"recognition", tableJson(r.lpRecognitionErrors, L, P)}}},
        {"measures",
         {{"etEnergy", m.etEnergy},
          {"Rmin", m.Rmin},
          {"Rmax", m.Rmax},
          {"restoringNormaliser", m.restoringNormaliser},
          {"detectionNormaliser", m.detectionNormaliser}}},
        {"simulationStartTime", static_cast<int64_t>(report.startTime)},
        {"simulationEndTime", static_cast<int64_t>(report.endTime)},
        {"elapsedSeconds", report.elapsedSeconds},
        {"independentNoiseSeed", report.independentNoiseSeed
                                     ? nlohmann::json(*report.independentNoiseSeed)
                                     : nlohmann::json()},
        {"seed", report.seed ? nlohmann::json(*report.seed) : nlohmann::json()},
        {"messages", messages}};
    return pretty ? out.dump(1) : out.dump();
}

}  // namespace app::batch
