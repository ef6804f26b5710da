// Runs that cannot start are refused with one message listing every problem, and runs that
// run out of memory stop with a message and an incomplete record.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "driver.h"
#include "platform/allocation.h"
#include "series/selection.h"
#include "series/series_header.h"
#include "simulation_fixture.h"

namespace simulation {
namespace {

TEST(StatCutoffBrelling, RefusesGridsThatCannotRun) {
    const struct {
        const char* what;
        uint16_t task, series;
        std::vector<uint16_t> list;
        std::vector<int16_t> pulses;
        std::vector<int16_t> levels;
        int32_t repeats;
        std::vector<const char*> lines;
    } cases[] = {
        {"zero pulses", 1, 8, {1}, {0, 2}, {0}, 3, {"pulse counts 0 lie outside"}},
        {"beyond feasible",
         1,
         8,
         {1},
         {2, 6, 7},
         {0},
         3,
         {"pulse counts 6, 7 lie outside the feasible range 1 to 5"}},
        {"zero repeats", 1, 8, {1}, {2}, {0}, 65536, {"the number of repeats is 0"}},
        {"empty list", 1, 8, {}, {2}, {0}, 3, {"the required etalon list is empty"}},
        {"bad list entry",
         2,
         1,
         {1, 21},
         {2},
         {0},
         3,
         {"required etalon numbers 21 are outside 1 to 20"}},
        {"negative noise", 1, 8, {1}, {2}, {5, -3}, 3, {"noise levels -3 are negative"}},
        {"task kind", 8, 8, {1}, {2}, {0}, 3, {"task kind 8 cannot be simulated"}},
        {"tuple task on a plain series",
         36,
         8,
         {1},
         {2},
         {0},
         3,
         {"task kind 36 needs a tuple series kind"}},
        {"everything at once",
         4,
         8,
         {},
         {0},
         {-1},
         0,
         {"the required etalon list is empty", "the number of repeats is 0", "pulse counts 0",
          "noise levels -1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sim s(c.task, c.series, c.list, c.pulses, c.levels, c.repeats);
        s.record->ifComplete = 1;
        const auto tablesBefore = s.tables();
        const auto streamsBefore = s.streams;
        const std::vector<int16_t> pureBefore(s.header->lpPureData, s.header->lpPureData + 200);
        platform::RecordingWindow window;
        EXPECT_EQ(s.run(window), 0);
        ASSERT_EQ(window.messages().size(), 1u);
        const platform::Message m = window.messages()[0];
        EXPECT_EQ(m.title, "statCutoffBrelling");
        EXPECT_EQ(m.text.rfind("Simulation refused:\n", 0), 0u) << m.text;
        for (const char* line : c.lines)
            EXPECT_NE(m.text.find(line), std::string::npos) << m.text;
        EXPECT_EQ(s.record->ifComplete, 1);  // nothing changed
        EXPECT_EQ(s.record->wKindsMark, 0);
        EXPECT_EQ(s.tables(), tablesBefore);
        EXPECT_EQ(s.streams, streamsBefore);
        EXPECT_EQ(std::vector<int16_t>(s.header->lpPureData, s.header->lpPureData + 200),
                  pureBefore);
    }
}

TEST(StatCutoffBrelling, RefusesShiftsOfThirtyOneAndTuplesWithoutSubsets) {
    platform::RecordingWindow window;
    {  // Tmin 20 allows 31 pulses in 640 samples; task kinds 4 and 64 cannot shift by 31
        Sim s(4, 2, {1, 2}, {31}, {0}, 2);
        s.header = series::getCutOffSeriesHeader(window, 20, 20, 20, 181, 640, std::move(s.header));
        EXPECT_EQ(s.run(window), 0);
        EXPECT_NE(window.messages().back().text.find("pulse counts 31 are 31 or more"),
                  std::string::npos);
        s.taskKind = 1;  // detection does not shift
        window.clear();
        EXPECT_EQ(s.run(window), 1) << (window.messages().empty() ? "" : window.messages()[0].text);
    }
    // A tuple series needs its subset whatever the task kind.
    for (uint16_t task : {36, 1, 2, 4, 64}) {
        Sim s(task, 40, {3, 5, 7}, {2}, {0}, 2);
        s.header->wSubsetSize = 0;
        window.clear();
        EXPECT_EQ(s.run(window), 0) << task;
        EXPECT_NE(window.messages().back().text.find("the selected subset is empty"),
                  std::string::npos)
            << task;
    }
    {
        Sim s(40, 36, {1}, {2}, {0}, 2);
        s.header->wSubsetsQuantity = 0;
        window.clear();
        EXPECT_EQ(s.run(window), 0);
        EXPECT_NE(window.messages().back().text.find("no tuples are stored"), std::string::npos);
    }
    {
        Sim s(1, 8, {1}, {2}, {0}, 2);
        window.clear();
        SimulationContext context;
        context.streams = &s.streams;
        EXPECT_EQ(statCutoffBrelling(window, nullptr, 20, s.alphabet, 1, s.list.data(), 8, 1, 75,
                                     75, *s.header, context),
                  0);
        ASSERT_EQ(window.messages().size(), 1u);
        EXPECT_EQ(window.messages()[0].text, "Absence of RestoreErrorHeader!");
        EXPECT_EQ(window.messages()[0].title, "statCutoffBrelling");
    }
}

// The batch tool's refusals name the kinds in words with their codes in brackets; the desktop's
// keep the codes as they always read.
TEST(StatCutoffBrelling, RefusalsNameTheKindsInWordsForTheBatchTool) {
    const struct {
        uint16_t task, series;
        int16_t pulses;
        const char *codes, *words;
    } cases[] = {
        {36, 2, 2, "task kind 36 needs a tuple series kind (36 or 40), not 2",
         "tuple detection (36) needs a tuple series, fixed-tuples (36) or unfixed-tuples (40), "
         "not fixed-cut (2)"},
        {8, 8, 2, "task kind 8 cannot be simulated (1, 2, 4, 64, 36 or 40)",
         "joint estimation (8) cannot be simulated; the simulated tasks are detection (1), "
         "recognition (2), joint detection and identification (4), series processing (64), "
         "tuple detection (36) and tuple recognition (40)"},
        {64, 2, 31, "pulse counts 31 are 31 or more, too many for task kind 64",
         "pulse counts 31 are 31 or more, too many for series processing (64)"},
        {1, 36, 2, "the selected subset is empty (tuple series kind 36)",
         "the selected subset is empty (tuple series fixed-tuples (36)): give --subset"},
    };
    for (const auto& c : cases) {
        for (const bool words : {false, true}) {
            SCOPED_TRACE(std::string(c.codes) + (words ? " in words" : ""));
            Sim s(c.task, c.series, {1}, {c.pulses}, {0}, 2);
            platform::RecordingWindow window;
            s.header =
                series::getCutOffSeriesHeader(window, 20, 20, 20, 181, 640, std::move(s.header));
            if (series::isTupleKind(c.series))
                s.header->wSubsetSize = 0;
            SimulationContext context;
            context.kindsInWords = words;
            EXPECT_EQ(s.run(window, context), 0);
            ASSERT_EQ(window.messages().size(), 1u);
            EXPECT_NE(window.messages()[0].text.find(std::string("- ") +
                                                     (words ? c.words : c.codes) + "\n"),
                      std::string::npos)
                << window.messages()[0].text;
        }
    }
}

TEST(StatCutoffBrelling, AllocationFailuresAreReported) {
    const std::set<std::string> known = {
        "Error getChainsHeader!", "Ошибка lpEtalonNumbersList!", "Ошибка selectedSubsetList!",
        "Ошибка selectedSubset!", "Нет памяти для cyclePlan!",
    };
    std::set<std::string> seen;
    bool stoppedMidRun = false;
    for (long k = 0; k < 200; ++k) {
        Sim s(40, 40, {1, 2, 3, 4, 5, 6}, {2}, {0}, 2);
        platform::RecordingWindow window;
        SimulationContext context;
        context.threads = 1;
        int result;
        {
            platform::FailingAllocations guard(k);
            result = s.run(window, context);
        }
        if (result == 1)
            break;
        EXPECT_EQ(s.record->ifComplete, 0);
        ASSERT_FALSE(window.messages().empty()) << k;
        for (const auto& m : window.messages()) {
            if (known.count(m.text))
                seen.insert(m.text);
            if (m.text.rfind("Simulation stopped: the series of cycle 1 of 2", 0) == 0)
                stoppedMidRun = true;
        }
    }
    // A failure inside a cycle (here the generator's working array) stops the run.
    EXPECT_TRUE(stoppedMidRun);
    for (const char* text :
         {"Error getChainsHeader!", "Ошибка lpEtalonNumbersList!", "Ошибка selectedSubsetList!",
          "Ошибка selectedSubset!", "Нет памяти для cyclePlan!"})
        EXPECT_TRUE(seen.count(text)) << text;
}

}  // namespace
}  // namespace simulation
