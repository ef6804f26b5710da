#pragma once
// JSON views of the processing results, shared by `process --json` and the `ui` state.

#include <nlohmann/json.hpp>

#include "engine/chains.h"
#include "series/records.h"
#include "simulation/rest_error_header.h"

namespace app::batch {

// [{"start", "etalon", "cutBegin", "cutEnd"}, ...] of n pulses.
nlohmann::json pulsesJson(const int16_t* start, const int16_t* etalon, const int16_t* cutBegin,
                          const int16_t* cutEnd, int n);
// {"pulses", "count"} of the findings, plus "tuples" and "recognizedSubset" for tuple tasks.
nlohmann::json foundJson(const series::SeriesHeader& header, bool tupleTask);
// [{"distance", "pulses"}, ...] of the held chains.
nlohmann::json chainsJson(const engine::ChainsHeader& chains);

// The L rows of P cells of one table of a simulation record.
nlohmann::json tableJson(int32_t** table, uint16_t L, uint16_t P);
// {"pulses", "noiseLevels", "repeats"} of a simulation record.
nlohmann::json simulationGridJson(const simulation::RestErrorHeader& record);
// {"seriesKind", "taskKind", "seriesName", "taskName", "createSavedLevel", "processSavedLevel"}.
nlohmann::json simulationKindsJson(const simulation::RestErrorHeader& record);
// The whole record: {"grid", "kinds", "repeats", "ifComplete", "tables"}, the tables by name
// in record order ("restoring", "detection", "spare1", "recognition", "spare2", "spare3").
nlohmann::json simulationRecordJson(const simulation::RestErrorHeader& record);

}  // namespace app::batch
