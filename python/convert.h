#pragma once
// Between the records' JSON and numpy: the reports as Python dicts whose samples are int16
// arrays, whose pulses are structured arrays and whose tables are 2-D int64 arrays; and the
// caller's arrays as samples and etalons, under the command line's rules for files.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <nlohmann/json.hpp>

#include "series/records.h"

namespace ardentix_python {

namespace py = pybind11;

// The JSON as plain Python objects (dict, list, int, float, str, bool, None).
py::object toPython(const nlohmann::json& json);

// A report of generate or process with its arrays: "pure" and "noisy" int16, "truth",
// "found"["pulses"] and every chain's "pulses" structured arrays.
py::dict seriesReport(const nlohmann::json& report);
// A simulation report with its "tables" as 2-D int64 arrays (noise levels x pulse counts) and
// its grid as int64 arrays.
py::dict simulationReport(const nlohmann::json& report);

// The samples of a 1-D array-like. An int16 array in native order and C layout is borrowed (no
// copy; `borrowed` keeps it alive); every other array is converted value by value as the files'
// readers convert them (integral values or `scale`, the 16-bit range, no NaN or infinity), into
// `converted`. Throws UsageError naming the element, TypeError for an array that holds no
// numbers.
struct Samples {
    py::object borrowed;
    std::vector<int16_t> converted;
    std::span<const int16_t> view;
    std::string format;  // the array's dtype, e.g. "int16"
};
Samples samplesOf(const py::handle& samples, const std::optional<double>& scale,
                  const std::string& name = "samples");

// The etalons of an (M, L) array-like, as an alphabet file's rows.
series::Alphabet alphabetOf(const py::handle& etalons);

}  // namespace ardentix_python
