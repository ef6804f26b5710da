// The processing command's run: short runs go straight to the procedure; a tuple detection with
// an unknown count expected to take seconds goes behind the progress window, whose Cancel leaves
// the series and chains records as they were.

#include "processing_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "engine/chains.h"
#include "engine/procedures.h"
#include "platform/headless_host.h"
#include "series/alphabet.h"
#include "series/generation.h"
#include "series/series_header.h"

namespace app {
namespace {

// A headless host whose progress window records its title and the progress told, and presses
// Cancel at the first progress when asked to.
class ProgressHost : public platform::HeadlessHost {
  public:
    explicit ProgressHost(bool cancel) : HeadlessHost(640, 480, false, nullptr), cancel_(cancel) {}
    void runWithProgress(std::string_view title, const ProgressWork& work) override {
        titles.emplace_back(title);
        std::atomic<bool> cancel{false};
        work(
            [&](uint64_t done, uint64_t total) {
                told.push_back(static_cast<double>(done) / static_cast<double>(total));
                if (cancel_)
                    cancel = true;
            },
            cancel);
    }
    std::vector<std::string> titles;
    std::vector<double> told;

  private:
    bool cancel_;
};

const std::vector<int32_t> kSubset = {3, 7, 12};

// Settings holding a tuple series of N samples (Tmin as given, Tmax 181) and its chains record.
void setUp(AppSettings& a, uint32_t N, uint16_t Tmin) {
    platform::HostWindow& w = a.window();
    int16_t stream = series::RandomStreams{}.randomEtalons;
    series::makeEtalonsAlphabet(w, 128, 20, 20, a.etalons, stream);
    series::RandomStreams streams;
    a.lpSeriesHeader = series::getCutOffSeriesHeader(w, 20, 20, Tmin, 181, N, nullptr);
    std::vector<uint16_t> sequence(a.lpSeriesHeader->wMaxPulses, 3);
    const auto K = static_cast<uint16_t>(a.lpSeriesHeader->wMinPulses + 2);
    a.lpSeriesHeader =
        series::getCutOffSeries(w, 20, a.etalons, 20, Tmin, 181, N, K, sequence.data(), 128, 100,
                                std::move(a.lpSeriesHeader), streams);
    series::addNoise(w, 30, 128, *a.lpSeriesHeader, streams.noise);
    a.lpChainsHeader = engine::getChainsHeader(w, 10, a.lpSeriesHeader->wMaxPulses, nullptr);
    a.wTaskKind = series::kTupleDetection;
    a.wSeriesKind = series::kUnfixedTuples;
}

engine::ProcessingInput inputOf(const AppSettings& a, uint16_t Tmin) {
    engine::ProcessingInput in;
    in.alphabet = &a.etalons;
    in.subsetCount = static_cast<int32_t>(kSubset.size());
    in.subset = kSubset.data();
    in.Tmin = Tmin, in.Tmax = 181, in.level = 100;
    return in;
}

TEST(ProcessingRun, ShortRunsGoStraightToTheProcedure) {
    ProgressHost host(true);
    AppSettings a;
    a.hMainWindow = &host;
    setUp(a, 1200, 40);
    const engine::ProcessingOutcome out = runProcessing(a, inputOf(a, 40));
    EXPECT_FALSE(out.stopped);
    EXPECT_TRUE(host.titles.empty());
    EXPECT_GT(a.lpChainsHeader->wPretenders, 0);
}

// 32767 samples at Tmin 4: about 1.3·10⁸ cells, seconds of work. Cancel at the first progress:
// the records come back as they were and the run says it stopped.
TEST(ProcessingRun, LongRunsShowProgressAndCancelKeepsTheRecords) {
    constexpr uint16_t Tmin = 4;
    ProgressHost host(true);
    AppSettings a;
    a.hMainWindow = &host;
    setUp(a, 32767, Tmin);
    const uint64_t cells = engine::tupleLayerCells(*a.lpSeriesHeader, Tmin, 181);
    ASSERT_GT(cells, uint64_t{100'000'000});
    const std::string before = engine::chainsListing(*a.lpChainsHeader);
    const series::SeriesHeader* series = a.lpSeriesHeader.get();
    const engine::ChainsHeader* chains = a.lpChainsHeader.get();
    a.lpSeriesHeader->wDetectedQuantity = 3;

    const engine::ProcessingOutcome out = runProcessing(a, inputOf(a, Tmin));
    EXPECT_TRUE(out.stopped);
    ASSERT_EQ(host.titles.size(), 1u);
    EXPECT_NE(host.titles[0].find("cells"), std::string::npos) << host.titles[0];
    ASSERT_FALSE(host.told.empty());
    EXPECT_LT(host.told.front(), 1.0);
    EXPECT_EQ(a.lpSeriesHeader.get(), series);
    EXPECT_EQ(a.lpChainsHeader.get(), chains);
    EXPECT_EQ(engine::chainsListing(*a.lpChainsHeader), before);
    EXPECT_EQ(a.lpSeriesHeader->wDetectedQuantity, 3);
}

}  // namespace
}  // namespace app
