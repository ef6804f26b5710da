// The measures of a run: the restoring error of one cycle and the table entries of a cell.

#include <algorithm>
#include <limits>

#include "driver.h"

namespace simulation {

namespace {

int32_t saturate32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t restoringSquaredError(platform::Window&, const series::SeriesHeader& h) {
    const int32_t len = h.wImpulseSize;
    const uint16_t found = std::min(h.wDetectedQuantity, h.wPulsesCapacity);
    uint16_t next = 0;
    bool active = false;
    int32_t p = 0, cutBegin = 0, cutEnd = 0, o = 0;
    const series::PulseHeader* etalon = nullptr;
    auto load = [&]() {
        active = next < found;
        if (!active)
            return;
        p = h.lpDetectedStart[next];
        const int32_t number = h.lpDetectedEtalon[next];
        // An invalid etalon number rebuilds nothing for its pulse.
        etalon = number >= 1 && number <= h.wEtalonsQuantity && h.lpPulsesList
                     ? h.lpPulsesList[number - 1]
                     : nullptr;
        cutBegin = h.lpDetectedCutBegin[next];
        cutEnd = h.lpDetectedCutEnd[next];
        o = 0;
        ++next;
    };
    load();
    int64_t sum = 0;
    for (uint32_t s = 0; s < h.dwSeriesSize; ++s) {
        int32_t r = 0;
        const int64_t position = s;
        if (active && p <= position && position < int64_t{p} + len) {
            if (o >= cutBegin && o <= cutEnd && etalon && etalon->lpData && o < etalon->wSize)
                r = etalon->lpData[o];
            ++o;
        }
        if (active && position == int64_t{p} + len - 1)
            load();
        const int64_t d = int64_t{h.lpPureData[s]} - r;
        sum += d * d;
    }
    return saturate32(sum);
}

uint16_t wrongEtalonCount(const series::SeriesHeader& h, uint16_t Q, uint16_t F) {
    const uint16_t paired = std::min({Q, F, h.wPulsesCapacity});
    uint16_t wrong = 0;
    for (uint16_t m = 0; m < paired; ++m)
        wrong += h.lpDetectedEtalon[m] != h.lpPulseEtalon[m] ? 1 : 0;
    return wrong;
}

void writeCellTables(RestErrorHeader& record, const std::vector<CellSums>& cells) {
    const int64_t u = record.repeats & 0xFFFF;
    const uint16_t L = record.wNoiseLevels;
    for (uint16_t j = 0; j < record.wVariousPulses; ++j)
        for (uint16_t k = 0; k < L; ++k) {
            const CellSums& cell = cells[size_t{j} * L + k];
            record.lpRestoringErrors()[k][j] = saturate32((2 * cell.restoring + u) / (2 * u));
            record.lpDetectionErrors[k][j] = saturate32(cell.detection / 128);
            record.lpSpareErrors1[k][j] = 0;
            record.lpRecognitionErrors[k][j] = saturate32(cell.mismatches);
            record.lpSpareErrors2[k][j] = 0;
            record.lpSpareErrors3[k][j] = 0;
        }
}

}  // namespace simulation
