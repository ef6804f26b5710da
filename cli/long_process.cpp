#include "long_process.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/app_settings.h"
#include "engine/chains.h"
#include "export/atomic_file.h"
#include "platform/headless_host.h"
#include "simulation_progress.h"

namespace cli {

namespace {

// Progress of one processing run on stderr, shown once the run has taken a second: a bar
// redrawn in place on a terminal, a line every ten seconds otherwise.
class RunProgress {
  public:
    explicit RunProgress(bool terminal) : terminal_(terminal), start_(Clock::now()) {}
    bool operator()(double done) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
        if (elapsed < 1.0 || (!terminal_ && elapsed - lastLine_ < 10.0 && done < 1.0))
            return true;
        lastLine_ = elapsed;
        shown_ = true;
        const double left = done > 0 ? elapsed * (1.0 - done) / done : 0.0;
        const int percent = static_cast<int>(done * 100.0);
        if (terminal_) {
            std::string bar(static_cast<size_t>(30 * std::clamp(done, 0.0, 1.0)), '#');
            bar.resize(30, '.');
            std::fprintf(stderr, "\rprocess: [%s] %3d%% elapsed %s left %s ", bar.c_str(), percent,
                         clockText(elapsed).c_str(), clockText(left).c_str());
        } else {
            std::fprintf(stderr, "process: %d%% done, elapsed %s, left %s\n", percent,
                         clockText(elapsed).c_str(), clockText(left).c_str());
        }
        std::fflush(stderr);
        return true;
    }
    // Ends the bar's line and says how long the run took (only if progress was shown).
    void finish(uint64_t samples) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
        if (!shown_)
            return;
        std::fprintf(stderr, "%sprocess: %llu samples in %.1f s (%.0f ns per sample)\n",
                     terminal_ ? "\n" : "", static_cast<unsigned long long>(samples), elapsed,
                     samples ? elapsed * 1e9 / double(samples) : 0.0);
    }

  private:
    using Clock = std::chrono::steady_clock;
    bool terminal_;
    Clock::time_point start_;
    double lastLine_ = -1e9;
    bool shown_ = false;
};

nlohmann::json pulsesJson(const std::vector<engine::LongPulse>& pulses) {
    nlohmann::json out = nlohmann::json::array();
    for (const engine::LongPulse& p : pulses)
        out.push_back({{"start", p.start},
                       {"etalon", p.etalon},
                       {"cutBegin", p.cutBegin},
                       {"cutEnd", p.cutEnd}});
    return out;
}

bool tupleProcedure(engine::Procedure p) {
    return p == engine::Procedure::DetectTuplesUnknownNumber ||
           p == engine::Procedure::TuplesDetection;
}

// What the chains rows hold: the tuple detection of a long series keeps the best chain of every
// pulse count while N · maxPulses fits the budget (as the record procedure does), else only the
// best chain over all pulse counts.
const char* chainsKept(const engine::LongOutcome& out) {
    if (out.procedure != engine::Procedure::DetectTuplesUnknownNumber)
        return "ranked end chains";
    return out.everyCount ? "best of every pulse count" : "best over all pulse counts";
}

nlohmann::json reportJson(const BatchRequest& r, uint16_t taskKind, uint16_t seriesKind,
                          const LongProcessReport& report, const engine::LongOutcome& out) {
    const SeriesOptions& o = *r.series;
    const std::vector<int16_t>& samples = *r.observed;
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
    const bool withSamples = report.samples == JsonSamples::Always;
    return {{"seriesLength", N},
            {"tmin", o.tmin},
            {"tmax", o.tmax},
            {"etalonLength", o.etalonLength},
            {"pulses", nullptr},
            {"minPulses", std::max<int64_t>(1, (N + L - 1) / o.tmax)},
            {"maxPulses", (N - L + o.tmin) / o.tmin},
            {"noiseLevel", nullptr},
            {"amplitude", nullptr},
            {"pure", nullptr},
            {"noisy", withSamples ? nlohmann::json(samples) : nlohmann::json()},
            {"truth", nullptr},
            {"input",
             {{"file", report.inputFile},
              {"format", report.inputFormat},
              {"scale", report.scale ? nlohmann::json(*report.scale) : nlohmann::json()}}},
            {"taskKind", taskKind},
            {"seriesKind", seriesKind},
            {"procedure", engine::procedureName(out.procedure)},
            {"result", out.hasResult ? nlohmann::json(out.result) : nlohmann::json()},
            {"restoringError", nullptr},
            {"found", found},
            {"chains", chains},
            {"chainsKept", chainsKept(out)},
            {"threads", report.threads},
            {"messages", nlohmann::json::array()}};
}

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

void printText(const BatchRequest& r, const LongProcessReport& report,
               const engine::LongOutcome& out, const app::AppSettings& a) {
    const std::vector<int16_t>& s = *r.observed;
    const auto [lo, hi] = std::minmax_element(s.begin(), s.end());
    std::printf("input: %s (%s), %zu samples, values %d..%d\n", report.inputFile.c_str(),
                report.inputFormat.c_str(), s.size(), int{*lo}, int{*hi});
    const char* task = engine::chainsTaskName(a.wTaskKind);
    std::printf("task: %s, series: %s, procedure: %s", task ? task : "-",
                series::seriesKindName(a.wSeriesKind), engine::procedureName(out.procedure));
    if (out.hasResult)
        std::printf(", result %lld", static_cast<long long>(out.result));
    std::printf(", threads %u\ndetected pulses: %zu\n", report.threads, out.found.size());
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

JsonSamples parseJsonSamples(const std::string& text) {
    if (text == "auto")
        return JsonSamples::Auto;
    if (text == "always")
        return JsonSamples::Always;
    if (text == "never")
        return JsonSamples::Never;
    throw UsageError("--json-samples must be auto, always or never, not \"" + text + "\"");
}

int runLongProcess(const BatchRequest& request, uint16_t taskKind, uint16_t seriesKind,
                   const LongProcessReport& report) {
    platform::HeadlessHost window(1280, 960, false, nullptr);
    app::AppSettings settings;
    RunProgress progress(isatty(fileno(stderr)) != 0);
    engine::LongControl control;
    control.threads = report.threads;
    control.progress = [&](double done) { return progress(done); };
    const engine::LongOutcome out = runLongBatchProcessing(window, settings, request, control);
    if (!out.refusal.empty())
        throw UsageError(report.inputFile + ": " + out.refusal);
    progress.finish(request.observed->size());
    if (!report.foundCsv.empty())
        writeFoundCsv(report.foundCsv, out.found);
    if (report.foundCsv == "-")
        return 0;
    if (report.json)
        std::printf("%s\n", reportJson(request, taskKind, seriesKind, report, out).dump().c_str());
    else
        printText(request, report, out, settings);
    return 0;
}

}  // namespace cli
