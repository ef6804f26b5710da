#include "long_process.h"

#include <unistd.h>

#include <cstdio>

#include "app/app_settings.h"
#include "app/process_report.h"
#include "engine/chains.h"
#include "export/atomic_file.h"
#include "platform/headless_host.h"
#include "processing_progress.h"

namespace cli {

namespace {

std::string csvRow(const engine::LongPulse& p) {
    return std::to_string(p.start) + ',' + std::to_string(p.etalon) + ',' +
           std::to_string(p.cutBegin) + ',' + std::to_string(p.cutEnd) + '\n';
}

// The found pulses as start,etalon,cut_begin,cut_end, written row by row: to standard output,
// or to a file that appears whole or not at all.
void writeFoundCsv(const std::string& path, const std::vector<engine::LongPulse>& found) {
    const std::string header = "start,etalon,cut_begin,cut_end\n";
    if (path == "-") {
        std::fputs(header.c_str(), stdout);
        for (const engine::LongPulse& p : found)
            std::fputs(csvRow(p).c_str(), stdout);
        return;
    }
    exporter::AtomicFile file;
    bool ok = file.create(path) && file.write(header.data(), header.size());
    for (size_t i = 0; ok && i < found.size(); ++i) {
        const std::string row = csvRow(found[i]);
        ok = file.write(row.data(), row.size());
    }
    if (!ok || !file.commit())
        throw UsageError(file.error());
}

}  // namespace

int runLongProcess(ProcessPlan& plan, bool json, const std::string& foundCsv) {
    platform::HeadlessHost window(1280, 960, false, nullptr);
    app::AppSettings settings;
    ProcessingProgress progress(isatty(fileno(stderr)) != 0, 1.0);
    engine::LongControl control;
    control.threads = plan.threads;
    control.progress = [&](double done) {
        progress.show(done);
        return true;
    };
    const engine::LongOutcome out = runLongPlan(plan, window, settings, control);
    progress.finish(plan.observed->size());
    if (!foundCsv.empty())
        writeFoundCsv(foundCsv, out.found);
    if (foundCsv == "-")
        return 0;
    if (json)
        std::printf("%s\n", longProcessJson(plan, out).dump().c_str());
    else
        std::printf("%s", processReport(longReportHead(plan, out), out).c_str());
    return 0;
}

}  // namespace cli
