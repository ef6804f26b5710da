#include "functions.h"

#include "app/generation_request.h"
#include "app/long_report.h"
#include "app/process_request.h"
#include "convert.h"
#include "keywords.h"
#include "platform/headless_host.h"

namespace ardentix_python {

namespace batch = app::batch;

namespace {

bool isPath(const py::handle& value) {
    return py::isinstance<py::str>(value) || py::hasattr(value, "__fspath__");
}

std::string pathOf(const py::handle& value) {
    return py::str(py::module_::import("os").attr("fspath")(value)).cast<std::string>();
}

// The series keywords of generate and process (all of them with `full`).
void readSeriesOptions(Keywords& k, batch::SeriesOptions& o, bool full) {
    k.integer("length", o.length);
    k.integer("tmin", o.tmin);
    k.integer("tmax", o.tmax);
    k.integer("etalon_length", o.etalonLength);
    k.integer("count", o.count);
    k.integer("amplitude", o.amplitude);
    k.integer("noise", o.noise);
    if (!full)
        return;
    k.integer("pulses", o.pulses);
    k.flag("random_count", o.randomCount);
    k.list("sequence", o.sequence);
    k.list("subset", o.subset);
    k.integer("subset_mode", o.subsetMode, &batch::kSubsetModeRange);
    k.integer("subset_start", o.subsetStart, &batch::kSubsetStartRange);
    k.integer("seed", o.seed);
}

// The command line's exclusions, by the keywords given.
void checkExclusions(const py::kwargs& kw, bool alphabetGiven, bool inputGiven) {
    const auto given = [&](const char* option) {
        std::string keyword = std::string(option).substr(2);
        std::replace(keyword.begin(), keyword.end(), '-', '_');
        return kw.contains(keyword.c_str()) && !kw[keyword.c_str()].is_none();
    };
    if (given("--pulses") && given("--random-count"))
        throw batch::UsageError("--pulses excludes --random-count");
    if (alphabetGiven)
        for (const char* option : batch::kAlphabetFileExcludes)
            if (given(option))
                throw batch::UsageError(std::string(option) + " excludes --alphabet");
    if (inputGiven)
        for (const char* option : batch::kGenerationOnlyOptions)
            if (given(option))
                throw batch::UsageError(std::string(option) + " excludes --input");
    if (!inputGiven)
        for (const char* option : {"--scale", "--input-format", "--column"})
            if (given(option))
                throw batch::UsageError(std::string(option) + " requires --input");
}

// The alphabet keyword: a file read as --alphabet reads it, or an (M, L) array.
std::optional<batch::GivenAlphabet> givenAlphabet(const py::object& value,
                                                  batch::FileOptions& files) {
    if (value.is_none())
        return std::nullopt;
    if (isPath(value)) {
        files.alphabet = pathOf(value);
        return std::nullopt;
    }
    return batch::GivenAlphabet{alphabetOf(value), "alphabet"};
}

}  // namespace

py::kwargs withPositional(const char* function, const py::args& args, const py::kwargs& kwargs,
                          std::initializer_list<const char*> names) {
    if (args.size() > names.size())
        throw py::type_error(std::string(function) + "() takes at most " +
                             std::to_string(names.size()) + " positional arguments (" +
                             std::to_string(args.size()) + " given)");
    py::kwargs out;
    for (const auto& [key, value] : kwargs)
        out[key] = value;
    size_t i = 0;
    for (const char* name : names) {
        if (i >= args.size())
            break;
        if (out.contains(name))
            throw py::type_error(std::string(function) + "() got multiple values for argument '" +
                                 name + "'");
        out[name] = args[i++];
    }
    return out;
}

void failedRun(const std::string& what, const nlohmann::json& messages) {
    std::string text = what;
    for (const nlohmann::json& m : messages)
        text += ": " + m.value("title", std::string()) + ": " + m.value("text", std::string());
    throw py::value_error(text);
}

py::object alphabet(const py::args& args, const py::kwargs& kwargs) {
    const py::kwargs kw =
        withPositional("alphabet", args, kwargs, {"amplitude", "count", "etalon_length"});
    Keywords k(kw);
    batch::SeriesOptions o;
    k.integer("amplitude", o.amplitude);
    k.integer("count", o.count, &batch::kAlphabetCountRange);
    k.aliased("etalon_length", "length", o.etalonLength, &batch::kAlphabetLengthRange);
    k.finish("alphabet");
    batch::validateAlphabetEnergies(o);
    platform::ConsoleWindow window(false);
    series::RandomStreams streams;
    const series::Alphabet etalons = batch::makeAlphabet(window, o, streams);
    if (etalons.empty() || !etalons[0].lpData)
        failedRun("alphabet: no etalons were made", batch::messagesJson(window));
    py::array_t<int16_t> out(
        {static_cast<py::ssize_t>(o.count), static_cast<py::ssize_t>(o.etalonLength)});
    for (size_t m = 0; m < o.count; ++m)
        std::copy(etalons[m].lpData.get(), etalons[m].lpData.get() + o.etalonLength,
                  out.mutable_data(static_cast<py::ssize_t>(m)));
    return out;
}

py::object generate(const py::args& args, const py::kwargs& kwargs) {
    const py::kwargs kw = withPositional("generate", args, kwargs, {});
    Keywords k(kw);
    batch::SeriesOptions o;
    readSeriesOptions(k, o, true);
    k.aliased("create_level", "saved_level", o.savedLevel, &batch::kSavedLevelRange);
    const py::object alphabetValue = k.object("alphabet");
    k.finish("generate");
    checkExclusions(kw, !alphabetValue.is_none(), false);
    batch::FileOptions files;
    std::optional<batch::GivenAlphabet> given = givenAlphabet(alphabetValue, files);
    std::optional<series::Alphabet> etalons;
    if (!files.alphabet.empty())
        etalons = batch::readAlphabetOption(files, o);
    else if (given)
        etalons = batch::adoptAlphabet(std::move(given->etalons), given->name, o);
    nlohmann::json report;
    {
        py::gil_scoped_release release;
        platform::ConsoleWindow window(false);
        const auto header = batch::generateFromOptions(window, o, std::move(etalons));
        report = header ? batch::seriesJson(*header) : nlohmann::json::object();
        report["seed"] = batch::seedJson(o.seed);
        report["messages"] = batch::messagesJson(window);
        if (!header)
            report["failed"] = true;
    }
    if (report.contains("failed"))
        failedRun("generate: no series was made", report["messages"]);
    return seriesReport(report);
}

bool borrowsSamples(const py::handle& samples) {
    const Samples s = samplesOf(samples, std::nullopt);
    return static_cast<bool>(s.borrowed);
}

py::object process(const py::args& args, const py::kwargs& kwargs) {
    const py::kwargs kw = withPositional("process", args, kwargs, {"samples"});
    Keywords k(kw);
    batch::ProcessOptions o;
    readSeriesOptions(k, o.series, true);
    k.text("task", o.task);
    k.text("series", o.seriesKind);
    k.list("etalons", o.etalons);
    k.aliased("create_level", "saved_level", o.createLevel, &batch::kSavedLevelRange);
    k.integer("process_level", o.processLevel);
    k.tuples("tuples", o.tuples);
    k.integer("current_tuple", o.currentTuple);
    k.integer("proceeding", o.proceeding);
    k.real("scale", o.files.read.scale);
    k.text("input_format", o.files.read.format);
    k.text("column", o.files.read.column);
    k.text("json_samples", o.jsonSamples);
    k.integer("threads", o.threads);
    const py::object samplesValue = k.object("samples");
    const py::object alphabetValue = k.object("alphabet");
    k.finish("process");
    o.amplitudeGiven = kw.contains("amplitude") && !kw["amplitude"].is_none();
    for (const char* level : {"create_level", "saved_level", "process_level"})
        o.levelsGiven = o.levelsGiven || (kw.contains(level) && !kw[level].is_none());
    checkExclusions(kw, !alphabetValue.is_none(), !samplesValue.is_none());
    if (!samplesValue.is_none() && !isPath(samplesValue))
        for (const char* option : {"input_format", "column"})
            if (kw.contains(option))
                throw batch::UsageError(optionName(option) + " goes with a file's name as samples");

    std::optional<batch::GivenAlphabet> etalons = givenAlphabet(alphabetValue, o.files);
    std::optional<Samples> samples;
    std::optional<batch::GivenSeries> given;
    if (!samplesValue.is_none() && isPath(samplesValue)) {
        o.files.input = pathOf(samplesValue);
    } else if (!samplesValue.is_none()) {
        batch::checkScale(o.files.read.scale);
        samples = samplesOf(samplesValue, o.files.read.scale);
        given = batch::GivenSeries{samples->view, "samples", samples->format};
    }

    nlohmann::json report;
    {
        // The engine works without the interpreter: other Python threads run meanwhile.
        py::gil_scoped_release release;
        batch::ProcessPlan plan =
            batch::planProcess(o, given ? &*given : nullptr, std::move(etalons));
        platform::HeadlessHost window(1280, 960, false, nullptr);
        app::AppSettings settings;
        if (plan.longSeries) {
            engine::LongControl control;
            control.threads = plan.threads;
            report =
                batch::longProcessJson(plan, batch::runLongPlan(plan, window, settings, control));
        } else if (batch::runProcessPlan(plan, window, settings)) {
            const nlohmann::json restoring =
                batch::restoringJson(plan, window, *settings.lpSeriesHeader);
            report = batch::processJson(plan, settings, window.messages(), restoring);
        } else {
            report = {{"failed", true}, {"messages", batch::messagesJson(window.messages())}};
        }
    }
    if (report.contains("failed"))
        failedRun("process: nothing was processed", report["messages"]);
    return seriesReport(report);
}

}  // namespace ardentix_python
