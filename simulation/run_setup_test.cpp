#include "simulation/run_setup.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/allocation.h"
#include "platform/window.h"
#include "series/records.h"

namespace simulation {
namespace {

RunDescription smallRun() {
    RunDescription run;
    run.taskKind = series::kTupleRecognition;
    run.seriesKind = series::kUnfixedTuples;
    run.etalons = {2, 5, 7};
    run.tuples = {{2, 5}, {5, 7, 2}};
    run.length = 600;
    run.pulseFrom = 6;
    run.pulseStep = 3;
    run.pulseCount = 4;
    run.noiseFrom = 10;
    run.noiseStep = 20;
    run.noiseCount = 2;
    run.repeats = 3;
    return run;
}

// What a front end gets: a fresh alphabet, the series record laid out with the tuples stored,
// the grid in an empty simulation record and the required list.
TEST(RunSetup, PreparesEveryRecordOfTheRun) {
    platform::RecordingWindow window;
    const RunDescription run = smallRun();
    PreparedRun p;
    ASSERT_TRUE(prepareRun(window, run, p));
    EXPECT_TRUE(window.messages().empty());
    EXPECT_EQ(p.alphabet.size(), run.alphabetSize);
    EXPECT_NE(p.streams.randomEtalons, series::RandomStreams{}.randomEtalons)
        << "the alphabet is drawn from the run's own streams";
    ASSERT_TRUE(p.header);
    EXPECT_EQ(p.header->dwSeriesSize, 600u);
    EXPECT_EQ(p.header->wSubsetsQuantity, 2);
    ASSERT_TRUE(p.record);
    EXPECT_EQ(p.record->wVariousPulses, 4);
    EXPECT_EQ(p.record->wNoiseLevels, 2);
    EXPECT_EQ(p.record->repeats, 3);
    EXPECT_EQ(std::vector<int16_t>(p.record->wPulseValues, p.record->wPulseValues + 4),
              (std::vector<int16_t>{6, 9, 12, 15}));
    EXPECT_EQ(std::vector<int16_t>(p.record->lpNoiseLevels, p.record->lpNoiseLevels + 2),
              (std::vector<int16_t>{10, 30}));
    EXPECT_EQ(p.record->ifComplete, 0);
    EXPECT_EQ(p.required, (std::vector<uint16_t>{2, 5, 7}));
    EXPECT_EQ(run.cycles(), 24u);

    // The same description, the same records: the alphabet is the same draw.
    PreparedRun again;
    ASSERT_TRUE(prepareRun(window, run, again));
    ASSERT_EQ(again.alphabet.size(), p.alphabet.size());
    for (size_t e = 0; e < p.alphabet.size(); ++e)
        EXPECT_EQ(std::vector<int16_t>(again.alphabet[e].lpData.get(),
                                       again.alphabet[e].lpData.get() + again.alphabet[e].wSize),
                  std::vector<int16_t>(p.alphabet[e].lpData.get(),
                                       p.alphabet[e].lpData.get() + p.alphabet[e].wSize))
            << e;
}

// The window hands in its records; they are laid out anew for the run, not replaced; a record
// that cannot be had is reported.
TEST(RunSetup, ReusesTheRecordsItIsGivenAndReportsWhatCannotBeMade) {
    platform::RecordingWindow window;
    RunDescription run = smallRun();
    auto record = prepareSimulationRecord(window, run, nullptr);
    ASSERT_TRUE(record);
    const RestErrorHeader* before = record.get();
    run.pulseCount = 2;
    record = prepareSimulationRecord(window, run, std::move(record));
    ASSERT_TRUE(record);
    EXPECT_EQ(record.get(), before);
    EXPECT_EQ(record->wVariousPulses, 2);

    auto header = prepareSeriesRecord(window, run, nullptr);
    ASSERT_TRUE(header);
    const series::SeriesHeader* headerBefore = header.get();
    run.length = 300;
    header = prepareSeriesRecord(window, run, std::move(header));
    ASSERT_TRUE(header);
    EXPECT_EQ(header.get(), headerBefore);
    EXPECT_EQ(header->dwSeriesSize, 300u);
    EXPECT_TRUE(window.messages().empty());

    // Without memory for the record: the allocator's message, then the set-up's own.
    {
        platform::FailingAllocations guard(0);
        EXPECT_FALSE(prepareSimulationRecord(window, run, nullptr));
    }
    ASSERT_EQ(window.messages().size(), 2u);
    EXPECT_EQ(window.messages()[0].title, " getRestErrHeader ");
    EXPECT_EQ(window.messages()[1].text, "Нет RestoreErrorHeader!");
    EXPECT_EQ(window.messages()[1].title, " About RestoreErrorHeader ");
}

TEST(RunSetup, DefaultsGiveTheSavedLevelByKind) {
    for (const auto& [kind, level] : {std::pair<uint16_t, uint16_t>{series::kFixedCutOff, 75},
                                      {series::kUnfixedCutOff, 75},
                                      {series::kFixedWhole, 100},
                                      {series::kUnfixedTuples, 100}})
        EXPECT_EQ(kRunDefaults.savedLevel(kind), level) << kind;
}

}  // namespace
}  // namespace simulation
