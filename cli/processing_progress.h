#pragma once
// The batch tool's host for `process`: a headless window that shows the progress of long work on
// standard error (its title with the work and the expected time first, then the share done, the
// elapsed and the remaining time), as `simulate` shows its cycles.

#include <chrono>

#include "platform/headless_host.h"

namespace cli {

// One processing run's progress lines on stderr: the share done, the elapsed and the remaining
// time, redrawn in place on a terminal at most five times a second, else a line every ten
// seconds. Nothing before `quietSeconds` have passed.
class ProcessingProgress {
  public:
    ProcessingProgress(bool terminal, double quietSeconds = 0.0);
    // `share` is the part done, 0..1.
    void show(double share);
    // Ends a redrawn line and says how long the run took over `samples` (when a line was shown).
    void finish(uint64_t samples);

  private:
    double elapsed() const;
    bool terminal_;
    double quietSeconds_;
    std::chrono::steady_clock::time_point start_;
    double lastLine_ = -1e9;
    bool shown_ = false;
    bool open_ = false;  // a redrawn line waits for its end
};

class StderrProgressHost : public platform::HeadlessHost {
  public:
    using platform::HeadlessHost::HeadlessHost;
    void runWithProgress(std::string_view title, const ProgressWork& work) override;
};

}  // namespace cli
