// Options that mean one thing across the subcommands, run as a user runs them: one name per
// concept with the older spellings still working, etalons named by letter or number, the saved
// level that acts, and simulations with the pulse shapes process takes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "run_cli.h"
#include "temp_folder.h"

namespace options_test {

namespace fs = std::filesystem;

using Folder = testsupport::TempFolder;

struct CliRun {
    int status = -1;
    std::string out, err;
};

CliRun cli(const std::string& args) {
    Folder folder;
    const std::string errors = folder / "stderr";
    const testsupport::CliResult r = testsupport::runCliCommand(ARDENTIX_CLI_PATH, args, errors);
    return {r.status, r.out, testsupport::readFileText(errors)};
}

// The standard output of a run that must succeed.
std::string output(const std::string& args) {
    const CliRun r = cli(args);
    EXPECT_EQ(r.status, 0) << args << "\n" << r.err;
    return r.out;
}

// The tables of a simulation (the rest of its JSON holds times and the definition).
nlohmann::json simulationTables(const std::string& args) {
    Folder folder;
    const std::string out = folder / "run.json";
    output("simulate --quiet " + args + " --json " + out);
    return nlohmann::json::parse(testsupport::readFileText(out), nullptr, false)["tables"];
}

// Two spellings of one request give the same output; `other` a different one.
struct Same {
    std::string a, b;
};

TEST(OptionNames, OldAndNewSpellingsAndLettersGiveTheSameResult) {
    const Same cases[] = {
        // The etalon length is --etalon-length everywhere; alphabet's --length still works.
        {"alphabet --json --count 6 --etalon-length 15", "alphabet --json --count 6 --length 15"},
        // The saved energy of generated cut-off pulses is --create-level, also --saved-level.
        {"generate --json --create-level 60", "generate --json --saved-level 60"},
        {"process --json --create-level 60", "process --json --saved-level 60"},
        // Etalons by letter as the program's texts show them, or by number, or mixed.
        {"process --json --task recognition --series fixed-whole --etalons c,e,g",
         "process --json --task recognition --series fixed-whole --etalons 3,e,7"},
        {"generate --json --pulses 10 --sequence c,d,t",
         "generate --json --pulses 10 --sequence 3,4,20"},
        {"process --json --series fixed-tuples --subset a,b,c",
         "process --json --series fixed-tuples --subset 1,2,3"},
        {"process --json --task recognition --series unfixed-tuples --tuples \"a,b;c,d,e\"",
         "process --json --task recognition --series unfixed-tuples --tuples \"1,2;3,4,5\""},
    };
    for (const Same& c : cases)
        EXPECT_EQ(output(c.a), output(c.b)) << c.a;
    EXPECT_EQ(simulationTables("--task recognition --series unfixed-tuples --subset b,c --pulses "
                               "6:8 --noise 0:2:20 --repeats 2"),
              simulationTables("--task recognition --series unfixed-tuples --subset 2,3 --pulses "
                               "6:8 --noise 0:2:20 --repeats 2"));
}

TEST(OptionNames, TheSavedLevelOfProcessActs) {
    // --saved-level was accepted by process and did nothing; it is the create level now.
    const auto found = [](const std::string& level) {
        return nlohmann::json::parse(output("process --json --saved-level " + level))["pure"];
    };
    EXPECT_NE(found("40"), found("75"));
    const CliRun both = cli("process --create-level 60 --saved-level 60");
    EXPECT_EQ(both.status, 2);
}

TEST(OptionNames, HelpNamesTheOlderSpellings) {
    EXPECT_NE(output("alphabet --help").find("--length is the older name"), std::string::npos);
    for (const char* command : {"generate", "process"})
        EXPECT_NE(output(std::string(command) + " --help").find("--saved-level is the older name"),
                  std::string::npos)
            << command;
}

struct Refusal {
    std::string args;
    std::string message;
};

TEST(OptionNames, RefusalsNameWhatIsWanted) {
    const Refusal cases[] = {
        {"process --count 6 --task recognition --etalons a,h",
         "--etalons: 'h' names etalon 8, outside the alphabet's 6 etalons (a..f or 1..6)"},
        {"generate --count 3 --subset a,d", "--subset: 'd' names etalon 4"},
        {"process --etalons a,B", "--etalons: not an etalon number or letter: 'B'"},
        {"simulate --task recognition --tuples \"a;z\"", "--tuples: 'z' names etalon 26"},
        {"simulate --pulses 6", "--pulses: expected FROM:TO[:INCR], a grid of pulse counts"},
        {"simulate --alphabet x.json --count 4", "--count excludes --alphabet"},
    };
    for (const Refusal& c : cases) {
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    }
}

TEST(OwnPulseShapes, SimulationWithTheBuiltInEtalonsFromAFileEqualsTheBuiltInRun) {
    Folder folder;
    const std::string grid =
        "--task recognition --series unfixed-cut --pulses 5:7 --noise 0:2:30 "
        "--repeats 2 --length 500";
    const std::string file = folder / "etalons.json";
    std::ofstream(file) << output("alphabet --json --count 5 --etalon-length 16 --amplitude 200");
    const nlohmann::json builtIn =
        simulationTables(grid + " --count 5 --etalon-length 16 --amplitude 200");
    EXPECT_EQ(simulationTables(grid + " --alphabet " + file + " --amplitude 200"), builtIn);
    EXPECT_NE(simulationTables(grid + " --count 5 --etalon-length 16"), builtIn);
    // The shards carry the etalons, so a merge cannot mix two alphabets.
    const std::string partial = folder / "part.json";
    output("simulate --quiet " + grid + " --alphabet " + file + " --shard 0/2 --partial " +
           partial);
    EXPECT_EQ(nlohmann::json::parse(testsupport::readFileText(partial))["run"]["alphabet"].size(),
              5u);
}

TEST(OwnPulseShapes, RecordedSeriesTakeTheAmplitudeOfTheBuiltInEtalons) {
    Folder folder;
    const std::string series = folder / "series.json";
    std::ofstream(series) << output("generate --json");
    // The amplitude shapes etalons 11 and up (1 to 10 have fixed shapes), which joint detection
    // looks for.
    const std::string args = "process --json --task joint --input " + series;
    const auto found = [&](const std::string& more) {
        return nlohmann::json::parse(output(args + more))["chains"][0]["distance"];
    };
    EXPECT_NE(found(" --amplitude 26"), found(""));
    const std::string etalons = folder / "etalons.json";
    std::ofstream(etalons) << output("alphabet --json");
    const CliRun refused = cli(args + " --alphabet " + etalons + " --amplitude 26");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--amplitude scales the built-in etalons"), std::string::npos)
        << refused.err;
}

}  // namespace options_test
