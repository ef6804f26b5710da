#include "long_report.h"

#include <algorithm>

namespace app::batch {

namespace {

nlohmann::json pulsesJson(const std::vector<engine::LongPulse>& pulses) {
    nlohmann::json out = nlohmann::json::array();
    for (const engine::LongPulse& p : pulses)
        out.push_back({{"start", p.start},
                       {"etalon", p.etalon},
                       {"cutBegin", p.cutBegin},
                       {"cutEnd", p.cutEnd}});
    return out;
}

}  // namespace

bool tupleProcedure(engine::Procedure p) {
    return p == engine::Procedure::DetectTuplesUnknownNumber ||
           p == engine::Procedure::TuplesDetection;
}

const char* chainsKept(const engine::LongOutcome& out) {
    if (out.procedure != engine::Procedure::DetectTuplesUnknownNumber)
        return "ranked end chains";
    return out.everyCount ? "best of every pulse count" : "best over all pulse counts";
}

engine::LongOutcome runLongPlan(ProcessPlan& plan, platform::HostWindow& window,
                                AppSettings& settings, const engine::LongControl& control) {
    engine::LongOutcome out = runLongBatchProcessing(window, settings, plan.request(), control);
    if (!out.refusal.empty())
        throw UsageError(plan.observedName + ": " + out.refusal);
    return out;
}

nlohmann::json longProcessJson(const ProcessPlan& plan, const engine::LongOutcome& out) {
    const SeriesOptions& o = plan.series;
    const std::span<const int16_t> samples = *plan.observed;
    const int64_t N = static_cast<int64_t>(samples.size()), L = o.etalonLength;
    nlohmann::json chains = nlohmann::json::array();
    for (const engine::LongChain& c : out.chains)
        chains.push_back({{"distance", c.distance}, {"pulses", pulsesJson(c.pulses)}});
    nlohmann::json found = {{"pulses", pulsesJson(out.found)}, {"count", out.found.size()}};
    if (tupleProcedure(out.procedure)) {
        nlohmann::json tuples = nlohmann::json::array();
        for (const auto& [first, last] : out.tuples)
            tuples.push_back({{"first", first}, {"last", last}});
        found["tuples"] = tuples;
        found["recognizedSubset"] = out.recognizedSubset;
    }
    const bool withSamples = plan.jsonSamples == JsonSamples::Always;
    return {
        {"seriesLength", N},
        {"tmin", o.tmin},
        {"tmax", o.tmax},
        {"etalonLength", o.etalonLength},
        {"pulses", nullptr},
        {"minPulses", std::max<int64_t>(1, (N + L - 1) / o.tmax)},
        {"maxPulses", (N - L + o.tmin) / o.tmin},
        {"noiseLevel", nullptr},
        {"amplitude", nullptr},
        {"pure", nullptr},
        {"noisy", withSamples ? nlohmann::json(std::vector<int16_t>(samples.begin(), samples.end()))
                              : nlohmann::json()},
        {"truth", nullptr},
        {"input", inputJson(plan)},
        {"taskKind", plan.taskKind},
        {"seriesKind", plan.seriesKind},
        {"procedure", engine::procedureName(out.procedure)},
        {"result", out.hasResult ? nlohmann::json(out.result) : nlohmann::json()},
        {"restoringError", nullptr},
        {"found", found},
        {"chains", chains},
        {"chainsKept", chainsKept(out)},
        {"threads", plan.threads},
        {"messages", nlohmann::json::array()}};
}

}  // namespace app::batch
