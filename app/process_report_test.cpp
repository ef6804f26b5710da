// The text report of process: the kinds in words, the found pulses (the first and last of a long
// list), the tuples, and the chains with their exact distances, etalons and first starts.

#include "process_report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "series/records.h"

namespace app::batch {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The numbers in the first column of the found-pulses table.
std::vector<int> listedPulses(const std::string& report) {
    std::vector<int> numbers;
    bool inTable = false;
    for (const std::string& line : linesOf(report)) {
        if (line.starts_with("found pulses:")) {
            inTable = true;
            continue;
        }
        if (!inTable || line.empty())
            inTable = inTable && !line.empty();
        else if (int n = 0; std::istringstream(line) >> n)
            numbers.push_back(n);
    }
    return numbers;
}

engine::LongChain chainOf(int64_t distance, int count, int16_t etalon, int32_t first) {
    engine::LongChain chain{distance, {}};
    for (int k = 0; k < count; ++k)
        chain.pulses.push_back({first + 40 * k, etalon, 0, 19});
    return chain;
}

ReportHead headOf(uint16_t task, uint16_t kind) {
    ReportHead head;
    head.series = "series: test\n";
    head.taskKind = task;
    head.seriesKind = kind;
    head.chainsKept = "ranked end chains";
    return head;
}

TEST(ProcessReport, WideNumbersAreGroupedByThousands) {
    const struct {
        int64_t value;
        const char* text;
    } cases[] = {{0, "0"},
                 {999, "999"},
                 {1000, "1,000"},
                 {-42456, "-42,456"},
                 {-8986536932, "-8,986,536,932"},
                 {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
                 {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.text, groupedDigits(c.value)) << c.value;
}

// Recognition keeps the starts of the etalons that were the best when tried: the other rows
// show a dash, the exact 64-bit distance is printed, and 30-pulse chains stay narrow.
TEST(ProcessReport, ChainRowsShowDistanceEtalonsCountAndFirstStartsOrADash) {
    engine::LongOutcome out;
    out.procedure = engine::Procedure::RecognizeKnownNumber;
    out.hasResult = true;
    out.result = -8986536932;
    out.chains.push_back(chainOf(-8986536932, 30, 6, 0));
    out.chains.push_back({-805977, std::vector<engine::LongPulse>(30, {0, 9, 0, 0})});
    out.found = out.chains[0].pulses;
    ReportHead head = headOf(series::kRecognition, series::kFixedCutOff);
    head.restoring = 24869;
    const std::string report = processReport(head, out);
    const std::vector<std::string> lines = linesOf(report);
    EXPECT_NE(report.find("task: recognition (2)\n"
                          "series kind: known number of cut-off pulses, fixed-cut (2)\n"
                          "procedure: recognizeKnownNumber, result -8,986,536,932\n"
                          "restoring error: 24,869 "),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("\n  1  -8,986,536,932      30  f (6)    0, 40, 80, 120, 160, 200, "
                          "\u2026, 1160\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("\n  2        -805,977      30  i (9)    \u2014\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("\n  30   1160  f  6    0..19\n"), std::string::npos) << report;
    for (const std::string& line : lines)
        EXPECT_LE(line.size(), 100u) << line;
}

// A long list shows its first and last twenty pulses and says how many are left out; one of
// forty is listed whole.
TEST(ProcessReport, LongFoundListsShowTheFirstAndLastTwenty) {
    for (const int count : {40, 41, 9032}) {
        engine::LongOutcome out;
        out.procedure = engine::Procedure::DetectUnknownNumber;
        out.chains.push_back(chainOf(-687348835, count, 1, 117));
        out.found = out.chains[0].pulses;
        ReportHead head = headOf(series::kJointDetection, series::kUnfixedWhole);
        head.threads = 2;
        const std::string report = processReport(head, out);
        std::vector<int> expected;
        for (int k = 1; k <= count; ++k)
            if (count <= 40 || k <= 20 || k > count - 20)
                expected.push_back(k);
        EXPECT_EQ(expected, listedPulses(report)) << count;
        const std::string more = "\u2026 " + groupedDigits(count - 40) + " pulses more";
        EXPECT_EQ(count > 40, report.find(more) != std::string::npos) << report;
        EXPECT_NE(report.find("found pulses: " + groupedDigits(count) + " "), std::string::npos);
        EXPECT_NE(report.find(", 2 threads\nrestoring error: \u2014 (a recorded series"),
                  std::string::npos)
            << report;
    }
}

// Tuple tasks number the tuple of every found pulse and name the tuple recognised or sought.
TEST(ProcessReport, TupleTasksShowTheTupleOfEveryPulse) {
    engine::LongOutcome out;
    out.procedure = engine::Procedure::TuplesDetection;
    out.hasResult = true;
    out.result = 2;
    for (int k = 0; k < 5; ++k)
        out.found.push_back({100 + 50 * k, static_cast<int16_t>(4 + k % 3), 0, 19});
    out.tuples = {{1, 3}, {4, 5}};
    out.recognizedSubset = 2;
    out.chains.push_back({-993228, out.found});
    ReportHead head = headOf(series::kTupleRecognition, series::kUnfixedTuples);
    head.tuples = {{1, 2, 3}, {4, 5, 6}};
    std::string report = processReport(head, out);
    EXPECT_NE(report.find("task: tuple recognition (40)\n"), std::string::npos) << report;
    EXPECT_NE(report.find("  #  start  etalon  kept   tuple\n"
                          "  1    100  d  4    0..19      1\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("  5    300  e  5    0..19      2\n"
                          "found tuples: 2; recognized tuple: 2 of 2, d,e,f (4,5,6)\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("  -993,228       5  d,e,f (4,5,6)  100, 150, 200, 250, 300\n"),
              std::string::npos)
        << report;

    head.taskKind = series::kTupleDetection;
    head.subset = {3, 5, 7};
    report = processReport(head, out);
    EXPECT_NE(report.find("found tuples: 2 of c,e,g (3,5,7)\n"), std::string::npos) << report;
}

// Letters name the etalons the desktop names by letters; past 'z' the number stands alone.
TEST(ProcessReport, EtalonsPastTheAlphabetKeepTheirNumbers) {
    engine::LongOutcome out;
    out.found = {{10, 26, 0, 19}, {60, 27, 0, 19}};
    out.chains.push_back({-5, out.found});
    const std::string report = processReport(headOf(series::kJointDetection, 4), out);
    EXPECT_NE(report.find("  1     10  z 26    0..19\n  2     60  27      0..19\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("  -5       2  26,27    10, 60\n"), std::string::npos) << report;
}

}  // namespace
}  // namespace app::batch
