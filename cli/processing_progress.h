#pragma once
// The batch tool's host for `process`: a headless window that shows the progress of long work on
// standard error (its title with the work and the expected time first, then the share done, the
// elapsed and the remaining time), as `simulate` shows its cycles.

#include "platform/headless_host.h"

namespace cli {

class StderrProgressHost : public platform::HeadlessHost {
  public:
    using platform::HeadlessHost::HeadlessHost;
    void runWithProgress(std::string_view title, const ProgressWork& work) override;
};

}  // namespace cli
