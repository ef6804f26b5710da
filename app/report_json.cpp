#include "report_json.h"

#include <algorithm>

namespace app::batch {

nlohmann::json pulsesJson(const int16_t* start, const int16_t* etalon, const int16_t* b,
                          const int16_t* e, int n) {
    nlohmann::json out = nlohmann::json::array();
    for (int i = 0; i < n; ++i)
        out.push_back(
            {{"start", start[i]}, {"etalon", etalon[i]}, {"cutBegin", b[i]}, {"cutEnd", e[i]}});
    return out;
}

nlohmann::json foundJson(const series::SeriesHeader& h, bool tupleTask) {
    const int n = std::min<int>(h.wDetectedQuantity, h.wPulsesCapacity);
    nlohmann::json found = {{"pulses", pulsesJson(h.lpDetectedStart, h.lpDetectedEtalon,
                                                  h.lpDetectedCutBegin, h.lpDetectedCutEnd, n)},
                            {"count", h.wDetectedQuantity}};
    if (tupleTask) {
        nlohmann::json t = nlohmann::json::array();
        for (int i = 0; i < h.wDetectedTuples && i < h.wPulsesCapacity; ++i)
            t.push_back({{"first", h.lpTupleFirst[i]}, {"last", h.lpTupleLast[i]}});
        found["tuples"] = t;
        found["recognizedSubset"] = h.wRecognizedSubset;
    }
    return found;
}

nlohmann::json chainsJson(const engine::ChainsHeader& c) {
    nlohmann::json rows = nlohmann::json::array();
    for (int r = 0; r < c.wPretenders && r < c.wMaxSize; ++r)
        rows.push_back({{"distance", c.exactDistance ? c.exactDistance[r] : c.distance[r]},
                        {"pulses", pulsesJson(c.lpChainStart[r], c.pulsesList[r],
                                              c.lpChainCutBegin[r], c.lpChainCutEnd[r],
                                              std::min<int>(c.lpChainLength[r], c.wMaxPulses))}});
    return rows;
}

nlohmann::json tableJson(int32_t** table, uint16_t L, uint16_t P) {
    nlohmann::json rows = nlohmann::json::array();
    for (uint16_t k = 0; k < L; ++k)
        rows.push_back(std::vector<int32_t>(table[k], table[k] + P));
    return rows;
}

nlohmann::json simulationGridJson(const simulation::RestErrorHeader& r) {
    return {
        {"pulses", std::vector<int16_t>(r.wPulseValues, r.wPulseValues + r.wVariousPulses)},
        {"noiseLevels", std::vector<int16_t>(r.lpNoiseLevels, r.lpNoiseLevels + r.wNoiseLevels)},
        {"repeats", r.repeats}};
}

nlohmann::json simulationKindsJson(const simulation::RestErrorHeader& r) {
    return {{"seriesKind", r.wSeriesKind},
            {"taskKind", r.wTaskKind},
            {"seriesName", r.lpSeriesName ? r.lpSeriesName : ""},
            {"taskName", r.lpTaskName ? r.lpTaskName : ""},
            {"createSavedLevel", r.wCreateSavedLevel},
            {"processSavedLevel", r.wProcessSavedLevel}};
}

nlohmann::json simulationRecordJson(const simulation::RestErrorHeader& r) {
    static const char* const kTableNames[] = {"restoring",   "detection", "spare1",
                                              "recognition", "spare2",    "spare3"};
    nlohmann::json tables = nlohmann::json::object();
    for (int t = 0; t < 6; ++t)
        tables[kTableNames[t]] = tableJson(r.table(t), r.wNoiseLevels, r.wVariousPulses);
    return {{"grid", simulationGridJson(r)},
            {"kinds", simulationKindsJson(r)},
            {"repeats", r.repeats},
            {"ifComplete", r.ifComplete},
            {"tables", tables}};
}

}  // namespace app::batch
