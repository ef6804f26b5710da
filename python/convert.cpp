#include "convert.h"

#include "app/run_options.h"
#include "io/input_alphabet.h"
#include "io/sample_value.h"

namespace ardentix_python {

namespace {

constexpr const char* kScaleHint = " (give scale=S to read fractional values as round(value * S))";

py::module_ numpy() {
    return py::module_::import("numpy");
}

// The pulses [{"start", ...}, ...] as a structured array with one int32 field per key.
py::object pulseArray(const nlohmann::json& pulses, const std::vector<const char*>& fields) {
    py::list names;
    for (const char* f : fields)
        names.append(py::make_tuple(f, "<i4"));
    const py::object dtype = numpy().attr("dtype")(names);
    if (!pulses.is_array())
        return py::none();
    py::list rows;
    for (const nlohmann::json& p : pulses) {
        py::list row;
        for (const char* f : fields)
            row.append(p.at(f).get<int64_t>());
        rows.append(py::tuple(row));
    }
    return numpy().attr("array")(rows, py::arg("dtype") = dtype);
}

const std::vector<const char*> kPulseFields{"start", "etalon", "cutBegin", "cutEnd"};
const std::vector<const char*> kTruthFields{"start",  "etalon",   "cutBegin",
                                            "cutEnd", "startMin", "startMax"};

py::object int16Array(const nlohmann::json& values) {
    if (!values.is_array())
        return py::none();
    const auto v = values.get<std::vector<int16_t>>();
    py::array_t<int16_t> out(static_cast<py::ssize_t>(v.size()));
    std::copy(v.begin(), v.end(), out.mutable_data());
    return out;
}

py::object int64Table(const nlohmann::json& rows, size_t columns) {
    py::array_t<int64_t> out(
        {static_cast<py::ssize_t>(rows.size()), static_cast<py::ssize_t>(columns)});
    auto cells = out.mutable_unchecked<2>();
    for (size_t k = 0; k < rows.size(); ++k)
        for (size_t j = 0; j < columns; ++j)
            cells(k, j) = rows[k].at(j).get<int64_t>();
    return out;
}

py::object float64Table(const nlohmann::json& rows, size_t columns) {
    py::array_t<double> out(
        {static_cast<py::ssize_t>(rows.size()), static_cast<py::ssize_t>(columns)});
    auto cells = out.mutable_unchecked<2>();
    for (size_t k = 0; k < rows.size(); ++k)
        for (size_t j = 0; j < columns; ++j)
            cells(k, j) = rows[k].at(j).get<double>();
    return out;
}

}  // namespace

py::object toPython(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return py::none();
        case nlohmann::json::value_t::boolean:
            return py::bool_(j.get<bool>());
        case nlohmann::json::value_t::number_integer:
            return py::int_(j.get<int64_t>());
        case nlohmann::json::value_t::number_unsigned:
            return py::int_(j.get<uint64_t>());
        case nlohmann::json::value_t::number_float:
            return py::float_(j.get<double>());
        case nlohmann::json::value_t::string:
            return py::str(j.get<std::string>());
        case nlohmann::json::value_t::array: {
            py::list out;
            for (const nlohmann::json& item : j)
                out.append(toPython(item));
            return out;
        }
        case nlohmann::json::value_t::object: {
            py::dict out;
            for (const auto& [key, value] : j.items())
                out[py::str(key)] = toPython(value);
            return out;
        }
        default:
            return py::none();
    }
}

py::dict seriesReport(const nlohmann::json& report) {
    py::dict out = toPython(report);
    for (const char* key : {"pure", "noisy"})
        if (report.contains(key))
            out[key] = int16Array(report[key]);
    if (report.contains("truth"))
        out["truth"] = pulseArray(report["truth"], kTruthFields);
    if (report.contains("found")) {
        py::dict found = out["found"];
        found["pulses"] = pulseArray(report["found"]["pulses"], kPulseFields);
    }
    if (report.contains("chains")) {
        py::list chains = out["chains"];
        for (size_t i = 0; i < report["chains"].size(); ++i) {
            py::dict chain = chains[i];
            chain["pulses"] = pulseArray(report["chains"][i]["pulses"], kPulseFields);
        }
    }
    return out;
}

py::dict simulationReport(const nlohmann::json& report) {
    py::dict out = toPython(report);
    const nlohmann::json& grid = report.at("grid");
    const size_t columns = grid.at("pulses").size();
    py::dict g = out["grid"];
    for (const char* axis : {"pulses", "noiseLevels"})
        g[axis] = numpy().attr("array")(toPython(grid.at(axis)), py::arg("dtype") = "int64");
    py::dict tables = out["tables"];
    for (const auto& [name, rows] : report.at("tables").items())
        tables[py::str(name)] = int64Table(rows, columns);
    py::dict errors = out["standardErrors"];
    for (const auto& [name, rows] : report.at("standardErrors").items())
        errors[py::str(name)] = float64Table(rows, columns);
    return out;
}

Samples samplesOf(const py::handle& samples, const std::optional<double>& scale,
                  const std::string& name) {
    Samples out;
    py::array array = numpy().attr("asarray")(samples);
    out.format = py::str(array.dtype()).cast<std::string>();
    if (array.ndim() != 1)
        throw app::batch::UsageError(name + ": expected a 1-D array, got " +
                                     std::to_string(array.ndim()) + " dimensions");
    const char kind = array.dtype().kind();
    const bool native =
        py::isinstance<py::array_t<int16_t>>(array) && array.dtype().attr("isnative").cast<bool>();
    if (native && !scale && array.attr("flags").attr("c_contiguous").cast<bool>()) {
        out.borrowed = array;
        out.view = {static_cast<const int16_t*>(array.data()), static_cast<size_t>(array.size())};
        return out;
    }
    if (kind != 'i' && kind != 'u' && kind != 'f')
        throw py::type_error(name + ": expected numbers, got an array of " + out.format);
    const py::ssize_t n = array.size();
    out.converted.reserve(static_cast<size_t>(n));
    const py::array values = array.attr("astype")(kind == 'f'   ? "float64"
                                                  : kind == 'u' ? "uint64"
                                                                : "int64");
    for (py::ssize_t i = 0; i < n; ++i) {
        const void* p = values.data(i);
        const io::RawNumber number =
            kind == 'f'   ? io::RawNumber::ofFloating(*static_cast<const double*>(p))
            : kind == 'u' ? io::RawNumber::ofUnsigned(*static_cast<const uint64_t*>(p))
                          : io::RawNumber::ofSigned(*static_cast<const int64_t*>(p));
        const auto sample = io::toSample(number, scale, kScaleHint);
        if (!sample)
            throw app::batch::UsageError(name + ": element " + std::to_string(i) + ": " +
                                         sample.error);
        out.converted.push_back(*sample.value);
    }
    out.view = out.converted;
    return out;
}

series::Alphabet alphabetOf(const py::handle& etalons) {
    py::array array = numpy().attr("asarray")(etalons);
    if (array.ndim() != 2)
        throw app::batch::UsageError(
            "alphabet: expected an array of shape (etalons, samples), "
            "got " +
            std::to_string(array.ndim()) + " dimensions");
    const char kind = array.dtype().kind();
    if (kind != 'i' && kind != 'u' && kind != 'f')
        throw py::type_error("alphabet: expected numbers, got an array of " +
                             py::str(array.dtype()).cast<std::string>());
    std::vector<std::vector<int16_t>> rows;
    std::vector<std::string> where;
    for (py::ssize_t m = 0; m < array.shape(0); ++m) {
        const Samples row = samplesOf(array[py::int_(m)], std::nullopt,
                                      "alphabet: etalon " + std::to_string(m + 1));
        rows.emplace_back(row.view.begin(), row.view.end());
        where.push_back("etalon " + std::to_string(m + 1));
    }
    auto read = io::alphabetFromRows(rows, where, "alphabet");
    if (!read)
        throw app::batch::UsageError(read.error);
    return std::move(*read.value);
}

}  // namespace ardentix_python
