#include "simulation_report.h"

#include <array>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "export/npz_writer.h"
#include "report_json.h"
#include "run_options.h"

namespace app::batch {

namespace {

constexpr const char* kTableNames[4] = {"restoring", "detection", "recognition", "etalon"};

// L rows of P cells from the cells listed row by row.
template <class Value>
nlohmann::json rowsJson(const std::vector<Value>& cells, uint16_t L, uint16_t P) {
    nlohmann::json rows = nlohmann::json::array();
    for (uint16_t k = 0; k < L; ++k)
        rows.push_back(
            std::vector<Value>(cells.begin() + size_t{k} * P, cells.begin() + (size_t{k} + 1) * P));
    return rows;
}

// The standard errors of every cell, row by row, one list per table in kTableNames order.
std::array<std::vector<double>, 4> standardErrorTables(const SimulationReport& report) {
    std::array<std::vector<double>, 4> tables;
    for (uint16_t k = 0; k < report.record->wNoiseLevels; ++k)
        for (uint16_t j = 0; j < report.record->wVariousPulses; ++j) {
            const simulation::CellStatistics e = report.standardErrors(k, j);
            tables[0].push_back(e.restoring);
            tables[1].push_back(e.detection);
            tables[2].push_back(e.recognition);
            tables[3].push_back(e.etalon);
        }
    return tables;
}

nlohmann::json standardErrorsJson(const SimulationReport& report) {
    const auto tables = standardErrorTables(report);
    nlohmann::json out = nlohmann::json::object();
    for (size_t t = 0; t < tables.size(); ++t)
        out[kTableNames[t]] =
            rowsJson(tables[t], report.record->wNoiseLevels, report.record->wVariousPulses);
    return out;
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
          {"etalon", rowsJson(report.wrongEtalonTable(), L, P)}}},
        {"standardErrors", standardErrorsJson(report)},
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
    arrays.push_back(exporter::int64Array("etalon", shape, report.wrongEtalonTable()));
    const auto errors = standardErrorTables(report);
    for (size_t t = 0; t < errors.size(); ++t)
        arrays.push_back(
            exporter::float64Array(std::string(kTableNames[t]) + "_se", shape, errors[t]));
    return exporter::npzBytes(arrays);
}

}  // namespace app::batch
