#include "process_request.h"

#include <cstdio>

#include "engine/dispatch.h"
#include "engine/long_series.h"
#include "report_json.h"
#include "series/generation.h"
#include "series/kind_names.h"
#include "series/series_header.h"
#include "simulation/driver.h"

namespace app::batch {

namespace {

// The procedures that search a known number of pulses K (wImpulseQuantity).
bool needsPulseCount(engine::Procedure p) {
    using engine::Procedure;
    return p == Procedure::DetectKnownNumber || p == Procedure::RecognizeKnownNumber ||
           p == Procedure::DetectTuplesKnownNumber || p == Procedure::RecognizeTuplesKnownNumber;
}

// A known-count procedure whose layered tables would pass the memory budget is refused before
// any work (the series is neither generated nor processed).
void refuseTablesOverBudget(const SeriesOptions& so, uint16_t taskKind, uint16_t seriesKind) {
    const engine::Procedure procedure = engine::procedureFor(taskKind, seriesKind);
    if (!needsPulseCount(procedure))
        return;
    const uint16_t minP = series::minPulsesFor(so.length, so.etalonLength, so.tmax);
    const uint16_t maxP = series::maxPulsesFor(so.length, so.etalonLength, so.tmin);
    const uint16_t K = so.pulses ? *so.pulses : static_cast<uint16_t>((minP + maxP) / 2);
    const uint64_t bytes =
        engine::knownCountTableBytes(so.length, so.etalonLength, so.tmin, so.tmax, K);
    if (bytes <= engine::kKnownCountBudgetBytes)
        return;
    char size[32];
    std::snprintf(size, sizeof size, "%.1f GiB", double(bytes) / double(uint64_t{1} << 30));
    throw UsageError(std::string(engine::procedureName(procedure)) + " with " + std::to_string(K) +
                     " pulses in " + std::to_string(so.length) + " samples keeps " + size +
                     " of tables, more than the " +
                     std::to_string(engine::kKnownCountBudgetBytes >> 30) +
                     " GiB a known-count procedure may use: give fewer pulses, a larger --tmin "
                     "or a shorter series, or process with an unknown-count series kind "
                     "(unfixed-whole, unfixed-cut, unfixed-tuples)");
}

// The recorded series's checks. Its length is the series length; the pulse count comes from
// --pulses exactly when the dispatched procedure needs one.
void checkObservedSeries(ProcessPlan& plan) {
    SeriesOptions& so = plan.series;
    const size_t count = plan.observed->size();
    const std::string& name = plan.observedName;
    const bool longSeries = count > series::kMaxSeriesLength;
    const engine::Procedure procedure = engine::procedureFor(plan.taskKind, plan.seriesKind);
    const std::string kinds = std::string(engine::procedureName(procedure)) + ", for " +
                              series::taskKindLabel(plan.taskKind) + " on " +
                              series::seriesKindLabel(plan.seriesKind) + ",";
    if (needsPulseCount(procedure) && longSeries)
        throw UsageError(name + ": " + std::to_string(count) + " samples: " + kinds +
                         " processes a known number of pulses, whose tables grow with the count "
                         "times the length; it takes series of at most " +
                         std::to_string(series::kMaxSeriesLength) +
                         " samples. The unknown-count procedures (series kinds unfixed-whole, "
                         "unfixed-cut, unfixed-tuples) take recordings of any length");
    if (needsPulseCount(procedure) && !so.pulses)
        throw UsageError(kinds + " processes a known number of pulses: give it with --pulses K");
    if (!needsPulseCount(procedure) && so.pulses)
        throw UsageError("--pulses: " + kinds + " finds the number of pulses itself");
    if (count < so.etalonLength)
        throw UsageError(name + ": " + std::to_string(count) +
                         " samples, fewer than the etalon length " +
                         std::to_string(so.etalonLength));
    so.length = static_cast<uint32_t>(count);
    plan.longSeries = longSeries;
}

// The samples to process: --input's or the caller's.
// A generated series takes its pulse count as the series kind says, as the desktop program's
// series do: the unknown-count kinds draw it at random (and the procedure finds it), the others
// take --pulses, the middle of the feasible range by default.
void checkGeneratedCount(const ProcessPlan& plan) {
    if (plan.series.randomCount)
        throw UsageError(
            "--random-count: process takes the pulse count as the series kind says: the "
            "unknown-count kinds (unfixed-whole, unfixed-cut, unfixed-tuples) draw it at random, "
            "the others take --pulses");
    if (plan.series.pulses && series::isUnknownNumberKind(plan.seriesKind))
        throw UsageError("--pulses: " + series::seriesKindLabel(plan.seriesKind) +
                         " draws its pulse count at random and the procedure finds it; --pulses "
                         "sets the count of the known-count kinds (fixed-whole, fixed-cut, "
                         "fixed-tuples)");
}

void takeObservedSeries(const ProcessOptions& o, const GivenSeries* given, ProcessPlan& plan) {
    if (given) {
        plan.observed = given->samples;
        plan.observedName = given->name;
        plan.observedFormat = given->format;
        plan.scale = o.files.read.scale;
    } else if (!o.files.input.empty()) {
        plan.input = readInputOption(o.files);
        plan.observed = std::span<const int16_t>(plan.input->samples);
        plan.observedFile = plan.observedName = o.files.input;
        plan.observedFormat = plan.input->format;
        plan.scale = o.files.read.scale;
    }
    if (plan.observed)
        checkObservedSeries(plan);
    else
        checkGeneratedCount(plan);
}

// The required list, the subset and the tuples of the tuple tasks.
void checkSelection(const ProcessOptions& o, ProcessPlan& plan) {
    const SeriesOptions& so = plan.series;
    if (plan.tupleTask && !series::isTupleKind(plan.seriesKind) && o.series.subset.empty())
        throw UsageError(series::taskKindLabel(plan.taskKind) + " on " +
                         series::seriesKindLabel(plan.seriesKind) +
                         " needs --subset, the tuple to look for");
    if (series::isTupleKind(plan.seriesKind) && o.series.subset.empty() && o.tuples.empty())
        throw UsageError("the tuple series " + series::seriesKindLabel(plan.seriesKind) +
                         " needs --subset, the tuple embedded in it (or --tuples for "
                         "recognition)");
    if (o.proceeding < 1 || o.proceeding > 2)
        throw UsageError("--proceeding must be 1 or 2");
    if (!o.etalons.empty())
        plan.required = parseEtalonList(o.etalons, "--etalons", so.count);
    if (!o.series.subset.empty())
        plan.subset = parseEtalonList(o.series.subset, "--subset", so.count);
    if (!o.tuples.empty())
        plan.tuples = parseTuples(o.tuples, so.count);
    if (plan.taskKind == series::kTupleRecognition && plan.tuples.empty())
        plan.tuples.push_back(plan.subset);
    if (!plan.tuples.empty() && (o.currentTuple < 1 || o.currentTuple > plan.tuples.size()))
        throw UsageError("--current-tuple must lie in 1.." + std::to_string(plan.tuples.size()));
    if (plan.subset.empty() && !plan.tuples.empty())
        plan.subset = plan.tuples[o.currentTuple - 1];
}

}  // namespace

JsonSamples parseJsonSamples(const std::string& text) {
    if (text == "auto")
        return JsonSamples::Auto;
    if (text == "always")
        return JsonSamples::Always;
    if (text == "never")
        return JsonSamples::Never;
    throw UsageError("--json-samples must be auto, always or never, not \"" + text + "\"");
}

BatchRequest ProcessPlan::request() {
    BatchRequest r;
    r.series = &series;
    r.seriesKind = seriesKind;
    r.selectedTask = selectedTask;
    r.required = required;
    r.subset = subset;
    r.tuples = tuples;
    r.currentTuple = currentTuple;
    r.proceeding = proceeding;
    r.createLevel = createLevel;
    r.processLevel = processLevel;
    if (alphabet)
        r.alphabet = &*alphabet;
    r.observed = observed;
    return r;
}

const char* recordChainsKept(engine::Procedure p) {
    return p == engine::Procedure::DetectTuplesUnknownNumber ? "best of every pulse count"
                                                             : "ranked end chains";
}

ProcessPlan planProcess(const ProcessOptions& o, const GivenSeries* given,
                        std::optional<GivenAlphabet> givenAlphabet) {
    ProcessPlan plan;
    plan.series = o.series;
    if (givenAlphabet)
        plan.alphabet =
            adoptAlphabet(std::move(givenAlphabet->etalons), givenAlphabet->name, plan.series);
    else if (!o.files.alphabet.empty())
        plan.alphabet = readAlphabetOption(o.files, plan.series);
    plan.seriesKind = parseSeriesKind(o.seriesKind);
    plan.selectedTask = parseTaskKind(o.task);
    plan.taskKind = deriveTaskKind(plan.selectedTask, plan.seriesKind);
    takeObservedSeries(o, given, plan);
    if (o.amplitudeGiven && plan.observed && plan.alphabet)
        throw UsageError(
            "--amplitude scales the built-in etalons; a recorded series processed with "
            "the etalons of --alphabet has none to scale (give the etalons on the "
            "series's scale instead)");
    plan.jsonSamples = parseJsonSamples(o.jsonSamples);
    if (o.threads < 1 || o.threads > 256)
        throw UsageError("--threads must lie in 1..256");
    plan.threads = o.threads;
    validateSeriesOptions(plan.series,
                          plan.longSeries ? uint64_t{INT32_MAX} : series::kMaxSeriesLength);
    refuseTablesOverBudget(plan.series, plan.taskKind, plan.seriesKind);
    plan.tupleTask =
        plan.taskKind == series::kTupleDetection || plan.taskKind == series::kTupleRecognition;
    checkSelection(o, plan);
    plan.currentTuple = o.currentTuple;
    plan.proceeding = o.proceeding;

    // Whole-pulse kinds are generated and processed with the level 100.
    const bool cutOff = series::isCutOffKind(plan.seriesKind);
    if (o.levelsGiven && !cutOff)
        throw UsageError(
            "--create-level and --process-level act on the cut-off kinds (fixed-cut, "
            "unfixed-cut); " +
            series::seriesKindLabel(plan.seriesKind) +
            " holds whole pulses, made and processed with the level 100");
    plan.createLevel = cutOff ? o.createLevel : 100;
    plan.processLevel = cutOff ? o.processLevel : 100;
    if (plan.createLevel > 100 || plan.processLevel > 100)
        throw UsageError("levels must lie in 0..100");
    return plan;
}

bool runProcessPlan(ProcessPlan& plan, platform::HostWindow& window, AppSettings& settings) {
    runBatchProcessing(window, settings, plan.request());
    return settings.lpSeriesHeader && settings.lpChainsHeader;
}

nlohmann::json restoringJson(const ProcessPlan& plan, platform::Window& window,
                             const series::SeriesHeader& header) {
    // A recorded series has no clean series to measure the restoration against.
    return plan.observed ? nlohmann::json()
                         : nlohmann::json(simulation::restoringSquaredError(window, header));
}

nlohmann::json processJson(const ProcessPlan& plan, const AppSettings& settings,
                           const std::vector<platform::Message>& messages,
                           const nlohmann::json& restoring) {
    const series::SeriesHeader& h = *settings.lpSeriesHeader;
    const engine::ProcessingOutcome outcome =
        settings.lastProcessing.value_or(engine::ProcessingOutcome{});
    nlohmann::json out = seriesJson(h);
    if (plan.jsonSamples == JsonSamples::Never)
        out["pure"] = out["noisy"] = nullptr;
    if (plan.observed) {
        for (const char* key : {"pure", "truth", "noiseLevel", "amplitude"})
            out[key] = nullptr;
        if (h.wImpulseQuantity == 0)
            out["pulses"] = nullptr;
        out["input"] = inputJson(plan);
    }
    out["seed"] = seedJson(plan.series.seed);
    out["taskKind"] = plan.taskKind;
    out["seriesKind"] = plan.seriesKind;
    out["procedure"] = engine::procedureName(outcome.procedure);
    out["result"] = outcome.hasResult ? nlohmann::json(outcome.result) : nlohmann::json();
    out["restoringError"] = restoring;
    out["found"] = foundJson(h, plan.tupleTask);
    out["chains"] = chainsJson(*settings.lpChainsHeader);
    out["chainsKept"] = recordChainsKept(outcome.procedure);
    out["messages"] = messagesJson(messages);
    return out;
}

nlohmann::json inputJson(const ProcessPlan& plan) {
    return {
        {"file", plan.observedFile.empty() ? nlohmann::json() : nlohmann::json(plan.observedFile)},
        {"format", plan.observedFormat},
        {"scale", plan.scale ? nlohmann::json(*plan.scale) : nlohmann::json()}};
}

}  // namespace app::batch
