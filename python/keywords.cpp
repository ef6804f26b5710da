#include "keywords.h"

#include <algorithm>
#include <limits>

namespace ardentix_python {

namespace {

std::string shown(const py::handle& value) {
    return py::str(value).cast<std::string>();
}

// The integer an object stands for (anything with __index__ but a bool); null when it is none.
std::optional<py::int_> asInteger(const py::handle& value) {
    if (PyBool_Check(value.ptr()) || !PyIndex_Check(value.ptr()))
        return std::nullopt;
    PyObject* index = PyNumber_Index(value.ptr());
    if (!index) {
        PyErr_Clear();
        return std::nullopt;
    }
    return py::reinterpret_steal<py::int_>(index);
}

// An item of a list: an integer, or an etalon's letter (one character, which the list's parser
// checks); any other text is of the wrong type.
std::string itemText(const py::handle& item, const std::string& keyword) {
    if (py::isinstance<py::str>(item) && py::len(item) == 1)
        return item.cast<std::string>();
    const auto number = asInteger(item);
    if (!number)
        throw py::type_error(optionName(keyword) + ": not a number: '" + shown(item) + "'");
    return shown(*number);
}

std::string joined(const py::handle& value, const std::string& keyword, const char* separator) {
    if (py::isinstance<py::str>(value))
        return value.cast<std::string>();
    if (!py::isinstance<py::sequence>(value) && !py::hasattr(value, "__iter__"))
        conversionTypeError(keyword, value);
    std::string out;
    bool first = true;
    for (const py::handle item : value) {
        out += (first ? "" : separator) + itemText(item, keyword);
        first = false;
    }
    return out;
}

}  // namespace

std::string optionName(const std::string& keyword) {
    std::string name = "--" + keyword;
    std::replace(name.begin(), name.end(), '_', '-');
    return name;
}

void conversionTypeError(const std::string& keyword, const py::handle& value) {
    throw py::type_error("Could not convert: " + optionName(keyword) + " = " + shown(value));
}

Keywords::Keywords(const py::kwargs& kwargs) : kwargs_(kwargs) {}

bool Keywords::given(const char* keyword) const {
    return kwargs_.contains(keyword);
}

bool Keywords::isNone(const char* keyword) const {
    return given(keyword) && kwargs_[keyword].is_none();
}

py::object Keywords::take(const char* keyword) {
    taken_.insert(keyword);
    return given(keyword) ? py::object(kwargs_[keyword]) : py::object(py::none());
}

py::object Keywords::object(const char* keyword) {
    return take(keyword);
}

template <class T>
void Keywords::integer(const char* keyword, T& target, const app::batch::OptionRange* range) {
    const py::object value = take(keyword);
    if (!given(keyword))
        return;
    const auto number = asInteger(value);
    if (!number)
        conversionTypeError(keyword, value);
    int overflow = 0;
    const long long v = PyLong_AsLongLongAndOverflow(number->ptr(), &overflow);
    const bool fits = overflow == 0 && v >= static_cast<long long>(std::numeric_limits<T>::min()) &&
                      (v < 0 || static_cast<unsigned long long>(v) <=
                                    static_cast<unsigned long long>(std::numeric_limits<T>::max()));
    if constexpr (std::is_same_v<T, uint64_t>) {
        if (overflow > 0 || (overflow == 0 && v >= 0)) {
            const unsigned long long u = PyLong_AsUnsignedLongLong(number->ptr());
            if (PyErr_Occurred()) {
                PyErr_Clear();
                throw py::value_error("Could not convert: " + optionName(keyword) + " = " +
                                      shown(value));
            }
            target = u;
            return;
        }
    }
    // As on the command line, the range is checked before the value is converted to T.
    if (range && overflow == 0)
        app::batch::checkRange(*range, v, optionName(keyword).c_str());
    if (!fits)
        throw py::value_error("Could not convert: " + optionName(keyword) + " = " + shown(value));
    target = static_cast<T>(v);
}

template void Keywords::integer(const char*, uint16_t&, const app::batch::OptionRange*);
template void Keywords::integer(const char*, int16_t&, const app::batch::OptionRange*);
template void Keywords::integer(const char*, uint32_t&, const app::batch::OptionRange*);
template void Keywords::integer(const char*, int64_t&, const app::batch::OptionRange*);
template void Keywords::integer(const char*, uint64_t&, const app::batch::OptionRange*);

void Keywords::real(const char* keyword, std::optional<double>& target) {
    const py::object value = take(keyword);
    if (!given(keyword) || value.is_none())
        return;
    if (PyBool_Check(value.ptr()) || !(PyFloat_Check(value.ptr()) || PyLong_Check(value.ptr()) ||
                                       asInteger(value) || py::hasattr(value, "__float__")))
        conversionTypeError(keyword, value);
    target = py::float_(value).cast<double>();
}

void Keywords::text(const char* keyword, std::string& target) {
    const py::object value = take(keyword);
    if (!given(keyword) || value.is_none())
        return;
    if (py::isinstance<py::str>(value))
        target = value.cast<std::string>();
    else if (const auto number = asInteger(value))  // a kind code, as the command line takes it
        target = shown(*number);
    else
        conversionTypeError(keyword, value);
}

void Keywords::flag(const char* keyword, bool& target) {
    const py::object value = take(keyword);
    if (!given(keyword))
        return;
    if (!PyBool_Check(value.ptr()))
        conversionTypeError(keyword, value);
    target = value.cast<bool>();
}

void Keywords::list(const char* keyword, std::string& target) {
    const py::object value = take(keyword);
    if (given(keyword) && !value.is_none())
        target = joined(value, keyword, ",");
}

void Keywords::tuples(const char* keyword, std::string& target) {
    const py::object value = take(keyword);
    if (!given(keyword) || value.is_none())
        return;
    if (py::isinstance<py::str>(value)) {
        target = value.cast<std::string>();
        return;
    }
    if (!py::hasattr(value, "__iter__"))
        conversionTypeError(keyword, value);
    std::string out;
    bool first = true;
    for (const py::handle tuple : value) {
        out += (first ? "" : ";") + joined(tuple, keyword, ",");
        first = false;
    }
    target = out;
}

void Keywords::grid(const char* keyword, std::string& target) {
    const py::object value = take(keyword);
    if (given(keyword) && !value.is_none())
        target = joined(value, keyword, ":");
}

void Keywords::finish(const char* function) const {
    for (const auto& [key, value] : kwargs_) {
        const std::string name = key.cast<std::string>();
        if (!taken_.count(name))
            throw py::type_error(std::string(function) + "() got an unexpected keyword argument '" +
                                 name + "'");
    }
}

}  // namespace ardentix_python
