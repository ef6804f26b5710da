#pragma once
// Progress of a simulation on stderr: a bar redrawn in place on a terminal, a plain line every
// ten seconds otherwise.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace cli {

// h:mm:ss of a number of seconds.
std::string clockText(double seconds);

class ProgressPrinter {
  public:
    // Share 0..1 of the run's work in its first `done` cycles.
    using WorkShare = std::function<double(uint64_t done)>;
    // `label` (e.g. "shard 2/4: ") starts every line. Without `share` every cycle counts the same.
    ProgressPrinter(uint64_t cyclesPerCell, bool terminal, std::string label = "",
                    WorkShare share = nullptr);
    void operator()(uint64_t done, uint64_t total);
    double seconds() const;

  private:
    uint64_t perCell_;
    bool terminal_;
    std::string label_;
    WorkShare share_;
    std::chrono::steady_clock::time_point start_;
    double lastLine_ = -1e9;
};

}  // namespace cli
