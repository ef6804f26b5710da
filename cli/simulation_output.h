#pragma once
// The outputs of a finished simulation, written the same way by `simulate` and by `merge`: the
// options that ask for them and the writer. An output added here (a new option in
// addOutputOptions, its file in SimulationOutputs) is offered by both commands; what the outputs
// are made of is app/simulation_report.h.

#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "app/simulation_report.h"
#include "atomic_file.h"
#include "simulation_plot.h"

namespace cli {

struct OutputOptions {
    std::string csv;   // FILE or "-" for stdout
    std::string json;  // FILE or "-" for stdout
    std::string npz;   // FILE ending in .npz
    PlotOptions plot;
    bool any() const { return !csv.empty() || !json.empty() || !npz.empty() || !plot.file.empty(); }
};

// Registers --csv, --json, --npz and the picture's options.
void addOutputOptions(CLI::App& cmd, OutputOptions& options);

// The requested output files, opened (as temporary files beside their targets) when made, so
// that a path that cannot be written is refused before the run; written together by write().
class SimulationOutputs {
  public:
    // Throws UsageError for a file that cannot be created.
    explicit SimulationOutputs(const OutputOptions& options);
    // Writes every requested output of `run`; throws std::runtime_error when a file cannot be
    // written (the others that were already renamed stay).
    void write(const SimulationReport& report, const RunDefinition& run);

  private:
    OutputOptions options_;
    std::unique_ptr<AtomicFile> csv_, json_, npz_;
};

}  // namespace cli
