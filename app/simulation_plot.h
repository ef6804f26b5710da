#pragma once
// The picture of a finished simulation's error curves, as `simulate --plot`, `merge --plot` and
// the Python module's plot() save it: the same graphs the desktop program's simulation screen
// draws.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "simulate_options.h"
#include "simulation/measures.h"
#include "simulation/rest_error_header.h"

namespace app::batch {

struct PlotOptions {
    std::string file;                    // .png; empty: no picture
    std::string graph = "detection";     // restoring, detection, recognition or etalon
    std::string view = "componentwise";  // componentwise or summary
    bool bounds = false;                 // the recognition bound curves
    std::optional<double> upperBound;    // a fixed top of the error axis
    std::string size = "1280x960";       // WxH in pixels
};

// The values --graph and --view accept.
inline const std::vector<std::string> kGraphNames{"restoring", "detection", "recognition",
                                                  "etalon"};
inline const std::vector<std::string> kViewNames{"componentwise", "summary"};

// Checks --graph, --view and --upper-bound as the command line does while it parses them; throws
// UsageError with its message.
void checkPlotChoices(const PlotOptions& options);

// Checks the options and that the picture file can be created (nothing left behind); throws
// UsageError naming the option.
void checkPlotOptions(const PlotOptions& options);

// Draws the graphs of the complete `record` of `run` and writes the picture; throws
// std::runtime_error with the reason when it cannot be drawn or written.
// `start` and `end` are the run's times the caption shows; `wrongEtalons` (cell (k, j) at
// k * P + j) the counts the etalon graph draws, which the record does not hold.
void writeSimulationPlot(const PlotOptions& options, const RunDefinition& run,
                         const simulation::RestErrorHeader& record,
                         const simulation::GraphMeasures& measures, std::time_t start,
                         std::time_t end, const std::vector<int64_t>& wrongEtalons);

}  // namespace app::batch
