#include "processing_progress.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>

#include "simulation_progress.h"

namespace cli {

void StderrProgressHost::runWithProgress(std::string_view title, const ProgressWork& work) {
    const bool terminal = isatty(fileno(stderr)) != 0;
    std::fprintf(stderr, "%.*s\n", static_cast<int>(title.size()), title.data());
    const auto start = std::chrono::steady_clock::now();
    double lastLine = -1e9;
    auto show = [&](uint64_t done, uint64_t total) {
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // On a terminal the line is redrawn at most five times a second, else every ten seconds.
        if (done != total && elapsed - lastLine < (terminal ? 0.2 : 10.0))
            return;
        lastLine = elapsed;
        const double left = done ? elapsed * double(total - done) / double(done) : 0.0;
        const double percent = total ? 100.0 * double(done) / double(total) : 100.0;
        std::fprintf(stderr, "%sprocessing: %5.1f%% elapsed %s left %s%s", terminal ? "\r" : "",
                     percent, clockText(elapsed).c_str(), clockText(left).c_str(),
                     terminal && done != total ? " " : "\n");
        std::fflush(stderr);
    };
    const std::atomic<bool> never{false};
    work(show, never);
}

}  // namespace cli
