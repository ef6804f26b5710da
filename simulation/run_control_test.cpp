// What the caller controls during a run: the diagnostic flag, cancelling and progress.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "driver.h"
#include "simulation_fixture.h"

namespace simulation {
namespace {

TEST(StatCutoffBrelling, DiagnosticFlagRunsInOrderWithTheSameResults) {
    Sim flagged(36, 40, {3, 5, 7}, {2, 3}, {0, 20}, 3),
        plain(36, 40, {3, 5, 7}, {2, 3}, {0, 20}, 3);
    platform::RecordingWindow window;
    int32_t debugRepeat = 1;
    SimulationContext debugging, threaded;
    debugging.debugRepeat = &debugRepeat;
    debugging.threads = 3;
    threaded.threads = 3;
    ASSERT_EQ(flagged.run(window, debugging), 1);
    ASSERT_EQ(plain.run(window, threaded), 1);
    EXPECT_EQ(flagged.tables(), plain.tables());
    EXPECT_EQ(flagged.streams, plain.streams);
}

TEST(StatCutoffBrelling, CancelStopsTheRun) {
    Sim s(1, 8, {1}, {2, 3}, {0, 10}, 20);
    std::atomic<bool> cancel{false};
    SimulationContext context;
    context.threads = 2;
    context.cancel = &cancel;
    context.progressInterval = std::chrono::milliseconds(0);
    uint64_t lastDone = 0;
    context.progress = [&](uint64_t done, uint64_t total) {
        EXPECT_EQ(total, 80u);
        lastDone = done;
        if (done >= 10)
            cancel = true;
    };
    const auto streamsBefore = s.streams;
    platform::RecordingWindow window;
    EXPECT_EQ(s.run(window, context), 0);
    EXPECT_EQ(s.record->ifComplete, 0);
    EXPECT_GE(lastDone, 10u);
    EXPECT_LT(lastDone, 80u);
    ASSERT_EQ(window.messages().size(), 1u);
    EXPECT_NE(window.messages()[0].text.find("Simulation cancelled"), std::string::npos);
    EXPECT_EQ(s.streams, streamsBefore);  // a cancelled run consumes nothing
}

TEST(StatCutoffBrelling, ProgressEndsWithEveryCycle) {
    Sim s(1, 8, {1}, {2}, {0, 10}, 4);
    SimulationContext context;
    context.threads = 3;
    context.progressInterval = std::chrono::milliseconds(0);
    std::atomic<int> calls{0};
    uint64_t last = 0;
    context.progress = [&](uint64_t done, uint64_t total) {
        ++calls;
        last = done;
        EXPECT_EQ(total, 8u);
    };
    platform::RecordingWindow window;
    ASSERT_EQ(s.run(window, context), 1);
    EXPECT_EQ(last, 8u);
    EXPECT_GE(calls.load(), 1);
}

}  // namespace
}  // namespace simulation
