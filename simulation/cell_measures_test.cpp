#include <gtest/gtest.h>

#include <cmath>

#include "cell_statistics.h"
#include "driver.h"
#include "series/series_header.h"
#include "test_series.h"

namespace simulation {
namespace {

// Hand-made findings: the rebuilt series follows the found starts, etalons and cuts.
TEST(RestoringSquaredError, RebuildsTheFoundPulses) {
    platform::RecordingWindow window;
    auto alphabet = testsupport::makeAlphabet();
    auto h = series::getCutOffSeriesHeader(window, 20, 20, 40, 181, 200, nullptr);
    h->dwSeriesSize = 200;
    h->wImpulseSize = 20;
    h->wEtalonsQuantity = 20;
    for (int i = 0; i < 20; ++i)
        h->lpPulsesList[i] = &alphabet[i];
    const int16_t* e1 = alphabet[0].lpData.get();  // rectangle of 60
    const int16_t* e3 = alphabet[2].lpData.get();  // half sine
    std::fill(h->lpPureData, h->lpPureData + 200, int16_t{0});
    for (int i = 0; i < 20; ++i) {
        h->lpPureData[10 + i] = e1[i];
        h->lpPureData[100 + i] = e3[i];
    }
    int64_t energy3 = 0;
    for (int i = 0; i < 20; ++i)
        energy3 += int64_t{e3[i]} * e3[i];

    // No found pulse: the energy of the clean series.
    h->wDetectedQuantity = 0;
    EXPECT_EQ(restoringSquaredError(window, *h), 20 * 3600 + energy3);

    // Both found exactly: zero.
    h->wDetectedQuantity = 2;
    const int16_t starts[] = {10, 100}, etalons[] = {1, 3}, begins[] = {0, 0}, ends[] = {19, 19};
    std::copy(starts, starts + 2, h->lpDetectedStart);
    std::copy(etalons, etalons + 2, h->lpDetectedEtalon);
    std::copy(begins, begins + 2, h->lpDetectedCutBegin);
    std::copy(ends, ends + 2, h->lpDetectedCutEnd);
    EXPECT_EQ(restoringSquaredError(window, *h), 0);

    // The first pulse cut to samples 5..14: ten samples of 60 are missing.
    h->lpDetectedCutBegin[0] = 5;
    h->lpDetectedCutEnd[0] = 14;
    EXPECT_EQ(restoringSquaredError(window, *h), 10 * 3600);

    // The first pulse found one sample late: samples 10 and 30 differ by 60.
    h->lpDetectedCutBegin[0] = 0;
    h->lpDetectedCutEnd[0] = 19;
    h->lpDetectedStart[0] = 11;
    EXPECT_EQ(restoringSquaredError(window, *h), 2 * 3600);

    // The wrong etalon for the second pulse; an invalid etalon number rebuilds nothing.
    h->lpDetectedStart[0] = 10;
    h->lpDetectedEtalon[1] = 2;  // -60 everywhere
    int64_t wrong = 0;
    for (int i = 0; i < 20; ++i)
        wrong += (int64_t{e3[i]} + 60) * (e3[i] + 60);
    EXPECT_EQ(restoringSquaredError(window, *h), wrong);
    h->lpDetectedEtalon[1] = -1;
    EXPECT_EQ(restoringSquaredError(window, *h), energy3);
}

// A true pulse is paired with the found pulse of its index, as the detection measure pairs them;
// pulses beyond the shorter of the two lists count as neither right nor wrong.
TEST(WrongEtalonCount, PairsTruePulsesWithTheFoundOnesByIndex) {
    platform::RecordingWindow window;
    auto h = series::getCutOffSeriesHeader(window, 20, 20, 40, 181, 400, nullptr);
    const int16_t truth[] = {1, 2, 3, 4};
    std::copy(truth, truth + 4, h->lpPulseEtalon);
    const struct {
        std::vector<int16_t> found;
        uint16_t Q, F, wrong;
    } cases[] = {
        {{1, 2, 3, 4}, 4, 4, 0},
        {{2, 2, 2, 2}, 4, 4, 3},
        {{2, 2, 2, 2}, 4, 2, 1},  // the last two true pulses have no counterpart
        {{1, 1}, 4, 2, 1},
        {{4, 3, 2, 1}, 2, 4, 2},  // the found pulses beyond Q pair with nothing
        {{0, 0, 0, 0}, 4, 0, 0},  // nothing found
    };
    for (const auto& c : cases) {
        std::copy(c.found.begin(), c.found.end(), h->lpDetectedEtalon);
        EXPECT_EQ(wrongEtalonCount(*h, c.Q, c.F), c.wrong) << c.Q << " " << c.F;
    }
}

// Standard errors of the mean of the per-cycle values, worked by hand for four and two cycles.
TEST(CellStatistics, StandardErrorsOfTheMeansInGraphUnits) {
    CellSums c;
    c.cycles = 4;
    c.mismatches = 3;    // p = 3/4: sqrt(p (1 - p) / 4)
    c.wrongEtalons = 4;  // Q = 2, per cycle 0, 2, 2, 0: shares 0, 1, 1, 0
    c.wrongEtalonSquares = 8;
    c.restoring = 4 * 20;  // 10, 30, 10, 30: mean 20, spread 100
    c.restoringSquares = 2 * 100 + 2 * 900;
    c.detection = 2 * 128 + 2 * 384;  // mean squared errors 1, 3, 1, 3: mean 2, spread 1
    c.detectionSquares = 2 * 128 * 128 + 2 * 384 * 384;
    GraphMeasures m;
    m.restoringNormaliser = 50;
    m.detectionNormaliser = 16;
    EXPECT_DOUBLE_EQ(wrongEtalonShare(c, 2), 0.5);
    const CellStatistics se = standardErrors(c, m, 2);
    EXPECT_DOUBLE_EQ(se.recognition, std::sqrt(0.75 * 0.25 / 4));
    EXPECT_DOUBLE_EQ(se.etalon, std::sqrt(0.25 / 4));
    EXPECT_DOUBLE_EQ(se.restoring, std::sqrt(100.0 / 4) / 50);
    // sqrt(mean / D0) through the square root: se(mean) / (2 sqrt(mean D0)).
    EXPECT_DOUBLE_EQ(se.detection, std::sqrt(1.0 / 4) / (2 * std::sqrt(2.0 * 16)));

    // Without a spread, a normaliser or cycles there is no error.
    CellSums same;
    same.cycles = 3;
    same.mismatches = 3;
    same.restoring = 3 * 7;
    same.restoringSquares = 3 * 49;
    EXPECT_EQ(standardErrors(same, m, 2).recognition, 0.0);
    EXPECT_EQ(standardErrors(same, m, 2).restoring, 0.0);
    EXPECT_EQ(standardErrors(c, GraphMeasures{}, 2).restoring, 0.0);
    EXPECT_EQ(standardErrors(c, GraphMeasures{}, 2).detection, 0.0);
    EXPECT_EQ(standardErrors(CellSums{}, m, 2).etalon, 0.0);
    EXPECT_EQ(wrongEtalonShare(CellSums{}, 2), 0.0);
}

}  // namespace
}  // namespace simulation
