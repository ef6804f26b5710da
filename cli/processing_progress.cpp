#include "processing_progress.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>

#include "simulation_progress.h"

namespace cli {

ProcessingProgress::ProcessingProgress(bool terminal, double quietSeconds)
    : terminal_(terminal), quietSeconds_(quietSeconds), start_(std::chrono::steady_clock::now()) {}

double ProcessingProgress::elapsed() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void ProcessingProgress::show(double share) {
    const double seconds = elapsed();
    const bool done = share >= 1.0;
    if (seconds < quietSeconds_ || (!done && seconds - lastLine_ < (terminal_ ? 0.2 : 10.0)))
        return;
    lastLine_ = seconds;
    shown_ = true;
    const double left = share > 0 ? seconds * (1.0 - share) / share : 0.0;
    std::fprintf(stderr, "%sprocessing: %5.1f%% elapsed %s left %s%s", terminal_ ? "\r" : "",
                 100.0 * std::min(share, 1.0), clockText(seconds).c_str(), clockText(left).c_str(),
                 terminal_ && !done ? " " : "\n");
    open_ = terminal_ && !done;
    std::fflush(stderr);
}

void ProcessingProgress::finish(uint64_t samples) {
    if (!shown_)
        return;
    const double seconds = elapsed();
    std::fprintf(stderr, "%sprocessing: %llu samples in %.1f s (%.0f ns per sample)\n",
                 open_ ? "\n" : "", static_cast<unsigned long long>(samples), seconds,
                 samples ? seconds * 1e9 / double(samples) : 0.0);
}

void StderrProgressHost::runWithProgress(std::string_view title, const ProgressWork& work) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(title.size()), title.data());
    ProcessingProgress progress(isatty(fileno(stderr)) != 0);
    auto show = [&](uint64_t done, uint64_t total) {
        progress.show(total ? double(done) / double(total) : 1.0);
    };
    const std::atomic<bool> never{false};
    work(show, never);
}

}  // namespace cli
