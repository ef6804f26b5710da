#include "simulation_report.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "export/npz_writer.h"
#include "report_json.h"
#include "run_options.h"

namespace app::batch {

namespace {

// An L x P table of cell values.
template <class Value>
nlohmann::json cellTableJson(const SimulationReport& report, Value value) {
    const simulation::RestErrorHeader& r = *report.record;
    nlohmann::json rows = nlohmann::json::array();
    for (uint16_t k = 0; k < r.wNoiseLevels; ++k) {
        nlohmann::json row = nlohmann::json::array();
        for (uint16_t j = 0; j < r.wVariousPulses; ++j)
            row.push_back(value(k, j));
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

const simulation::CellSums& SimulationReport::cell(uint16_t k, uint16_t j) const {
    static const simulation::CellSums none;
    const size_t index = size_t{j} * record->wNoiseLevels + k;
    return index < cells.size() ? cells[index] : none;
}

double SimulationReport::etalonShare(uint16_t k, uint16_t j) const {
    return simulation::wrongEtalonShare(cell(k, j), uint16_t(record->wPulseValues[j]));
}

simulation::CellStatistics SimulationReport::standardErrors(uint16_t k, uint16_t j) const {
    return simulation::standardErrors(cell(k, j), measures, uint16_t(record->wPulseValues[j]));
}

std::vector<int64_t> SimulationReport::wrongEtalonTable() const {
    std::vector<int64_t> table;
    for (uint16_t k = 0; k < record->wNoiseLevels; ++k)
        for (uint16_t j = 0; j < record->wVariousPulses; ++j)
            table.push_back(cell(k, j).wrongEtalons);
    return table;
}

std::string simulationCsv(const SimulationReport& report) {
    const simulation::RestErrorHeader& r = *report.record;
    std::string out =
        "pulses,noise,restoring,detection,recognition,restoring_norm,detection_rms,"
        "recognition_rate,etalon,etalon_rate,restoring_se,detection_se,recognition_se,"
        "etalon_se\n";
    char line[256];
    for (uint16_t j = 0; j < r.wVariousPulses; ++j)
        for (uint16_t k = 0; k < r.wNoiseLevels; ++k) {
            const auto v = simulation::normalisedCell(r, report.measures, k, j);
            const auto se = report.standardErrors(k, j);
            std::snprintf(
                line, sizeof line, "%d,%d,%d,%d,%d,%.6g,%.6g,%.6g,%lld,%.6g,%.6g,%.6g,%.6g,%.6g\n",
                r.wPulseValues[j], r.lpNoiseLevels[k], r.lpRestoringErrors()[k][j],
                r.lpDetectionErrors[k][j], r.lpRecognitionErrors[k][j], v.restoring, v.detection,
                v.recognition, static_cast<long long>(report.cell(k, j).wrongEtalons),
                report.etalonShare(k, j), se.restoring, se.detection, se.recognition, se.etalon);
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
          {"recognition", tableJson(r.lpRecognitionErrors, L, P)},
          {"etalon",
           cellTableJson(report,
                         [&](uint16_t k, uint16_t j) { return report.cell(k, j).wrongEtalons; })}}},
        {"standardErrors",
         {{"restoring", cellTableJson(report,
                                      [&](uint16_t k, uint16_t j) {
                                          return report.standardErrors(k, j).restoring;
                                      })},
          {"detection", cellTableJson(report,
                                      [&](uint16_t k, uint16_t j) {
                                          return report.standardErrors(k, j).detection;
                                      })},
          {"recognition", cellTableJson(report,
                                        [&](uint16_t k, uint16_t j) {
                                            return report.standardErrors(k, j).recognition;
                                        })},
          {"etalon",
           cellTableJson(report, [&](uint16_t k,
                                     uint16_t j) { return report.standardErrors(k, j).etalon; })}}},
        {"measures",
         {{"etEnergy", m.etEnergy},
          {"Rmin", m.Rmin},
          {"Rmax", m.Rmax},
          {"restoringNormaliser", m.restoringNormaliser},
          {"detectionNormaliser", m.detectionNormaliser}}},
        {"simulationStartTime", static_cast<int64_t>(report.startTime)},
        {"simulationEndTime", static_cast<int64_t>(report.endTime)},
        {"elapsedSeconds", report.elapsedSeconds},
        {"independentNoiseSeed",
         report.independentNoiseSeed ? nlohmann::json(*report.independentNoiseSeed)
                                     : nlohmann::json()},
        {"messages", messages}};
    return pretty ? out.dump(1) : out.dump();
}

std::string simulationNpz(const SimulationReport& report) {
    const simulation::RestErrorHeader& r = *report.record;
    const uint16_t L = r.wNoiseLevels, P = r.wVariousPulses;
    const std::vector<size_t> shape{L, P};
    std::vector<exporter::NpyArray> arrays;
    arrays.push_back(exporter::int64Array(
        "noiseLevels", {L}, std::vector<int64_t>(r.lpNoiseLevels, r.lpNoiseLevels + L)));
    arrays.push_back(exporter::int64Array(
        "pulses", {P}, std::vector<int64_t>(r.wPulseValues, r.wPulseValues + P)));
    arrays.push_back(exporter::int64Array("repeats", {}, {r.repeats}));
    const auto table = [&](const char* name, auto value) {
        std::vector<int64_t> cells;
        for (uint16_t k = 0; k < L; ++k)
            for (uint16_t j = 0; j < P; ++j)
                cells.push_back(value(k, j));
        arrays.push_back(exporter::int64Array(name, shape, cells));
    };
    table("restoring", [&](uint16_t k, uint16_t j) { return r.lpRestoringErrors()[k][j]; });
    table("detection", [&](uint16_t k, uint16_t j) { return r.lpDetectionErrors[k][j]; });
    table("recognition", [&](uint16_t k, uint16_t j) { return r.lpRecognitionErrors[k][j]; });
    table("etalon", [&](uint16_t k, uint16_t j) { return report.cell(k, j).wrongEtalons; });
    std::vector<double> se[4];
    for (uint16_t k = 0; k < L; ++k)
        for (uint16_t j = 0; j < P; ++j) {
            const simulation::CellStatistics e = report.standardErrors(k, j);
            se[0].push_back(e.restoring);
            se[1].push_back(e.detection);
            se[2].push_back(e.recognition);
            se[3].push_back(e.etalon);
        }
    const char* names[4] = {"restoring_se", "detection_se", "recognition_se", "etalon_se"};
    for (int t = 0; t < 4; ++t)
        arrays.push_back(exporter::float64Array(names[t], shape, se[t]));
    return exporter::npzBytes(arrays);
}

}  // namespace app::batch
