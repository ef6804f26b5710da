#include "simulation_plot.h"

namespace cli {

void addPlotOptions(CLI::App& cmd, PlotOptions& o) {
    cmd.add_option("--plot", o.file, "Save the error curves as a picture (.png, .bmp or .pcx)");
    cmd.add_option("--graph", o.graph,
                   "The curves: restoring, detection or recognition errors, or the share of "
                   "pulses assigned the wrong etalon (etalon)")
        ->check(CLI::IsMember(kGraphNames))
        ->capture_default_str();
    cmd.add_option("--view", o.view, "One curve per pulse count, or their summary")
        ->check(CLI::IsMember(kViewNames))
        ->capture_default_str();
    cmd.add_flag("--bounds", o.bounds,
                 "With recognition or etalon curves: add the correlation bounds");
    cmd.add_option("--upper-bound", o.upperBound, "A fixed top of the error axis (above 0)")
        ->check(CLI::PositiveNumber);
    cmd.add_option("--plot-size", o.size, "The picture's size in pixels, WxH")
        ->capture_default_str();
}

}  // namespace cli
