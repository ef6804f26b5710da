// Recordings as researchers have them: loud and long. A recording far beyond 32767 samples with
// planted pulses of a large amplitude is processed whole, every start placed exactly, the chain
// distance the exact 64-bit sum, the same on two threads; the report holds what was found, not
// the samples; known-count procedures are refused before any work.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "io/npy_test_util.h"
#include "run_cli.h"
#include "temp_folder.h"

namespace long_recording_test {

namespace fs = std::filesystem;
using nlohmann::json;

// Half-sine pulses of amplitude 3000 over 50 samples, starts 100..200 apart, Gaussian noise of
// sigma 100: energy 2.2·10⁸ per pulse, so the chain costs are far beyond 32 bits.
struct Planted {
    std::vector<int16_t> etalon, samples;
    std::vector<int32_t> starts;
};

// About `length` samples: the series ends 10 samples after the last pulse, so that a chain
// through every pulse explains it whole.
Planted plant(uint32_t length, uint32_t seed) {
    Planted p;
    for (int i = 0; i < 50; ++i)
        p.etalon.push_back(
            static_cast<int16_t>(std::lround(3000 * std::sin(M_PI * (i + 0.5) / 50))));
    std::mt19937 rng(seed);
    for (int64_t start = 20 + rng() % 60; start + 50 <= length; start += 100 + rng() % 101)
        p.starts.push_back(static_cast<int32_t>(start));
    const uint32_t N = static_cast<uint32_t>(p.starts.back()) + 60;
    std::vector<double> x(N, 0.0);
    for (int32_t start : p.starts)
        for (int i = 0; i < 50; ++i)
            x[start + i] += p.etalon[i];
    std::normal_distribution<double> noise(0.0, 100.0);
    for (uint32_t i = 0; i < N; ++i)
        p.samples.push_back(static_cast<int16_t>(std::lround(x[i] + noise(rng))));
    return p;
}

class LongRecording : public ::testing::Test {
  protected:
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // The samples as a little-endian int16 .npy file, as numpy writes them.
    std::string writeNpy(const std::string& name, const std::vector<int16_t>& v) const {
        std::vector<uint8_t> bytes;
        for (int16_t s : v) {
            bytes.push_back(static_cast<uint8_t>(s & 0xff));
            bytes.push_back(static_cast<uint8_t>((s >> 8) & 0xff));
        }
        std::ofstream(path(name), std::ios::binary)
            << npytest::npyBytes("<i2", v.size(), bytes, false);
        return path(name);
    }
    std::string writeSamples(const std::string& name, const std::vector<int16_t>& v) const {
        std::ofstream out(path(name));
        for (int16_t s : v)
            out << s << '\n';
        return path(name);
    }
    std::string writeAlphabet(const std::vector<int16_t>& etalon) const {
        std::ofstream out(path("alphabet.csv"));
        for (size_t i = 0; i < etalon.size(); ++i)
            out << (i ? "," : "") << etalon[i];
        out << '\n';
        return path("alphabet.csv");
    }
    testsupport::CliResult run(const std::string& args) const {
        return testsupport::runCliCommand(ARDENTIX_CLI_PATH, args);
    }

    testsupport::TempFolder folder_{"ardentix-long"};
    const fs::path& dir_ = folder_.path();
};

int64_t exactCost(const Planted& p) {
    int64_t sum = 0;
    for (int32_t m : p.starts)
        for (size_t i = 0; i < p.etalon.size(); ++i)
            sum += int64_t{p.etalon[i]} * (p.etalon[i] - 2 * int64_t{p.samples[m + i]});
    return sum;
}

TEST_F(LongRecording, LoudMillionSamplesAreProcessedWholeAndExactly) {
    const Planted p = plant(1000000, 7);
    const std::string input = writeNpy("long.npy", p.samples);
    const std::string args = "process --input " + input + " --alphabet " + writeAlphabet(p.etalon) +
                             " --task detection --series unfixed-whole --etalons 1 --tmin 100 "
                             "--tmax 200 --json";
    std::string reference;
    for (const char* threads : {"1", "2"}) {
        const testsupport::CliResult r =
            run(args + " --threads " + threads + " --found-csv " + path("found.csv"));
        ASSERT_EQ(0, r.status) << threads;
        const json j = json::parse(r.out);
        EXPECT_EQ(p.samples.size(), j["seriesLength"].get<size_t>());
        EXPECT_TRUE(j["noisy"].is_null());  // the report grows with what was found
        const json& found = j["found"]["pulses"];
        ASSERT_EQ(p.starts.size(), found.size()) << threads;
        for (size_t k = 0; k < p.starts.size(); ++k)
            ASSERT_EQ(p.starts[k], found[k]["start"].get<int32_t>()) << "pulse " << k;
        EXPECT_EQ(exactCost(p), j["chains"][0]["distance"].get<int64_t>());
        EXPECT_EQ(exactCost(p), j["result"].get<int64_t>());
        std::ifstream csv(path("found.csv"));
        std::stringstream buffer;
        buffer << csv.rdbuf();
        const std::string text = buffer.str();
        EXPECT_EQ(p.starts.size() + 1,
                  static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));
        json same = j;
        same.erase("threads");
        if (reference.empty())
            reference = same.dump();
        EXPECT_EQ(reference, same.dump()) << "threads " << threads;
    }
}

// Starts of every planted pulse also for the tuple procedures and recognition, which keep one
// state per phase or per etalon.
TEST_F(LongRecording, EveryUnknownCountTaskPlacesThePlantedStarts) {
    const Planted p = plant(60000, 11);
    const std::string input = writeSamples("long.csv", p.samples);
    const std::string common = "process --input " + input + " --alphabet " +
                               writeAlphabet(p.etalon) + " --tmin 100 --tmax 200 --json ";
    for (const std::string task :
         {"--task detection --series unfixed-cut --process-level 75",
          "--task recognition --series unfixed-whole", "--task joint --series unfixed-whole",
          "--task detection --series unfixed-tuples --subset 1",
          "--task recognition --series unfixed-tuples --tuples 1"}) {
        const testsupport::CliResult r = run(common + task);
        ASSERT_EQ(0, r.status) << task;
        const json found = json::parse(r.out)["found"]["pulses"];
        EXPECT_TRUE(json::parse(r.out)["noisy"].is_null()) << task;
        ASSERT_EQ(p.starts.size(), found.size()) << task;
        for (size_t k = 0; k < p.starts.size(); ++k)
            ASSERT_EQ(p.starts[k], found[k]["start"].get<int32_t>()) << task << " pulse " << k;
    }
}

// The text report of a long recording lists its first and last twenty pulses as the JSON has
// them, says how many it leaves out, and prints the exact 64-bit distance of the best chain.
TEST_F(LongRecording, TextReportListsTheFirstAndLastTwentyPulses) {
    const Planted p = plant(60000, 5);
    const std::string args = "process --input " + writeSamples("long.csv", p.samples) +
                             " --alphabet " + writeAlphabet(p.etalon) +
                             " --tmin 100 --tmax 200 --task joint --series unfixed-whole";
    const testsupport::CliResult text = run(args), data = run(args + " --json");
    ASSERT_EQ(0, text.status);
    const json j = json::parse(data.out);
    const json& found = j["found"]["pulses"];
    ASSERT_GT(found.size(), 40u);
    // The rows as their words: number, start, etalon letter and number, kept samples.
    std::vector<std::string> rows, listed;
    for (size_t k = 0; k < found.size(); ++k)
        if (k < 20 || k >= found.size() - 20)
            rows.push_back(std::to_string(k + 1) + " " +
                           std::to_string(found[k]["start"].get<int>()) + " a 1 0..49");
    std::istringstream in(text.out);
    std::string line, more, best;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string row;
        for (std::string word; words >> word;)
            row += (row.empty() ? "" : " ") + word;
        if (row.ends_with(" 0..49"))
            listed.push_back(row);
        if (row.find("pulses more") != std::string::npos)
            more = row;
        if (row.starts_with("1 -"))
            best = row;
    }
    EXPECT_EQ(rows, listed);
    EXPECT_EQ("\u2026 " + std::to_string(found.size() - 40) +
                  " pulses more (all of them: --found-csv FILE or --json)",
              more);
    std::string distance;
    for (char c : best.substr(2, best.find(' ', 2) - 2))
        if (c != ',')
            distance += c;
    EXPECT_EQ(std::to_string(j["chains"][0]["distance"].get<int64_t>()), distance) << best;
    EXPECT_LT(j["chains"][0]["distance"].get<int64_t>(), int64_t{INT32_MIN});
}

// Known-count procedures keep tables of about K·N cells: beyond the records' length, or beyond
// the memory budget within it, they are refused before any work, nothing written.
// The samples of a long recording are repeated in the JSON on request only.
TEST_F(LongRecording, JsonRepeatsTheSamplesOnRequest) {
    const Planted p = plant(40000, 3);
    const std::string args = "process --input " + writeSamples("long.csv", p.samples) +
                             " --alphabet " + writeAlphabet(p.etalon) +
                             " --tmin 100 --tmax 200 --json --json-samples ";
    for (const char* when : {"auto", "never", "always"}) {
        const testsupport::CliResult r = run(args + when);
        ASSERT_EQ(0, r.status) << when;
        const json noisy = json::parse(r.out)["noisy"];
        if (std::string(when) == "always")
            EXPECT_EQ(json(p.samples), noisy);
        else
            EXPECT_TRUE(noisy.is_null()) << when;
    }
    EXPECT_EQ(2, run(args + "sometimes").status);
}

TEST_F(LongRecording, KnownCountIsRefusedBeforeAnyWork) {
    const std::string input = writeSamples("long.csv", std::vector<int16_t>(50000, 3));
    const struct {
        std::string args, message;
    } cases[] = {
        {"--input " + input + " --series fixed-whole --pulses 400",
         "ardentix-cli: " + input +
             ": 50000 samples: detectKnownNumber, for detection (1) on fixed-whole (1), processes "
             "a known number of "
             "pulses"},
        {"--length 32767 --tmin 1 --series fixed-whole --pulses 20000",
         "ardentix-cli: detectKnownNumber with 20000 pulses in 32767 samples keeps 5.7 GiB of "
         "tables, more than the 4 GiB a known-count procedure may use"},
        {"--length 32767 --tmin 1 --series fixed-cut --task recognition",
         "ardentix-cli: recognizeKnownNumber with 16464 pulses in 32767 samples keeps"},
    };
    for (const auto& c : cases) {
        const testsupport::CliResult r = testsupport::runCliCommand(
            ARDENTIX_CLI_PATH, "process " + c.args + " --found-csv " + path("found.csv"),
            path("err.txt"));
        EXPECT_EQ(2, r.status) << c.args;
        EXPECT_TRUE(r.out.empty()) << c.args;
        std::ifstream file(path("err.txt"));
        const std::string err((std::istreambuf_iterator<char>(file)), {});
        EXPECT_EQ(0u, err.rfind(c.message, 0)) << err;
        EXPECT_EQ(1, std::count(err.begin(), err.end(), '\n')) << err;
        EXPECT_FALSE(fs::exists(path("found.csv"))) << c.args;
    }
}

}  // namespace long_recording_test
