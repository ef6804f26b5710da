#pragma once
// A recording longer than the series record holds: the unknown-count procedure runs on the
// samples directly, and its report grows with what was found, not with the samples.

#include <nlohmann/json.hpp>

#include "app/app_settings.h"
#include "engine/dispatch.h"
#include "engine/long_series.h"
#include "platform/window.h"
#include "process_request.h"

namespace app::batch {

// The tuple procedures, whose report has the found tuples.
bool tupleProcedure(engine::Procedure procedure);
// What the chains rows hold: the tuple detection of a long series keeps the best chain of every
// pulse count while N · maxPulses fits the budget (as the record procedure does), else only the
// best chain over all pulse counts.
const char* chainsKept(const engine::LongOutcome& outcome);

// Runs the procedure of the plan (plan.longSeries) with `control`; throws UsageError naming the
// recording when the procedure cannot run on a long series (nothing is processed then).
engine::LongOutcome runLongPlan(ProcessPlan& plan, platform::HostWindow& window,
                                AppSettings& settings, const engine::LongControl& control);

// The report of `process --json` on a long recording.
nlohmann::json longProcessJson(const ProcessPlan& plan, const engine::LongOutcome& outcome);

}  // namespace app::batch
