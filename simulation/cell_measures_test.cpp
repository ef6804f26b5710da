#include <gtest/gtest.h>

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

}  // namespace
}  // namespace simulation
