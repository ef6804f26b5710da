// The Python module ardentix: the engine on numpy arrays, one thin layer over the core the
// command line runs (app/): the same option records, checks, messages, defaults and reports.

#include <pybind11/eval.h>
#include <pybind11/pybind11.h>

#include "app/run_options.h"
#include "functions.h"
#include "keywords.h"

namespace py = pybind11;

namespace {

const char* const kAlphabetDoc =
    R"(alphabet(amplitude=128, count=20, etalon_length=20) -> numpy.ndarray

The etalon alphabet made from fresh stream states, as `ardentix-cli alphabet` makes it: an int16
array of shape (count, etalon_length), row m holding etalon m + 1.

amplitude      etalon amplitude A (int16)
count          number of etalons M, 1..1000
etalon_length  etalon length L, 1..10000 (length= is the older name)

Raises ValueError (TypeError for a value of the wrong type) with the command line's message,
e.g. for an amplitude whose etalon energies 32 bits cannot hold.)";

const char* const kSeriesKeywords = R"(
Series keywords (the command line's defaults):
  length=1200, tmin=40, tmax=181, etalon_length=20, count=20, amplitude=128, noise=20
  pulses=None        pulse count K (default: the middle of the feasible range)
  random_count=False draw the pulse count at random (excludes pulses)
  sequence=None      etalon of each pulse, e.g. [1, 2, 3] or "a,b,c" (padded with 1)
  subset=None        subset embedded in the series, e.g. [1, 2, 3] or ["a", "b", "c"]
  subset_mode=4      1 single random, 2 single fixed, 3 multiple random, 4 complete, 5 shifted
  subset_start=1     1-based pulse where embedding starts
  alphabet=None      own etalons: an (M, L) array-like or a file (JSON/CSV/TSV); excludes
                     count and etalon_length
  seed=None          start the random streams from states derived from this 0..2**64-1
                     (default: the fixed initial states); echoed as "seed"
Etalons are named by number or by the letter the program shows for them ("a" is etalon 1).
)";

const char* const kGenerateDoc = R"(generate(**options) -> dict

One noisy series from fresh stream states, as `ardentix-cli generate --json` makes it: a dict
with its keys (seriesLength, tmin, tmax, etalonLength, pulses, minPulses, maxPulses, noiseLevel,
amplitude, pure, noisy, truth, messages); "pure" and "noisy" are int16 arrays, "truth" a
structured array (start, etalon, cutBegin, cutEnd, startMin, startMax); "seed" is the seed
or None.

  create_level=100   saved energy level 0..100 of the generated cut-off pulses (saved_level= is
                     the older name)
)";

const char* const kProcessDoc = R"(process(samples=None, *, alphabet=None, **options) -> dict

Processes a series as `ardentix-cli process --json` does and returns its keys as a dict; the
found pulses ("found"["pulses"]) and each chain's "pulses" are structured arrays (start, etalon,
cutBegin, cutEnd).

samples   None: the series is generated as `process` generates it. Else a 1-D array-like of
          samples (int16 in native order and C layout is used without a copy; other integer
          and float arrays must hold integral values, or give scale=S for round(value * S), in
          -32768..32767, no NaN or infinity), or the name of a series file (CSV, TSV, JSON,
          .npy; input_format= and column= as --input-format and --column). Recordings longer
          than 32767 samples run through the long-series procedures (unknown-count kinds).
scale     with samples: read values as round(value * scale)

Processing keywords (the command line's defaults):
  task="detection"      detection, recognition, joint, series-processing or a code
  series="unfixed-cut"  fixed-whole, fixed-cut, unfixed-whole, unfixed-cut, fixed-tuples,
                        unfixed-tuples or a code
  etalons=None          required etalons, e.g. [1, 3, 5] (default: 1 for detection, all else)
  create_level=75, process_level=75   saved levels of cut-off kinds (saved_level= is the older
                        name of create_level)
  tuples=None           stored tuples for tuple recognition, e.g. [[1, 2], [3, 4]]
  current_tuple=1       1-based tuple embedded in the series
  proceeding=1          1 complete, 2 probably shifted complete
  json_samples="auto"   repeat the samples: auto, always or never
  threads=1             threads for the local fits of a long recording (results do not depend
                        on it)
With samples, the options that only shape generation (length, noise, random_count, sequence,
saved_level, subset_mode, subset_start, create_level, seed) are refused, and pulses is given
exactly when the procedure searches a known number of pulses; amplitude scales the built-in
etalons (refused with an own alphabet). A generated series takes its pulse count as the series
kind says: the unknown-count kinds draw it at random (pulses= is refused with them, and
random_count= always), the others take pulses=; create_level= and process_level= are refused
with the whole-pulse kinds, which use the level 100.

The interpreter lock is released while the engine works. Raises ValueError (TypeError for a
value of the wrong type) with the command line's one-line message; nothing half-done is returned.
)";

const char* const kSimulateDoc = R"(simulate(**options) -> SimulationResult

A statistical simulation as `ardentix-cli simulate --json` runs it, from fresh stream states:
a dict (SimulationResult) with its keys (grid, kinds, tables, standardErrors, measures,
simulationStartTime, simulationEndTime, elapsedSeconds, independentNoiseSeed, seed,
messages).
grid["pulses"] and grid["noiseLevels"] are int64 arrays; each table (restoring, detection,
recognition, etalon: the pulses assigned the wrong etalon) is a 2-D int64 array, rows the noise
levels and columns the pulse counts; standardErrors holds, under the same names, float64 arrays
of each cell's standard error in the units the graphs show.

Keywords (the command line's defaults):
  task="detection", series="unfixed-cut", etalons=None, subset=None, tuples=None
  proceeding=1, subset_mode=4, subset_start=1, length=1200, tmin=40, tmax=181
  pulses=None            (from, to) or (from, to, step); default the feasible range
  noise=(0, 29, 5)       (initial, steps, increment)
  repeats=100
  create_level=None, process_level=None   default 75 for cut-off kinds, else 100
  independent_noise=None seed of the independent 64-bit noise generator
  amplitude=128, count=20, etalon_length=20   the built-in alphabet
  alphabet=None          own etalons: an (M, L) array-like or a file (JSON/CSV/TSV); excludes
                         count and etalon_length
  seed=None              start the random streams from states derived from this 0..2**64-1
Etalons (etalons, subset, tuples) are named by number or letter ("a" is etalon 1).
  threads=0              worker threads (0: all hardware threads); results do not depend on it
  progress=None          a callable progress(done, total), called on this thread while the run
                         goes on; if it raises, the run stops between cycles and the exception
                         is raised

Ctrl-C (KeyboardInterrupt) stops the run between cycles and is raised. The result's plot()
method, or ardentix.plot(result, path, ...), writes the picture `simulate --plot` writes.
)";

const char* const kPlotDoc =
    R"(plot(result, path, *, graph="detection", view="componentwise", bounds=False, upper_bound=None, plot_size="1280x960") -> None

Writes the error curves of a simulate() result as `ardentix-cli simulate --plot` saves them
(.png, .bmp or .pcx by the name's extension).

graph        restoring, detection, recognition or etalon
view         componentwise (one curve per pulse count) or summary
bounds       with graph="recognition" or "etalon": the correlation bounds beside the curves
upper_bound  a fixed top of the error axis (above 0), else rounded up from the largest value
plot_size    "WxH", from 320x240 to 16384x16384
)";

// A dict with the definition of the run and its exact measures, for the picture.
const char* const kSimulationResult = R"(
class SimulationResult(dict):
    """The report of ardentix.simulate(): a dict with the keys of `ardentix-cli simulate --json`.

    definition      the run with every default applied (as the partial result files hold it)
    graph_measures  the normalisations the graphs use, exactly
    """

    definition = None
    graph_measures = None

    def plot(self, path, **options):
        """Writes the picture of the run; see ardentix.plot."""
        return plot(self, path, **options)
)";

}  // namespace

PYBIND11_MODULE(ardentix, m) {
    namespace ap = ardentix_python;
    m.doc() =
        "Ardentix: optimal detection and recognition of pulses in noisy series, on numpy "
        "arrays. The same core, options, defaults, messages and results as ardentix-cli.";
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p)
                std::rethrow_exception(p);
        } catch (const app::batch::UsageError& e) {
            PyErr_SetString(PyExc_ValueError, e.what());
        }
    });
    py::options options;
    options.disable_function_signatures();
    const std::string seriesDoc = std::string(kSeriesKeywords);
    m.def("alphabet", &ap::alphabet, kAlphabetDoc);
    static const std::string generateDoc = std::string(kGenerateDoc) + seriesDoc;
    m.def("generate", &ap::generate, generateDoc.c_str());
    static const std::string processDoc = std::string(kProcessDoc) + seriesDoc;
    m.def("process", &ap::process, processDoc.c_str());
    m.def("simulate", &ap::simulate, kSimulateDoc);
    m.def("plot", &ap::plot, kPlotDoc);
    m.def("_borrows", &ap::borrowsSamples,
          "_borrows(samples) -> bool\n\nWhether process() takes these samples without a copy.");
    py::exec(kSimulationResult, m.attr("__dict__"));
}
