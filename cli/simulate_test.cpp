// ardentix-cli simulate as a user runs it: outputs, determinism, refusals and bad input.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "run_cli.h"

namespace simulate_test {

using CliRun = testsupport::CliResult;

CliRun simulate(const std::string& args) {
    return testsupport::runCliCommand(ARDENTIX_CLI_PATH, "simulate " + args);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

constexpr const char* kSmallGrid = "--pulses 6:10:4 --noise 0:2:30 --repeats 4 --quiet";

TEST(CliSimulate, CsvHasOneRowPerCellAndDoesNotDependOnThreads) {
    const CliRun one = simulate(std::string(kSmallGrid) + " --threads 1 --csv -");
    const CliRun two = simulate(std::string(kSmallGrid) + " --threads 2 --csv -");
    ASSERT_EQ(one.status, 0);
    ASSERT_EQ(two.status, 0);
    EXPECT_EQ(one.out, two.out);
    const auto rows = lines(one.out);
    ASSERT_EQ(rows.size(), 5u);
    // The columns of old first, the wrongly assigned etalons and the standard errors after.
    EXPECT_EQ(rows[0],
              "pulses,noise,restoring,detection,recognition,restoring_norm,detection_rms,"
              "recognition_rate,etalon,etalon_rate,restoring_se,detection_se,recognition_se,"
              "etalon_se");
    EXPECT_EQ(rows[1].rfind("6,0,", 0), 0u);
    EXPECT_EQ(rows[2].rfind("6,30,", 0), 0u);
    EXPECT_EQ(rows[3].rfind("10,0,", 0), 0u);
    EXPECT_EQ(rows[4].rfind("10,30,", 0), 0u);
}

// Without --csv or --json on standard output, simulate prints the chosen measure's table (noise
// levels by pulse counts, the values the CSV's normalised columns hold) and says where the rest
// goes, or what it wrote.
TEST(CliSimulate, DefaultOutputIsTheMeasuresTableAndWhereTheRestGoes) {
    const auto csv = lines(simulate(std::string(kSmallGrid) + " --csv -").out);
    ASSERT_EQ(csv.size(), 5u);
    // pulses,noise,restoring,detection,recognition,restoring_norm,detection_rms,recognition_rate
    auto normalised = [&](size_t row, size_t column) {
        std::stringstream cells(csv[row]);
        std::string cell;
        for (size_t c = 0; c <= column; ++c)
            std::getline(cells, cell, ',');
        char text[32];
        std::snprintf(text, sizeof text, "%7.4f", std::stod(cell));
        return std::string(text);
    };
    const CliRun plain = simulate(kSmallGrid);
    ASSERT_EQ(plain.status, 0);
    const auto table = lines(plain.out);
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(table[0],
              "detection, unknown number of cut-off pulses: detection error, "
              "sqrt(mean squared start error / (Tmax - L)^2)");
    EXPECT_EQ(table[1], "noise \\ pulses       6      10");
    EXPECT_EQ(table[2], "             0 " + normalised(1, 6) + " " + normalised(3, 6));
    EXPECT_EQ(table[3], "            30 " + normalised(2, 6) + " " + normalised(4, 6));
    EXPECT_EQ(table[4],
              "the cells of every table: --csv FILE; the grid, the tables and the kinds: "
              "--json FILE; numpy arrays: --npz FILE.npz; the curves: --plot FILE.png");

    const std::string file = testing::TempDir() + "ardentix-default-table.csv";
    const CliRun written = simulate(std::string(kSmallGrid) + " --graph recognition --csv " + file);
    ASSERT_EQ(written.status, 0);
    const auto recognition = lines(written.out);
    ASSERT_EQ(recognition.size(), 5u);
    EXPECT_NE(recognition[0].find("recognition error"), std::string::npos);
    EXPECT_EQ(recognition[2], "             0 " + normalised(1, 7) + " " + normalised(3, 7));
    EXPECT_EQ(recognition[4], "written: " + file + " (the cells)");
    std::remove(file.c_str());
}

TEST(CliSimulate, JsonHoldsGridTablesKindsAndTimes) {
    const CliRun r = simulate(std::string(kSmallGrid) +
                              " --task recognition --series fixed-whole "
                              "--etalons 1,3,5 --json -");
    ASSERT_EQ(r.status, 0);
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["grid"]["pulses"], (std::vector<int>{6, 10}));
    EXPECT_EQ(j["grid"]["noiseLevels"], (std::vector<int>{0, 30}));
    EXPECT_EQ(j["grid"]["repeats"], 4);
    EXPECT_EQ(j["kinds"]["taskKind"], 2);
    EXPECT_EQ(j["kinds"]["seriesKind"], 1);
    EXPECT_EQ(j["kinds"]["taskName"], "recognition");
    EXPECT_EQ(j["kinds"]["seriesName"], "known number of whole pulses");
    EXPECT_EQ(j["kinds"]["createSavedLevel"], 100);
    for (const char* table : {"restoring", "detection", "recognition"}) {
        ASSERT_EQ(j["tables"][table].size(), 2u) << table;
        EXPECT_EQ(j["tables"][table][0].size(), 2u) << table;
    }
    EXPECT_GT(j["simulationStartTime"].get<int64_t>(), 0);
    EXPECT_LE(j["simulationStartTime"].get<int64_t>(), j["simulationEndTime"].get<int64_t>());
}

// Recognition of single etalons never counts a wrong tuple; the etalon table counts the pulses
// found with another etalon (all 20 etalons: fewer pulses than candidates). All pulses of a series
// share one etalon and one verdict, so each cycle's share is 0 or 1 and its standard error is
// sqrt(p (1 - p) / u).
TEST(CliSimulate, EtalonTableAndStandardErrors) {
    const CliRun r = simulate(
        "--task recognition --series fixed-whole --pulses 6:10:4 --noise 0:2:400 --repeats 20 "
        "--quiet --json -");
    ASSERT_EQ(r.status, 0);
    const auto j = nlohmann::json::parse(r.out);
    const auto& etalon = j["tables"]["etalon"];
    ASSERT_EQ(etalon.size(), 2u);
    for (const char* table : {"restoring", "detection", "recognition", "etalon"}) {
        ASSERT_EQ(j["standardErrors"][table].size(), 2u) << table;
        ASSERT_EQ(j["standardErrors"][table][0].size(), 2u) << table;
    }
    const int pulses[] = {6, 10};
    int64_t wrongAtNoise = 0;
    for (size_t k = 0; k < 2; ++k)
        for (size_t c = 0; c < 2; ++c) {
            EXPECT_EQ(j["tables"]["recognition"][k][c], 0);
            const int64_t wrong = etalon[k][c];
            EXPECT_EQ(wrong % pulses[c], 0) << k << " " << c;
            const double p = double(wrong) / (20.0 * pulses[c]);
            EXPECT_NEAR(j["standardErrors"]["etalon"][k][c].get<double>(),
                        std::sqrt(p * (1 - p) / 20), 1e-12);
            EXPECT_EQ(j["standardErrors"]["recognition"][k][c], 0.0);
            if (k == 1)
                wrongAtNoise += wrong;
        }
    EXPECT_EQ(etalon[0], (nlohmann::json{0, 0}));  // without noise every etalon is found
    EXPECT_GT(wrongAtNoise, 0);

    // The default table of --graph etalon shows the shares the CSV's etalon_rate holds.
    const CliRun table = simulate(
        "--task recognition --series fixed-whole --pulses 6:10:4 --noise 0:2:400 --repeats 20 "
        "--quiet --graph etalon");
    ASSERT_EQ(table.status, 0);
    const auto rows = lines(table.out);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0],
              "recognition, known number of whole pulses: wrongly assigned etalons, share of the "
              "true pulses");
    char row[128];
    std::snprintf(row, sizeof row, "%14d %7.4f %7.4f", 400, etalon[1][0].get<double>() / 120,
                  etalon[1][1].get<double>() / 200);
    EXPECT_EQ(rows[3], row);

    // Long kind names stay whole in the caption.
    const CliRun joint = simulate(
        "--task joint --series fixed-whole --etalons 1,2 --pulses 6:6 --noise 0:1:5 --repeats 1 "
        "--quiet --graph etalon");
    ASSERT_EQ(joint.status, 0);
    EXPECT_EQ(lines(joint.out)[0],
              "joint detection and identification, known number of whole pulses: wrongly "
              "assigned etalons, share of the true pulses");
}

// Only a run expected to take over a minute announces its expected time; a short one shows its
// progress and its closing line alone.
TEST(CliSimulate, ShortRunsDoNotAnnounceAnExpectedTime) {
    const CliRun run = testsupport::runCliCommand(
        ARDENTIX_CLI_PATH, "simulate --pulses 6:10:4 --noise 0:2:30 --repeats 4", "&1");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.out.find("expected to take"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("cycles in"), std::string::npos) << run.out;
}

TEST(CliSimulate, IndependentNoiseIsReproducibleAndDiffers) {
    const std::string grid = std::string(kSmallGrid) + " --csv -";
    const CliRun a = simulate(grid + " --independent-noise 7");
    const CliRun b = simulate(grid + " --independent-noise 7 --threads 1");
    const CliRun c = simulate(grid);
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out);
}

TEST(CliSimulate, RefusedGridsExitWithOneAndBadInputWithTwo) {
    const struct {
        const char* args;
        int status;
    } cases[] = {
        {"--pulses 2:8 --noise 0:1:5 --repeats 2", 1},  // below the feasible range
        {"--pulses 6:8 --noise 0:1:5 --repeats 0", 1},  // zero repeats
        {"--pulses 6:8 --noise 0:0:5 --repeats 2", 1},  // no noise levels
        {"--series unfixed-tuples --pulses 6:6 --noise 0:1:5 --repeats 2", 1},  // no subset
        {"--pulses 6", 2},
        {"--pulses 8:6", 2},
        {"--noise 0:2", 2},
        {"--noise 0:3:20000", 2},
        {"--repeats 70000", 2},
        {"--task bogus", 2},
        {"--etalons 0,3", 2},
        {"--tmin 0", 2},
        {"--csv /nonexistent/dir/x.csv --pulses 6:6 --noise 0:1:5 --repeats 1", 2},
    };
    for (const auto& c : cases) {
        const CliRun r = simulate(std::string(c.args) + " --quiet");
        EXPECT_EQ(r.status, c.status) << c.args;
    }
}

}  // namespace simulate_test
