// Tuple detection with an unknown count whose work takes seconds: ardentix-cli process tells the
// cells and the expected time on standard error, then its progress to the end, and the report
// says that the chains are those of every pulse count. A short run prints no progress.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "run_cli.h"

namespace tuple_progress_test {

namespace fs = std::filesystem;

struct ProcessRun {
    int status = -1;
    std::string out, err;
};

ProcessRun process(const std::string& args) {
    const fs::path errors =
        fs::temp_directory_path() / ("tuple_progress_" + std::to_string(::getpid()) + ".txt");
    const testsupport::CliResult r =
        testsupport::runCliCommand(ARDENTIX_CLI_PATH, "process " + args, errors.string());
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(errors);
    return {r.status, r.out, text.str()};
}

const std::string kTuples =
    "--task detection --series unfixed-tuples --subset 3,7,12 --tmax 181 --etalon-length 20 "
    "--noise 1 --json ";

// 32767 samples at Tmin 4: about 1.3·10⁸ cells, some seconds of work.
TEST(TupleProgress, LongRunsShowTheirWorkAndProgressOnStandardError) {
    const ProcessRun r = process(kTuples + "--tmin 4 --length 32767");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("cells (every pulse count), about"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("processing: 100.0%"), std::string::npos) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["chainsKept"], "best of every pulse count");
    EXPECT_EQ(j["chains"].size(), 10u);
    EXPECT_GT(j["found"]["count"].get<int>(), 0);
}

TEST(TupleProgress, ShortRunsPrintNoProgress) {
    const ProcessRun r = process(kTuples + "--tmin 40 --length 1200");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("processing:"), std::string::npos) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["chainsKept"], "best of every pulse count");
}

}  // namespace tuple_progress_test
