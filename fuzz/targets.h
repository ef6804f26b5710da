#pragma once
// The readers under test, each fed a file's bytes in memory through the entry point the
// programs use, and the promise every one of them keeps: an input either reads or is refused
// with one message of one line. The libFuzzer harnesses (*_fuzzer.cpp) and the corpus replay
// test share these.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

struct Outcome {
    bool read = false;
    std::string message;          // the refusal, when nothing was read
    const char* fault = nullptr;  // a rule the reader itself broke, found by its harness
};

using Reader = Outcome (*)(std::string_view bytes);

Outcome readSeriesCsv(std::string_view bytes);
Outcome readSeriesTsv(std::string_view bytes);
Outcome readSeriesJson(std::string_view bytes);
Outcome readSeriesNpy(std::string_view bytes);
Outcome readAlphabetJson(std::string_view bytes);
Outcome readAlphabetCsv(std::string_view bytes);
Outcome readMergePartial(std::string_view bytes);
Outcome readUiScript(std::string_view bytes);
Outcome readDialogFields(std::string_view bytes);

struct Target {
    const char* name;  // also the name of its corpus folder and its harness, NAME_fuzzer
    Reader read;
};

inline constexpr Target kTargets[] = {
    {"series_csv", readSeriesCsv},       {"series_tsv", readSeriesTsv},
    {"series_json", readSeriesJson},     {"series_npy", readSeriesNpy},
    {"alphabet_json", readAlphabetJson}, {"alphabet_csv", readAlphabetCsv},
    {"merge_partial", readMergePartial}, {"ui_script", readUiScript},
    {"dialog_fields", readDialogFields},
};

// Null when the outcome keeps the promise, else what is wrong with it.
const char* brokenPromise(const Outcome& outcome);

// The body of a harness: runs `read` on the bytes and stops the process (a finding) when the
// promise is broken.
int runHarness(Reader read, const uint8_t* data, size_t size);

}  // namespace fuzz
