#include "simulate_options.h"

#include <sstream>
#include <stdexcept>

#include "file_inputs.h"
#include "generation_request.h"
#include "io/input_alphabet.h"
#include "json_fields.h"
#include "platform/text.h"
#include "run_options.h"
#include "series/generation.h"
#include "series/series_header.h"

namespace app::batch {

namespace {

// "a:b" or "a:b:c" into numbers, `form` naming the parts (FROM:TO[:INCR]); throws UsageError.
std::vector<int64_t> parseColonList(const std::string& text, const char* what, const char* form,
                                    size_t least, size_t most) {
    std::vector<int64_t> values;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ':')) {
        const std::optional<int64_t> v = platform::parseInteger(item);
        if (!v)
            throw UsageError(std::string(what) + ": not a number: '" + item + "'");
        values.push_back(*v);
    }
    if (values.size() < least || values.size() > most)
        throw UsageError(std::string(what) + ": expected " + form + " (" +
                         (least == most
                              ? std::to_string(least) + " values"
                              : std::to_string(least) + " or " + std::to_string(most) + " values") +
                         " separated by ':'), got '" + text + "'");
    return values;
}

// The "alphabet" rows of a run file: `count` rows of `length` samples, etalons as a file's must
// be (each energy within 32 bits).
std::vector<std::vector<int16_t>> etalonRows(const nlohmann::json& rows, uint16_t count,
                                             uint16_t length) {
    if (!rows.is_array() || rows.size() != count)
        throw std::runtime_error("'alphabet' is not a list of " + std::to_string(count) + " rows");
    std::vector<std::vector<int16_t>> out;
    std::vector<std::string> where;
    for (const nlohmann::json& row : rows) {
        if (!row.is_array() || row.size() != length)
            throw std::runtime_error("'alphabet' rows are not lists of " + std::to_string(length) +
                                     " samples");
        out.emplace_back();
        for (const nlohmann::json& v : row)
            out.back().push_back(integerValue<int16_t>(v, "alphabet"));
        where.push_back("etalon " + std::to_string(out.size()));
    }
    const auto etalons = io::alphabetFromRows(out, where, "'alphabet'");
    if (!etalons)
        throw std::runtime_error(etalons.error);
    return out;
}

// The etalons of the run: the caller's rows, or the file's (which sets M and L), or none.
void takeAlphabet(const SimulateOptions& o, SeriesOptions& series,
                  std::vector<std::vector<int16_t>>& rows) {
    series::Alphabet etalons;
    if (!o.alphabet.empty()) {
        FileOptions files;
        files.alphabet = o.alphabet;
        etalons = readAlphabetOption(files, series);
    } else if (!o.alphabetSamples.empty()) {
        etalons =
            adoptAlphabet(simulation::alphabetOfSamples(o.alphabetSamples), "alphabet", series);
    }
    for (const series::PulseHeader& e : etalons)
        rows.emplace_back(e.lpData.get(), e.lpData.get() + e.wSize);
}

}  // namespace

nlohmann::json RunDefinition::toJson() const {
    return {{"taskKind", taskKind},
            {"seriesKind", seriesKind},
            {"etalons", etalons},
            {"subset", subset},
            {"tuples", tuples},
            {"proceeding", proceeding},
            {"subsetMode", subsetMode},
            {"subsetStart", subsetStart},
            {"length", length},
            {"tmin", tmin},
            {"tmax", tmax},
            {"etalonLength", etalonLength},
            {"alphabetSize", alphabetSize},
            {"amplitude", amplitude},
            {"pulses", {{"from", pulseFrom}, {"step", pulseStep}, {"count", pulseCount}}},
            {"noise", {{"from", noiseFrom}, {"step", noiseStep}, {"count", noiseCount}}},
            {"repeats", repeats},
            {"createSavedLevel", createLevel},
            {"processSavedLevel", processLevel},
            {"independentNoiseSeed",
             independentNoise ? nlohmann::json(*independentNoise) : nlohmann::json()},
            {"seed", seed ? nlohmann::json(*seed) : nlohmann::json()},
            {"alphabet", etalonSamples.empty() ? nlohmann::json() : nlohmann::json(etalonSamples)}};
}

RunDefinition RunDefinition::fromJson(const nlohmann::json& j) {
    RunDefinition d;
    d.taskKind = integerField<uint16_t>(j, "taskKind");
    d.seriesKind = integerField<uint16_t>(j, "seriesKind");
    d.etalons = integerList<int32_t>(j, "etalons");
    d.subset = integerList<int32_t>(j, "subset");
    const nlohmann::json& tuples = member(j, "tuples");
    if (!tuples.is_array())
        throw std::runtime_error("'tuples' is not a list");
    for (const nlohmann::json& tuple : tuples) {
        d.tuples.emplace_back();
        if (!tuple.is_array())
            throw std::runtime_error("'tuples' is not a list of lists");
        for (const nlohmann::json& v : tuple)
            d.tuples.back().push_back(integerValue<int32_t>(v, "tuples"));
    }
    d.proceeding = integerField<uint16_t>(j, "proceeding");
    d.subsetMode = integerField<uint16_t>(j, "subsetMode");
    d.subsetStart = integerField<uint16_t>(j, "subsetStart");
    d.length = integerField<uint32_t>(j, "length");
    d.tmin = integerField<uint16_t>(j, "tmin");
    d.tmax = integerField<uint16_t>(j, "tmax");
    d.etalonLength = integerField<uint16_t>(j, "etalonLength");
    d.alphabetSize = integerField<uint16_t>(j, "alphabetSize");
    d.amplitude = integerField<int16_t>(j, "amplitude");
    const nlohmann::json& pulses = objectField(j, "pulses");
    d.pulseFrom = integerField<int32_t>(pulses, "from");
    d.pulseStep = integerField<int32_t>(pulses, "step");
    d.pulseCount = integerField<uint16_t>(pulses, "count");
    const nlohmann::json& noise = objectField(j, "noise");
    d.noiseFrom = integerField<int32_t>(noise, "from");
    d.noiseStep = integerField<int32_t>(noise, "step");
    d.noiseCount = integerField<uint16_t>(noise, "count");
    d.repeats = integerField<int32_t>(j, "repeats");
    d.createLevel = integerField<uint16_t>(j, "createSavedLevel");
    d.processLevel = integerField<uint16_t>(j, "processSavedLevel");
    if (!member(j, "independentNoiseSeed").is_null())
        d.independentNoise = integerField<uint64_t>(j, "independentNoiseSeed");
    // Absent from the files of runs made before seeds and own alphabets.
    if (j.contains("seed") && !j.at("seed").is_null())
        d.seed = integerField<uint64_t>(j, "seed");
    if (j.contains("alphabet") && !j.at("alphabet").is_null())
        d.etalonSamples = etalonRows(j.at("alphabet"), d.alphabetSize, d.etalonLength);
    return d;
}

RunDefinition resolveRun(const SimulateOptions& o) {
    RunDefinition d;
    const uint16_t selectedTask = parseTaskKind(o.task);
    d.seriesKind = parseSeriesKind(o.seriesKind);
    d.taskKind = deriveTaskKind(selectedTask, d.seriesKind);

    // The series parameters.
    SeriesOptions series;
    series.length = o.length;
    series.tmin = o.tmin;
    series.tmax = o.tmax;
    series.etalonLength = o.etalonLength;
    series.count = o.count;
    series.amplitude = o.amplitude;
    takeAlphabet(o, series, d.etalonSamples);
    validateSeriesOptions(series);
    d.length = o.length;
    d.tmin = o.tmin;
    d.tmax = o.tmax;
    d.etalonLength = series.etalonLength;
    d.alphabetSize = series.count;
    d.amplitude = series.amplitude;
    d.seed = o.seed;
    const uint16_t minP = series::minPulsesFor(o.length, d.etalonLength, o.tmax);
    const uint16_t maxP = series::maxPulsesFor(o.length, d.etalonLength, o.tmin);

    // The grid.
    int64_t pulseFrom = minP, pulseTo = maxP, pulseStep = 1;
    if (!o.pulses.empty()) {
        const auto p =
            parseColonList(o.pulses, "--pulses", "FROM:TO[:INCR], a grid of pulse counts", 2, 3);
        pulseFrom = p[0];
        pulseTo = p[1];
        if (p.size() == 3)
            pulseStep = p[2];
    }
    if (pulseStep == 0)
        pulseStep = 1;
    if (pulseStep < 0)
        throw UsageError("--pulses: the increment must not be negative");
    if (pulseFrom > pulseTo)
        throw UsageError("--pulses: FROM must not exceed TO");
    const int64_t P = (pulseTo - pulseFrom) / pulseStep + 1;
    if (P > 65535 || !simulation::gridFits16Bits(pulseFrom, pulseStep, P))
        throw UsageError("--pulses: the pulse counts must fit 16 bits");
    const auto n = parseColonList(o.noise, "--noise", "INITIAL:STEPS:INCR", 3, 3);
    if (n[1] < 0 || n[1] > 65535)
        throw UsageError("--noise: STEPS must lie in 0..65535");
    if (!simulation::gridFits16Bits(n[0], n[2], n[1]) || n[0] < 0 ||
        n[0] + n[2] * std::max<int64_t>(n[1] - 1, 0) < 0)
        throw UsageError("--noise: the levels must lie in 0..32767");
    if (o.repeats < 0 || o.repeats > 65535)
        throw UsageError("--repeats must lie in 0..65535");
    d.pulseFrom = int32_t(pulseFrom);
    d.pulseStep = int32_t(pulseStep);
    d.pulseCount = uint16_t(P);
    d.noiseFrom = int32_t(n[0]);
    d.noiseCount = uint16_t(n[1]);
    d.noiseStep = int32_t(n[2]);
    d.repeats = int32_t(o.repeats);

    // The required list, the subset and the tuples.
    d.etalons = requiredList(o.etalons, d.taskKind, d.alphabetSize);
    if (!o.subset.empty())
        d.subset = parseEtalonList(o.subset, "--subset", d.alphabetSize);
    if (!o.tuples.empty())
        d.tuples = parseTuples(o.tuples, d.alphabetSize);
    if (d.tuples.empty() && !d.subset.empty() && d.taskKind == series::kTupleRecognition)
        d.tuples.push_back(d.subset);
    d.proceeding = o.proceeding;
    d.subsetMode = o.subsetMode;
    d.subsetStart = o.subsetStart;
    const uint16_t savedLevel = simulation::kRunDefaults.savedLevel(d.seriesKind);
    d.createLevel = o.createLevel.value_or(savedLevel);
    d.processLevel = o.processLevel.value_or(savedLevel);
    d.independentNoise = o.independentNoise;
    return d;
}

bool prepareRun(const RunDefinition& d, PreparedRun& p) {
    return simulation::prepareRun(p.window, d, p);
}

simulation::SimulationContext runContext(const RunDefinition& d, PreparedRun& p, unsigned threads) {
    simulation::SimulationContext context;
    context.amplitude = d.amplitude;
    context.subsetProceeding = d.proceeding;
    context.streams = &p.streams;
    context.threads = threads;
    context.independentNoiseSeed = d.independentNoise;
    context.kindsInWords = true;
    return context;
}

simulation::RunRequest runRequest(const RunDefinition& d, PreparedRun& p,
                                  const simulation::SimulationContext& context) {
    return {.window = p.window,
            .record = p.record.get(),
            .etalonCount = d.alphabetSize,
            .alphabet = p.alphabet,
            .listCount = uint16_t(p.required.size()),
            .requiredList = p.required.data(),
            .seriesKind = d.seriesKind,
            .taskKind = d.taskKind,
            .createSavedLevel = d.createLevel,
            .processSavedLevel = d.processLevel,
            .seriesRecord = *p.header,
            .context = context};
}

}  // namespace app::batch
