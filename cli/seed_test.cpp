// --seed of generate, process and simulate, run as a user runs them: one seed gives one set of
// numbers whatever the thread count or the split into shards, another seed other numbers, and no
// seed the fixed initial states (whose results the literal oracles of the other tests guard).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "run_cli.h"
#include "temp_folder.h"

namespace seed_test {

namespace fs = std::filesystem;

nlohmann::json cliJson(const std::string& args) {
    const testsupport::CliResult r = testsupport::runCliCommand(ARDENTIX_CLI_PATH, args);
    EXPECT_EQ(r.status, 0) << args;
    return nlohmann::json::parse(r.out, nullptr, false);
}

using Folder = testsupport::TempFolder;

const std::string kGrid = "--length 400 --pulses 4:8:2 --noise 0:3:15 --repeats 3 --quiet";

// The numbers a command's run draws, from its JSON: the series, the findings, the tables.
struct Command {
    const char* name;
    std::string args;  // without --seed
    nlohmann::json (*numbers)(const std::string& args);
};

nlohmann::json seriesNumbers(const std::string& args) {
    const nlohmann::json j = cliJson(args + " --json");
    return {j["seed"], j["noisy"], j["truth"]};
}

nlohmann::json processNumbers(const std::string& args) {
    const nlohmann::json j = cliJson(args + " --json");
    return {j["seed"], j["noisy"], j["found"]};
}

nlohmann::json simulationNumbers(const std::string& args) {
    Folder folder;
    const std::string out = folder / "run.json";
    const testsupport::CliResult r =
        testsupport::runCliCommand(ARDENTIX_CLI_PATH, args + " --json " + out);
    EXPECT_EQ(r.status, 0) << args;
    const nlohmann::json j = nlohmann::json::parse(testsupport::readFileText(out), nullptr, false);
    return {j["seed"], j["tables"]};
}

const Command kCommands[] = {
    {"generate", "generate --length 600 --random-count --create-level 75 --noise 35",
     seriesNumbers},
    {"process", "process --length 600 --task joint --series unfixed-cut --noise 35",
     processNumbers},
    {"simulate", "simulate --task recognition --series unfixed-cut --etalons 1,2,3 " + kGrid,
     simulationNumbers},
};

TEST(Seed, OneSeedOneResultAnotherSeedAnotherAndNoneTheFixedStates) {
    for (const Command& c : kCommands) {
        SCOPED_TRACE(c.name);
        const nlohmann::json fixed = c.numbers(c.args);
        const nlohmann::json seeded = c.numbers(c.args + " --seed 18446744073709551615");
        EXPECT_TRUE(fixed[0].is_null());
        EXPECT_EQ(seeded[0], 18446744073709551615ull);
        EXPECT_EQ(seeded, c.numbers(c.args + " --seed 18446744073709551615"));
        const nlohmann::json other = c.numbers(c.args + " --seed 1");
        EXPECT_EQ(other[0], 1);
        EXPECT_NE(other[1], seeded[1]);
        EXPECT_NE(fixed[1], seeded[1]);
        // Seed 0 is a seed like any other, not the fixed states.
        EXPECT_NE(c.numbers(c.args + " --seed 0")[1], fixed[1]);
    }
}

// Without a seed the runs are those of the program before --seed existed (these numbers are
// what it printed for the same options).
TEST(Seed, WithoutItTheRunsAreThoseOfTheFixedStates) {
    const nlohmann::json series = cliJson(std::string(kCommands[0].args) + " --json");
    EXPECT_EQ(series["pulses"], 4);
    nlohmann::json starts = nlohmann::json::array();
    for (const nlohmann::json& pulse : series["truth"])
        starts.push_back(pulse["start"]);
    EXPECT_EQ(starts, nlohmann::json({13, 175, 319, 451}));
    int64_t sum = 0;
    for (const nlohmann::json& v : series["noisy"])
        sum += v.get<int64_t>();
    EXPECT_EQ(sum, 4517);

    const nlohmann::json processed = cliJson(std::string(kCommands[1].args) + " --json");
    nlohmann::json found = nlohmann::json::array();
    for (const nlohmann::json& pulse : processed["found"]["pulses"])
        found.push_back({pulse["start"], pulse["etalon"]});
    EXPECT_EQ(found, nlohmann::json({{13, 6}, {175, 9}, {248, 14}, {319, 12}, {451, 13}}));
    EXPECT_EQ(processed["chains"][0]["distance"], -337187);

    const nlohmann::json tables = simulationNumbers(kCommands[2].args)[1];
    EXPECT_EQ(tables["detection"], nlohmann::json({{0, 1, 4}, {2, 4, 1}, {6, 6, 3}}));
    EXPECT_EQ(tables["restoring"],
              nlohmann::json({{0, 0, 0}, {1094, 3234, 4461}, {9947, 21013, 27055}}));
}

TEST(Seed, SimulationIsTheSameOnOneThreadTwoThreadsAndShardsMerged) {
    const std::string run = kCommands[2].args + " --seed 99";
    const nlohmann::json whole = simulationNumbers(run + " --threads 1");
    EXPECT_EQ(whole, simulationNumbers(run + " --threads 2"));

    Folder folder;
    std::string partials;
    for (int i = 0; i < 3; ++i) {
        const std::string partial = folder / ("part" + std::to_string(i) + ".json");
        const testsupport::CliResult r = testsupport::runCliCommand(
            ARDENTIX_CLI_PATH, run + " --shard " + std::to_string(i) + "/3 --partial " + partial);
        ASSERT_EQ(r.status, 0) << i;
        partials += " " + partial;
    }
    const std::string merged = folder / "merged.json";
    ASSERT_EQ(
        testsupport::runCliCommand(ARDENTIX_CLI_PATH, "merge" + partials + " --json " + merged)
            .status,
        0);
    const nlohmann::json j =
        nlohmann::json::parse(testsupport::readFileText(merged), nullptr, false);
    EXPECT_EQ(nlohmann::json({j["seed"], j["tables"]}), whole);
}

TEST(Seed, MergeRefusesPartialsOfDifferentSeeds) {
    Folder folder;
    const std::string first = folder / "a.json", second = folder / "b.json";
    const std::string run = kCommands[2].args;
    ASSERT_EQ(testsupport::runCliCommand(ARDENTIX_CLI_PATH,
                                         run + " --seed 5 --shard 0/2 --partial " + first)
                  .status,
              0);
    ASSERT_EQ(testsupport::runCliCommand(ARDENTIX_CLI_PATH,
                                         run + " --seed 6 --shard 1/2 --partial " + second)
                  .status,
              0);
    const std::string errors = folder / "errors.txt";
    const testsupport::CliResult r = testsupport::runCliCommand(
        ARDENTIX_CLI_PATH,
        "merge " + first + " " + second + " --json " + (folder / "m.json").string(), errors);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(testsupport::readFileText(errors).find("seed"), std::string::npos)
        << testsupport::readFileText(errors);
    EXPECT_FALSE(fs::exists(folder / "m.json"));
}

TEST(Seed, RefusedWithARecordedSeriesAndOutsideSixtyFourBits) {
    Folder folder;
    const std::string input = folder / "series.csv";
    std::ofstream(input)
        << "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n19\n20\n21\n";
    for (const std::string& args :
         {"process --input " + input + " --seed 3",
          std::string("generate --seed 18446744073709551616"), std::string("simulate --seed -1")})
        EXPECT_EQ(testsupport::runCliCommand(ARDENTIX_CLI_PATH, args).status, 2) << args;
}

}  // namespace seed_test
