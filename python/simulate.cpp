// simulate() and plot(): the run goes on a thread of its own while the calling thread waits
// without the interpreter lock, taking it briefly to call the progress callable and to let
// Python see Ctrl-C; either raising stops the run between cycles, and the exception is raised.

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include <pybind11/stl.h>

#include "app/simulation_request.h"
#include "convert.h"
#include "functions.h"
#include "keywords.h"

namespace ardentix_python {

namespace batch = app::batch;

namespace {

void readSimulateOptions(Keywords& k, batch::SimulateOptions& o) {
    k.text("task", o.task);
    k.text("series", o.seriesKind);
    k.list("etalons", o.etalons);
    k.list("subset", o.subset);
    k.tuples("tuples", o.tuples);
    k.integer("proceeding", o.proceeding, &batch::kProceedingRange);
    k.integer("subset_mode", o.subsetMode, &batch::kSubsetModeRange);
    k.integer("subset_start", o.subsetStart, &batch::kSubsetStartRange);
    k.integer("length", o.length);
    k.integer("tmin", o.tmin);
    k.integer("tmax", o.tmax);
    k.grid("pulses", o.pulses);
    k.grid("noise", o.noise);
    k.integer("repeats", o.repeats);
    k.integer("create_level", o.createLevel, &batch::kLevelRange);
    k.integer("process_level", o.processLevel, &batch::kLevelRange);
    k.integer("independent_noise", o.independentNoise);
    k.integer("amplitude", o.amplitude);
    k.integer("count", o.count);
    k.integer("etalon_length", o.etalonLength);
    k.integer("seed", o.seed);
}

// The alphabet keyword: a file's name, read as --alphabet reads it, or an (M, L) array; it
// excludes the count and the etalon length, as on the command line.
void readSimulateAlphabet(const py::kwargs& kw, const py::object& value,
                          batch::SimulateOptions& o) {
    if (value.is_none())
        return;
    for (const char* keyword : {"count", "etalon_length"})
        if (kw.contains(keyword) && !kw[keyword].is_none())
            throw batch::UsageError(optionName(keyword) + " excludes --alphabet");
    if (py::isinstance<py::str>(value) || py::hasattr(value, "__fspath__")) {
        o.alphabet = py::str(py::module_::import("os").attr("fspath")(value)).cast<std::string>();
        return;
    }
    for (const series::PulseHeader& e : alphabetOf(value))
        o.alphabetSamples.emplace_back(e.lpData.get(), e.lpData.get() + e.wSize);
}

// Runs `run` on a worker thread; the caller's thread (holding the interpreter lock on entry)
// reports progress and watches for Ctrl-C.
class WatchedRun {
  public:
    WatchedRun(const batch::RunDefinition& run, unsigned threads, py::object progress)
        : run_(run), progress_(std::move(progress)) {
        control_.threads = threads;
        control_.cancel = &cancel_;
        control_.progressInterval = std::chrono::milliseconds(50);
        control_.progress = [this](uint64_t done, uint64_t total) {
            done_ = done;
            total_ = total;
        };
    }

    // True when the run completed; raises what the progress callable or Ctrl-C raised.
    bool operator()(batch::WholeSimulation& out) {
        std::thread worker([&] {
            try {
                complete_ = batch::runWholeSimulation(run_, control_, out);
            } catch (...) {
                failure_ = std::current_exception();
            }
            std::lock_guard lock(mutex_);
            finished_ = true;
            finishedSignal_.notify_all();
        });
        std::optional<py::error_already_set> raised;
        uint64_t shown = UINT64_MAX;
        for (bool finished = false; !finished;) {
            {
                py::gil_scoped_release release;
                std::unique_lock lock(mutex_);
                finishedSignal_.wait_for(lock, std::chrono::milliseconds(100),
                                         [&] { return finished_; });
                finished = finished_;
            }
            if (raised)
                continue;
            try {
                if (PyErr_CheckSignals() != 0)
                    throw py::error_already_set();
                if (!progress_.is_none() && (done_ != shown || finished) && total_ > 0) {
                    shown = done_;
                    progress_(shown, total_.load());
                }
            } catch (py::error_already_set& e) {
                raised = std::move(e);
                cancel_ = true;
            }
        }
        worker.join();
        if (raised)
            throw std::move(*raised);
        if (failure_)
            std::rethrow_exception(failure_);
        return complete_;
    }

  private:
    batch::RunDefinition run_;
    py::object progress_;
    batch::SimulationControl control_;
    std::atomic<bool> cancel_{false};
    std::atomic<uint64_t> done_{0}, total_{0};
    std::mutex mutex_;
    std::condition_variable finishedSignal_;
    bool finished_ = false;
    bool complete_ = false;
    std::exception_ptr failure_;
};

nlohmann::json jsonOf(const py::handle& value) {
    const auto text = py::module_::import("json").attr("dumps")(value).cast<std::string>();
    return nlohmann::json::parse(text);
}

}  // namespace

py::object simulate(const py::args& args, const py::kwargs& kwargs) {
    const py::kwargs kw = withPositional("simulate", args, kwargs, {});
    Keywords k(kw);
    batch::SimulateOptions o;
    readSimulateOptions(k, o);
    unsigned threads = 0;
    k.integer("threads", threads);
    const py::object progress = k.object("progress");
    const py::object alphabetValue = k.object("alphabet");
    k.finish("simulate");
    readSimulateAlphabet(kw, alphabetValue, o);
    if (!progress.is_none() && !PyCallable_Check(progress.ptr()))
        throw py::type_error("progress: expected a callable progress(done, total), got " +
                             py::str(progress).cast<std::string>());
    const batch::RunDefinition run = batch::resolveRun(o);
    auto whole = std::make_unique<batch::WholeSimulation>();
    if (!WatchedRun(run, threads, progress)(*whole))
        failedRun("simulate: the run did not complete",
                  batch::messagesJson(whole->prepared.window));
    const batch::SimulationReport& report = whole->report;
    const py::dict tables =
        simulationReport(nlohmann::json::parse(batch::simulationJson(report, false)));
    const simulation::GraphMeasures& m = report.measures;
    const nlohmann::json measures = {{"etEnergy", m.etEnergy},
                                     {"minSq", m.minSq},
                                     {"Rmin", m.Rmin},
                                     {"Rmax", m.Rmax},
                                     {"restoringNormaliser", m.restoringNormaliser},
                                     {"detectionNormaliser", m.detectionNormaliser}};
    const py::object result = py::module_::import("ardentix").attr("SimulationResult")(tables);
    result.attr("definition") = toPython(run.toJson());
    result.attr("graph_measures") = toPython(measures);
    return result;
}

py::object plot(const py::args& args, const py::kwargs& kwargs) {
    const py::kwargs kw = withPositional("plot", args, kwargs, {"result", "path"});
    Keywords k(kw);
    const py::object result = k.object("result");
    batch::PlotOptions o;
    const py::object path = k.object("path");
    if (!path.is_none() && !py::isinstance<py::str>(path) && !py::hasattr(path, "__fspath__"))
        conversionTypeError("path", path);
    if (!path.is_none())
        o.file = py::str(py::module_::import("os").attr("fspath")(path)).cast<std::string>();
    k.text("graph", o.graph);
    k.text("view", o.view);
    k.flag("bounds", o.bounds);
    k.real("upper_bound", o.upperBound);
    k.text("plot_size", o.size);
    k.finish("plot");
    if (!py::hasattr(result, "definition") || !py::hasattr(result, "graph_measures"))
        throw py::type_error("plot: expected the result of ardentix.simulate()");
    if (o.file.empty())
        throw batch::UsageError("--plot: the picture needs a file name");
    batch::checkPlotChoices(o);
    batch::checkPlotOptions(o);
    const batch::RunDefinition run =
        batch::RunDefinition::fromJson(jsonOf(result.attr("definition")));
    const nlohmann::json m = jsonOf(result.attr("graph_measures"));
    simulation::GraphMeasures measures;
    measures.etEnergy = m.at("etEnergy").get<int32_t>();
    measures.minSq = m.at("minSq").get<int32_t>();
    measures.Rmin = m.at("Rmin").get<int32_t>();
    measures.Rmax = m.at("Rmax").get<int32_t>();
    measures.restoringNormaliser = m.at("restoringNormaliser").get<double>();
    measures.detectionNormaliser = m.at("detectionNormaliser").get<double>();
    batch::ReportTables tables;
    const char* names[3] = {"restoring", "detection", "recognition"};
    const py::object source = result[py::str("tables")];
    for (size_t t = 0; t < 3; ++t)
        tables[t] = py::module_::import("numpy")
                        .attr("asarray")(source[py::str(names[t])])
                        .attr("tolist")()
                        .cast<std::vector<std::vector<int32_t>>>();
    const auto etalon = py::module_::import("numpy")
                            .attr("asarray")(source[py::str("etalon")])
                            .attr("tolist")()
                            .cast<batch::EtalonTable>();
    const auto start = result[py::str("simulationStartTime")].cast<int64_t>();
    const auto end = result[py::str("simulationEndTime")].cast<int64_t>();
    py::gil_scoped_release release;
    batch::plotFromTables(o, run, tables, etalon, measures, start, end);
    return py::none();
}

}  // namespace ardentix_python
