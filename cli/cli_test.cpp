// Runs ardentix-cli as a user would and checks its output and exit status.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "run_cli.h"

namespace cli_test {

using Result = testsupport::CliResult;

Result runCli(const std::string& args) {
    return testsupport::runCliCommand(ARDENTIX_CLI_PATH, args);
}

TEST(Cli, VersionIsPrintedOnStandardOutput) {
    const Result r = runCli("--version");
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("ardentix-cli " ARDENTIX_VERSION "\n", r.out);
}

TEST(CliGenerate, JsonIsReproducibleAndComplete) {
    const Result a = runCli("generate --json --saved-level 75 --pulses 12 --sequence 3,4,5");
    const Result b = runCli("generate --json --saved-level 75 --pulses 12 --sequence 3,4,5");
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(a.out, b.out);
    const auto j = nlohmann::json::parse(a.out);
    for (const char* key :
         {"seriesLength", "tmin", "tmax", "etalonLength", "pulses", "minPulses", "maxPulses",
          "noiseLevel", "amplitude", "pure", "noisy", "truth", "messages"})
        EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["pulses"], 12);
    EXPECT_EQ(j["pure"].size(), 1200u);
    EXPECT_EQ(j["truth"].size(), 12u);
    EXPECT_EQ(j["truth"][0]["etalon"], 3);
    EXPECT_EQ(j["truth"][3]["etalon"], 1);  // padded with 1
    EXPECT_EQ(j["noiseLevel"], 20);
}

TEST(CliGenerate, DefaultPulseCountIsTheMiddleOfTheRange) {
    const auto j = nlohmann::json::parse(runCli("generate --json").out);
    EXPECT_EQ(j["pulses"], 18);
    EXPECT_EQ(j["minPulses"], 6);
    EXPECT_EQ(j["maxPulses"], 30);
}

TEST(CliGenerate, BadInputExitsWithTwo) {
    for (const char* args : {"generate --pulses 31", "generate --tmin 0", "generate --tmin 200",
                             "generate --length abc", "generate --bogus", "generate --sequence 1,x",
                             "generate --etalon-length 200", "generate --length 40000",
                             "generate --pulses 10 --random-count"})
        EXPECT_EQ(runCli(args).status, 2) << args;
}

TEST(CliAlphabet, JsonListsEveryEtalonWithItsEnergy) {
    const Result r = runCli("alphabet --json --count 12 --length 10");
    ASSERT_EQ(r.status, 0);
    const auto j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j["etalons"].size(), 12u);
    EXPECT_EQ(j["etalons"][0]["number"], 1);
    EXPECT_EQ(j["etalons"][0]["energy"], 36000);
    EXPECT_EQ(j["etalons"][11]["samples"].size(), 10u);
}

}  // namespace cli_test

namespace cli_test {

TEST(CliProcess, JsonHasTheFindingsAndTheChains) {
    const Result r = runCli("process --json --task joint --series unfixed-cut --noise 10");
    ASSERT_EQ(r.status, 0);
    const auto j = nlohmann::json::parse(r.out);
    for (const char* key : {"seriesLength", "pure", "noisy", "truth", "taskKind", "seriesKind",
                            "result", "found", "chains", "messages"})
        EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["taskKind"], 4);
    EXPECT_EQ(j["seriesKind"], 8);
    EXPECT_EQ(j["found"]["count"], j["found"]["pulses"].size());
    ASSERT_FALSE(j["chains"].empty());
    EXPECT_EQ(j["chains"][0]["distance"], j["result"]);
    // At low noise the found starts are the true ones, within a few samples.
    ASSERT_EQ(j["found"]["count"], j["pulses"]);
    for (size_t k = 0; k < j["truth"].size(); ++k)
        EXPECT_NEAR(j["found"]["pulses"][k]["start"].get<int>(), j["truth"][k]["start"].get<int>(),
                    4);
}

TEST(CliProcess, EveryTaskAndSeriesKindRuns) {
    const char* tasks[] = {"detection", "recognition", "joint", "series-processing"};
    const char* kinds[] = {"fixed-whole", "fixed-cut",    "unfixed-whole",
                           "unfixed-cut", "fixed-tuples", "unfixed-tuples"};
    for (const char* task : tasks)
        for (const char* kind : kinds) {
            const std::string args = std::string("process --json --length 400 --task ") + task +
                                     " --series " + kind + " --subset 1,3,5";
            const Result r = runCli(args);
            EXPECT_EQ(r.status, 0) << args;
            EXPECT_TRUE(nlohmann::json::accept(r.out)) << args;
        }
}

// The text report: the kinds in words, the found pulses as the JSON has them, and one row per
// chain with its exact distance, its pulse count and its first starts, or a dash for the rows
// that recognition keeps without starts.
TEST(CliProcess, TextReportShowsTheFindingsAndTheChains) {
    const std::string args = "process --task recognition --series fixed-cut --length 2000";
    const Result text = runCli(args);
    ASSERT_EQ(text.status, 0);
    const auto j = nlohmann::json::parse(runCli(args + " --json").out);
    EXPECT_NE(text.out.find("\ntask: recognition (2)\nseries kind: known number of cut-off pulses, "
                            "fixed-cut (2)\nprocedure: recognizeKnownNumber, result "),
              std::string::npos)
        << text.out;
    std::vector<std::vector<std::string>> found, chains;
    std::istringstream in(text.out);
    std::string section;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string word; words >> word;)
            row.push_back(word);
        if (line.starts_with("found pulses:") || line.starts_with("best chains:"))
            section = line.substr(0, 5);
        else if (!line.starts_with("  ") || row.empty() || row[0] == "#")
            continue;
        else if (section == "found")
            found.push_back(row);
        else if (section == "best ")
            chains.push_back(row);
    }
    ASSERT_EQ(found.size(), j["found"]["pulses"].size());
    for (size_t k = 0; k < found.size(); ++k) {
        const auto& p = j["found"]["pulses"][k];
        const int etalon = p["etalon"];
        EXPECT_EQ(found[k], (std::vector<std::string>{
                                std::to_string(k + 1), std::to_string(p["start"].get<int>()),
                                std::string(1, char('a' + etalon - 1)), std::to_string(etalon),
                                std::to_string(p["cutBegin"].get<int>()) + ".." +
                                    std::to_string(p["cutEnd"].get<int>())}));
    }
    ASSERT_EQ(chains.size(), j["chains"].size());
    int dashes = 0;
    for (size_t r = 0; r < chains.size(); ++r) {
        const auto& c = j["chains"][r];
        std::string distance = chains[r][1];
        std::erase(distance, ',');
        EXPECT_EQ(distance, std::to_string(c["distance"].get<int64_t>()));
        EXPECT_EQ(chains[r][2], std::to_string(c["pulses"].size()));
        bool starts = false;
        for (const auto& p : c["pulses"])
            starts = starts || p["start"] != 0 || p["cutBegin"] != 0 || p["cutEnd"] != 0;
        dashes += chains[r].back() == "\u2014";
        EXPECT_EQ(starts ? std::to_string(c["pulses"][0]["start"].get<int>()) + "," : "\u2014",
                  chains[r][5])
            << r;
    }
    EXPECT_GT(dashes, 0);
}

TEST(CliProcess, BadInputExitsWithTwo) {
    for (const char* args : {"process --task nonsense", "process --series 3", "process --etalons 0",
                             "process --series fixed-tuples",
                             "process --proceeding 3 --series fixed-tuples --subset 1"})
        EXPECT_EQ(runCli(args).status, 2) << args;
}

// Refusals name the kinds in words with their codes in brackets; an unknown kind lists the
// valid names and codes.
TEST(CliProcess, KindsAreNamedInWordsInTheRefusals) {
    const std::string errors = testing::TempDir() + "cli-kind-errors.txt";
    const struct {
        const char* args;
        int status;
        const char* message;
    } cases[] = {
        {"process --task guess", 2,
         "ardentix-cli: --task: unknown task 'guess'; give detection (1), recognition (2), joint "
         "(4), series-processing (64), or a code: 36 (tuple detection), 40 (tuple recognition)\n"},
        {"simulate --series 3", 2,
         "ardentix-cli: --series: unknown series kind '3'; give fixed-whole (1), fixed-cut (2), "
         "unfixed-whole (4), unfixed-cut (8), fixed-tuples (36), unfixed-tuples (40), or a code: "
         "16 (created series, known number of pulses), 32 (created series, unknown number of "
         "pulses)\n"},
        {"process --task 36 --series fixed-cut", 2,
         "ardentix-cli: tuple detection (36) on fixed-cut (2) needs --subset, the tuple to look "
         "for\n"},
        {"process --series unfixed-tuples", 2,
         "ardentix-cli: the tuple series unfixed-tuples (40) needs --subset, the tuple embedded "
         "in it (or --tuples for recognition)\n"},
        {"process --series unfixed-whole --pulses 6", 2,
         "ardentix-cli: --pulses: unfixed-whole (4) draws its pulse count at random and the "
         "procedure finds it; --pulses sets the count of the known-count kinds (fixed-whole, "
         "fixed-cut, fixed-tuples)\n"},
        {"process --series fixed-whole --random-count", 2,
         "ardentix-cli: --random-count: process takes the pulse count as the series kind says: "
         "the unknown-count kinds (unfixed-whole, unfixed-cut, unfixed-tuples) draw it at "
         "random, the others take --pulses\n"},
        {"process --series fixed-whole --create-level 40", 2,
         "ardentix-cli: --create-level and --process-level act on the cut-off kinds (fixed-cut, "
         "unfixed-cut); fixed-whole (1) holds whole pulses, made and processed with the level "
         "100\n"},
        {"simulate --task 40 --series unfixed-cut --subset 1,2 --pulses 6:6 --noise 0:1:5 "
         "--repeats 1 --quiet",
         1,
         "statCutoffBrelling: Simulation refused:\n- tuple recognition (40) needs a tuple series, "
         "fixed-tuples (36) or unfixed-tuples (40), not unfixed-cut (8)\n"},
    };
    for (const auto& c : cases) {
        const Result r = testsupport::runCliCommand(ARDENTIX_CLI_PATH, c.args, errors);
        EXPECT_EQ(c.status, r.status) << c.args;
        std::ifstream file(errors);
        const std::string err((std::istreambuf_iterator<char>(file)), {});
        EXPECT_EQ(c.message, err) << c.args;
    }
}

}  // namespace cli_test

namespace cli_test {

TEST(CliProcess, PlantedTuplesAreFoundAndRecognised) {
    const Result r = runCli(
        "process --json --series unfixed-tuples --task recognition --tuples \"1,2,3;4,5,6;7,8,9\" "
        "--current-tuple 2 --noise 10");
    ASSERT_EQ(r.status, 0);
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["taskKind"], 40);
    EXPECT_EQ(j["found"]["recognizedSubset"], 2);
    EXPECT_EQ(j["result"], 2);
    ASSERT_EQ(j["found"]["count"], j["pulses"]);
    for (size_t k = 0; k < j["truth"].size(); ++k) {
        EXPECT_EQ(j["found"]["pulses"][k]["etalon"], j["truth"][k]["etalon"]);
        EXPECT_EQ(j["found"]["pulses"][k]["start"], j["truth"][k]["start"]);
    }
    EXPECT_EQ(j["found"]["tuples"][0], (nlohmann::json{{"first", 1}, {"last", 3}}));

    const auto d = nlohmann::json::parse(
        runCli("process --json --series fixed-tuples --task detection --subset 3,5,7 --noise 10")
            .out);
    EXPECT_EQ(d["taskKind"], 36);
    ASSERT_EQ(d["found"]["count"], d["pulses"]);
    for (size_t k = 0; k < d["truth"].size(); ++k)
        EXPECT_EQ(d["found"]["pulses"][k]["start"], d["truth"][k]["start"]);
}

}  // namespace cli_test
