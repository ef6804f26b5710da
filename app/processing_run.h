#pragma once
// The run of the processing command: the procedure the task and series kinds pick, on the
// settings' records. Tuple detection with an unknown count does work that grows with the length
// times the pulse count; a run expected to take more than a few seconds goes behind the host's
// progress window (its title tells the work and the expected time) and can be cancelled.

#include <string>

#include "app_settings.h"
#include "engine/dispatch.h"

namespace app {

// Runs expected to take longer than this are shown with progress.
inline constexpr double kSecondsShownWithProgress = 2.0;

// The title of the progress window of a long processing run: the cells and the expected time.
std::string processingProgressTitle(uint64_t cells, double seconds);

// Runs the procedure on lpSeriesHeader and lpChainsHeader. Behind the progress window the records
// belong to the run (the settings hold neither) and are taken back when it ends; a cancelled run
// returns stopped with both records as they were.
engine::ProcessingOutcome runProcessing(AppSettings& app, const engine::ProcessingInput& input);

}  // namespace app
