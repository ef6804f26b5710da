#pragma once
// The text report of `process`, one for a series the records hold and for a long recording: the
// series, the task and series kinds in words, the procedure and its result, the restoring error,
// the found pulses as a table (the first and last ones of a long list), the tuples of the tuple
// tasks, and the best chains with their exact distances.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app_settings.h"
#include "engine/long_series.h"
#include "process_request.h"

namespace app::batch {

// What the report says besides the findings.
struct ReportHead {
    std::string series;  // the lines that describe the series, each ending in '\n'
    uint16_t taskKind = 0;
    uint16_t seriesKind = 0;
    unsigned threads = 0;              // shown when not 0 (the long-recording procedures)
    std::optional<int64_t> restoring;  // none for a recorded series: no clean series to compare
    const char* chainsKept = "";       // what the chain rows are
    std::vector<int32_t> subset;       // the tuple looked for (tuple detection)
    std::vector<std::vector<int32_t>> tuples;  // the stored tuples (tuple recognition)
};

// A found list longer than this shows its first and last half of it.
inline constexpr size_t kReportedPulses = 40;

// The report of a run: `findings` as a long recording's procedures leave them (recordFindings
// gives a record run's in that form).
std::string processReport(const ReportHead& head, const engine::LongOutcome& findings);

// The findings of runProcessPlan: the found pulses and tuples of the series record, the chain
// rows of the chains record (with their exact distances), the procedure and its result.
engine::LongOutcome recordFindings(const AppSettings& settings);

// The head of a run on the records; `restoring` as restoringJson gives it.
ReportHead recordReportHead(const ProcessPlan& plan, const AppSettings& settings,
                            const nlohmann::json& restoring);
// The head of a run on a long recording.
ReportHead longReportHead(const ProcessPlan& plan, const engine::LongOutcome& outcome);

// 1234567 -> "1,234,567"; -8986536932 -> "-8,986,536,932".
std::string groupedDigits(int64_t value);

}  // namespace app::batch
