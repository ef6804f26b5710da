#pragma once
// The keyword arguments of the Python functions, read into the option records the command line
// fills: a keyword is the long option with underscores (process_level for --process-level), lists
// are Python sequences (or the command line's text), grids are tuples. Values are handed to the
// same parsers and checks as the command line's, so the messages are its messages.

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include <pybind11/pybind11.h>

#include "app/run_options.h"

namespace ardentix_python {

namespace py = pybind11;

// "--process-level" for "process_level".
std::string optionName(const std::string& keyword);

class Keywords {
  public:
    explicit Keywords(const py::kwargs& kwargs);

    bool given(const char* keyword) const;

    // An integer of T's range, else ValueError (TypeError for a value that is not an integer)
    // "Could not convert: --name = value"; with a range, app::batch::checkRange.
    template <class T>
    void integer(const char* keyword, T& target, const app::batch::OptionRange* range = nullptr);
    template <class T>
    void integer(const char* keyword, std::optional<T>& target,
                 const app::batch::OptionRange* range = nullptr) {
        if (given(keyword) && !isNone(keyword)) {
            T value{};
            integer(keyword, value, range);
            target = value;
        } else {
            take(keyword);
        }
    }
    void real(const char* keyword, std::optional<double>& target);
    void text(const char* keyword, std::string& target);
    void flag(const char* keyword, bool& target);
    // A sequence of integers (or etalon letters) as "1,2,3" (a text is taken as it is).
    void list(const char* keyword, std::string& target);
    // One option under two keywords, its name and an older one: either, not both (the
    // command line's message: the option given twice); the messages name the option by its
    // name, as the command line's do.
    template <class T>
    void aliased(const char* keyword, const char* older, T& target,
                 const app::batch::OptionRange* range = nullptr) {
        if (given(keyword) && given(older))
            throw app::batch::UsageError(optionName(keyword) +
                                         ": At Most 1 required but received 2");
        if (given(older))
            kwargs_[keyword] = take(older);
        integer(keyword, target, range);
    }
    // A sequence of sequences as "1,2;3,4".
    void tuples(const char* keyword, std::string& target);
    // A tuple as "a:b" or "a:b:c".
    void grid(const char* keyword, std::string& target);
    // The object itself (None when not given).
    py::object object(const char* keyword);

    // TypeError for a keyword no reader took, as Python names an unexpected one.
    void finish(const char* function) const;

  private:
    bool isNone(const char* keyword) const;
    py::object take(const char* keyword);
    py::dict kwargs_;
    std::set<std::string> taken_;
};

// TypeError "Could not convert: --name = value".
[[noreturn]] void conversionTypeError(const std::string& keyword, const py::handle& value);

}  // namespace ardentix_python
