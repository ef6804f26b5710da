#pragma once
// The functions of the Python module ardentix; each reads its keywords as keywords.h says,
// runs the same code as the command line's subcommand and returns what its --json prints.

#include <initializer_list>
#include <string>

#include <pybind11/pybind11.h>
#include <nlohmann/json.hpp>

namespace ardentix_python {

namespace py = pybind11;

py::object alphabet(const py::args& args, const py::kwargs& kwargs);
py::object generate(const py::args& args, const py::kwargs& kwargs);
py::object process(const py::args& args, const py::kwargs& kwargs);
py::object simulate(const py::args& args, const py::kwargs& kwargs);
py::object plot(const py::args& args, const py::kwargs& kwargs);

// Whether samples() would take the array without a copy (for the tests).
bool borrowsSamples(const py::handle& samples);

// Positional arguments stored under their keywords (TypeError for too many, or one given twice).
py::kwargs withPositional(const char* function, const py::args& args, const py::kwargs& kwargs,
                          std::initializer_list<const char*> names);

// ValueError with the messages of a run that left no result.
[[noreturn]] void failedRun(const std::string& what, const nlohmann::json& messages);

}  // namespace ardentix_python
