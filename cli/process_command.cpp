// ardentix-cli process: generate a series as the application's "next data" pipeline does, or
// read a recorded one (--input), then run the procedure that the dispatch table picks, and report
// the findings and the chains.

#include <cstdio>

#include "app/process_report.h"
#include "app/process_request.h"
#include "app/report_json.h"
#include "commands.h"
#include "common.h"
#include "engine/chains.h"
#include "engine/dispatch.h"
#include "engine/long_series.h"
#include "file_options.h"
#include "io/csv_output.h"
#include "long_process.h"
#include "platform/headless_host.h"
#include "processing_progress.h"
#include "series/generation.h"
#include "series/selection.h"
#include "series/series_header.h"
#include "simulation/driver.h"

namespace cli {

namespace {

int runProcess(const ProcessOptions& o) {
    if (o.files.foundCsv == "-" && o.json)
        throw UsageError("--found-csv - and --json both write to standard output");
    ProcessPlan plan = planProcess(o);
    if (plan.longSeries)
        return runLongProcess(plan, o.json, o.files.foundCsv);
    StderrProgressHost window(1280, 960, !o.json, nullptr);
    app::AppSettings settings;
    if (!runProcessPlan(plan, window, settings)) {
        if (o.json)
            std::printf(
                "%s\n",
                nlohmann::json{{"messages", messagesJson(window.messages())}}.dump().c_str());
        return 1;
    }
    const series::SeriesHeader& h = *settings.lpSeriesHeader;
    const nlohmann::json restoring = restoringJson(plan, window, h);

    // The findings table is written only by a run that reported no message.
    const bool clean = window.messages().empty();
    if (o.files.foundCsv == "-") {
        if (clean)
            std::printf("%s", io::foundCsv(h).c_str());
        return clean ? 0 : 1;
    }
    if (clean && !o.files.foundCsv.empty())
        writeOutputFile(o.files.foundCsv, io::foundCsv(h));
    if (o.json) {
        const nlohmann::json out = processJson(plan, settings, window.messages(), restoring);
        std::printf("%s\n", out.dump().c_str());
    } else {
        std::printf("%s", processReport(recordReportHead(plan, settings, restoring),
                                        recordFindings(settings))
                              .c_str());
    }
    return clean ? 0 : 1;
}

}  // namespace

void addProcessCommand(CLI::App& app, Action& run) {
    auto o = std::make_shared<ProcessOptions>();
    CLI::App* cmd =
        app.add_subcommand("process", "Generate a series (or read one, --input) and process it");
    addSeriesOptions(*cmd, o->series);
    // process takes the pulse count as the series kind says.
    cmd->get_option("--pulses")
        ->description(
            "Pulse count K of the known-count kinds (default: middle of range); the unknown-count "
            "kinds draw it at random");
    cmd->get_option("--random-count")
        ->description(
            "Refused: the series kind decides (the unknown-count kinds draw the count at random)");
    cmd->add_option("--task", o->task, "detection, recognition, joint, series-processing or a code")
        ->capture_default_str();
    cmd->add_option("--series", o->seriesKind,
                    "fixed-whole, fixed-cut, unfixed-whole, unfixed-cut, fixed-tuples, "
                    "unfixed-tuples or a code")
        ->capture_default_str();
    cmd->add_option("--etalons", o->etalons, "Required etalons, e.g. 1,2,3 or a,b,c");
    addCreateLevelOption(*cmd, o->createLevel);
    cmd->add_option("--process-level", o->processLevel,
                    "Saved energy level 0..100 the cut-off pulses are processed with")
        ->capture_default_str();
    cmd->add_option("--tuples", o->tuples,
                    "Stored tuples for tuple recognition, e.g. \"1,2;3,4\" or \"a,b;c,d\"");
    addSeedOption(*cmd, o->series.seed);
    cmd->add_option("--current-tuple", o->currentTuple, "1-based tuple embedded in the series")
        ->capture_default_str();
    cmd->add_option("--proceeding", o->proceeding, "1 complete, 2 probably shifted complete")
        ->capture_default_str();
    addAlphabetFileOption(*cmd, o->files);
    cmd->add_option("--found-csv", o->files.foundCsv,
                    "Write the found pulses as start,etalon,cut_begin,cut_end (- for standard "
                    "output, in place of the report)");
    addInputSeriesOptions(*cmd, o->files);
    cmd->add_flag("--json", o->json, "Print JSON");
    cmd->add_option("--json-samples", o->jsonSamples,
                    "Repeat the samples in the JSON: auto (for series of at most 32767 samples), "
                    "always or never")
        ->capture_default_str();
    cmd->add_option("--threads", o->threads,
                    "Threads for the local fits of a recording longer than 32767 samples (the "
                    "results do not depend on it)")
        ->capture_default_str();
    cmd->callback([o, cmd, &run] {
        o->amplitudeGiven = cmd->count("--amplitude") > 0;
        o->levelsGiven = cmd->count("--create-level") + cmd->count("--process-level") > 0;
        run = [o] { return runProcess(*o); };
    });
}

}  // namespace cli
