#pragma once
// ardentix-cli process --input on a recording longer than the series record holds: the
// unknown-count procedure runs on the samples directly, with progress on standard error, and the
// report grows with what was found, not with the samples.

#include <string>

#include "app/long_report.h"
#include "common.h"

namespace cli {

// Runs the plan's procedure on its long recording and reports; returns the exit status. Throws
// UsageError when the procedure cannot run on a long series (nothing is processed then).
// `foundCsv` "-": the found pulses on standard output, in place of the report.
int runLongProcess(ProcessPlan& plan, bool json, const std::string& foundCsv);

}  // namespace cli
