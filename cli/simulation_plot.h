#pragma once
// The picture options of `simulate` and `merge` on the command line; the picture itself is
// app/simulation_plot.h.

#include <CLI/CLI.hpp>

#include "app/simulation_plot.h"
#include "common.h"

namespace cli {

// Registers --plot, --graph, --view, --bounds, --upper-bound and --plot-size.
void addPlotOptions(CLI::App& cmd, PlotOptions& options);

}  // namespace cli
