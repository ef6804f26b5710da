// Every file of the fuzzing corpora (fuzz/corpus/<reader>/) run through its reader: each either
// reads or is refused with one message of one line, so an input that once broke a reader stays a
// test of it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "targets.h"

namespace fuzz {
void PrintTo(const Target& target, std::ostream* out) {
    *out << target.name;
}
}  // namespace fuzz

namespace {

namespace fs = std::filesystem;

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CorpusReplay : public testing::TestWithParam<fuzz::Target> {};

TEST_P(CorpusReplay, EveryInputReadsOrIsRefusedWithOneLine) {
    const fs::path folder = fs::path(ARDENTIX_FUZZ_CORPUS) / GetParam().name;
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    size_t files = 0, read = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        const fuzz::Outcome o = GetParam().read(fileBytes(entry.path()));
        const char* broken = fuzz::brokenPromise(o);
        EXPECT_EQ(broken, nullptr) << entry.path() << ": " << broken << ": " << o.message;
        read += o.read ? 1 : 0;
    }
    EXPECT_GT(files, 0u) << folder;
    // Every corpus holds files the program itself writes, which read.
    EXPECT_GT(read, 0u) << folder;
}

INSTANTIATE_TEST_SUITE_P(Readers, CorpusReplay, testing::ValuesIn(fuzz::kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
