#include "simulation_output.h"

#include <iostream>

#include "simulation_table.h"

namespace cli {

namespace {

std::unique_ptr<AtomicFile> openOutput(const std::string& path, const char* option) {
    if (path.empty() || path == "-")
        return nullptr;
    try {
        return std::make_unique<AtomicFile>(path);
    } catch (const std::runtime_error& e) {
        throw UsageError(std::string(option) + ": " + e.what());
    }
}

void put(const std::string& path, AtomicFile* file, const std::string& text) {
    if (path == "-")
        std::cout << text << std::flush;
    else if (file)
        file->commit(text);
}

// One line: what was written where, or where the rest of the results can be written.
std::string whereTheRestIs(const OutputOptions& o) {
    if (!o.any())
        return "the cells of every table: --csv FILE; the grid, the tables and the kinds: --json "
               "FILE; numpy arrays: --npz FILE.npz; the curves: --plot FILE.png\n";
    std::string line = "written:";
    if (!o.csv.empty())
        line += " " + o.csv + " (the cells)";
    if (!o.json.empty())
        line += " " + o.json + " (the grid and the tables)";
    if (!o.npz.empty())
        line += " " + o.npz + " (the tables as numpy arrays)";
    if (!o.plot.file.empty())
        line += " " + o.plot.file + " (the " + o.plot.graph + " curves)";
    return line + "\n";
}

}  // namespace

void addOutputOptions(CLI::App& cmd, OutputOptions& o) {
    cmd.add_option("--csv", o.csv, "Write the cells as CSV to FILE (- for stdout)");
    cmd.add_option("--json", o.json, "Write the grid, tables and kinds as JSON (- for stdout)");
    cmd.add_option("--npz", o.npz,
                   "Write the tables, their standard errors and axes as numpy arrays (FILE.npz)");
    addPlotOptions(cmd, o.plot);
}

SimulationOutputs::SimulationOutputs(const OutputOptions& options)
    : options_(options),
      csv_(openOutput(options.csv, "--csv")),
      json_(openOutput(options.json, "--json")) {
    const std::string& npz = options.npz;
    if (!npz.empty() && (npz.size() < 5 || npz.compare(npz.size() - 4, 4, ".npz") != 0))
        throw UsageError("--npz: the file's name must end in .npz: " + npz);
    npz_ = openOutput(npz, "--npz");
    checkPlotOptions(options.plot);
}

void SimulationOutputs::write(const SimulationReport& report, const RunDefinition& run) {
    if (!options_.csv.empty())
        put(options_.csv, csv_.get(), simulationCsv(report));
    if (!options_.json.empty())
        put(options_.json, json_.get(), simulationJson(report, options_.json != "-") + "\n");
    if (npz_)
        npz_->commit(simulationNpz(report));
    writeSimulationPlot(options_.plot, run, *report.record, report.measures, report.startTime,
                        report.endTime, report.wrongEtalonTable());
    if (options_.csv == "-" || options_.json == "-")
        return;  // standard output holds the table asked for
    std::cout << simulationTable(report, options_.plot.graph) << whereTheRestIs(options_)
              << std::flush;
}

}  // namespace cli
