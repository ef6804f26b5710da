#include "long_process.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "app/app_settings.h"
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

// The text report lists at most this many found pulses.
constexpr size_t kListedPulses = 40;

void printText(const ProcessPlan& plan, const engine::LongOutcome& out, const app::AppSettings& a) {
    const std::span<const int16_t> s = *plan.observed;
    const auto [lo, hi] = std::minmax_element(s.begin(), s.end());
    std::printf("input: %s (%s), %zu samples, values %d..%d\n", plan.observedName.c_str(),
                plan.observedFormat.c_str(), s.size(), int{*lo}, int{*hi});
    const char* task = engine::chainsTaskName(a.wTaskKind);
    std::printf("task: %s, series: %s, procedure: %s", task ? task : "-",
                series::seriesKindName(a.wSeriesKind), engine::procedureName(out.procedure));
    if (out.hasResult)
        std::printf(", result %lld", static_cast<long long>(out.result));
    std::printf(", threads %u\ndetected pulses: %zu\n", plan.threads, out.found.size());
    // A terminal's worth of pulses: the first and the last ones, the rest in the files.
    const size_t count = out.found.size(), head = count > kListedPulses ? kListedPulses / 2 : count;
    const int width = std::max(4, static_cast<int>(std::to_string(count).size()));
    if (count)
        std::printf("%*s  %10s  %6s  %s\n", width, "#", "start", "etalon", "kept");
    for (size_t k = 0; k < count; ++k) {
        if (k == head && count > kListedPulses) {
            std::printf("   ... %zu pulses more (all of them: --found-csv FILE or --json)\n",
                        count - kListedPulses);
            k = count - kListedPulses / 2;
        }
        const engine::LongPulse& p = out.found[k];
        std::printf("%*zu  %10d  %6d  %2d..%d\n", width, k + 1, p.start, p.etalon, p.cutBegin,
                    p.cutEnd);
    }
    if (tupleProcedure(out.procedure))
        std::printf("tuples: %zu, recognized subset: %d\n", out.tuples.size(),
                    out.recognizedSubset);
    std::printf("restoration error: - (no clean series)\n\nchains (%s):\n", chainsKept(out));
    for (size_t i = 0; i < out.chains.size(); ++i)
        std::printf(" %zu. %lld, %zu pulses\n", i + 1,
                    static_cast<long long>(out.chains[i].distance), out.chains[i].pulses.size());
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
        printText(plan, out, settings);
    return 0;
}

}  // namespace cli
