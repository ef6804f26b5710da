#include "cell_statistics.h"

#include <cmath>

namespace simulation {

namespace {

using Wide = CellSums::Wide;

// u^2 times the spread of the per-cycle values, exactly: u sum(x^2) - sum(x)^2, never negative.
// With sums below 2^56 and u below 2^16 both terms stay below 2^127.
Wide spreadTimesCycles(Wide sum, Wide squares, uint32_t u) {
    const Wide left = squares * u, right = sum * sum;
    return left > right ? left - right : 0;
}

// The standard error of the mean of u per-cycle values with these sums.
double meanError(Wide sum, Wide squares, uint32_t u) {
    if (u == 0)
        return 0.0;
    const double spread = double(spreadTimesCycles(sum, squares, u));
    return std::sqrt(spread) / (double(u) * std::sqrt(double(u)));
}

Wide wide(int64_t v) {
    return v > 0 ? Wide(uint64_t(v)) : 0;
}

}  // namespace

double wrongEtalonShare(const CellSums& cell, uint16_t Q) {
    const double pulses = double(cell.cycles) * Q;
    return pulses > 0 ? double(cell.wrongEtalons) / pulses : 0.0;
}

CellStatistics standardErrors(const CellSums& c, const GraphMeasures& m, uint16_t Q) {
    CellStatistics se;
    const uint32_t u = c.cycles;
    if (u == 0)
        return se;
    if (m.restoringNormaliser != 0)
        se.restoring =
            meanError(wide(c.restoring), c.restoringSquares, u) / std::abs(m.restoringNormaliser);
    // The detection term is 128 times the cycle's mean squared start error.
    const double meanSquare = double(c.detection) / 128.0 / u;
    if (m.detectionNormaliser > 0 && meanSquare > 0)
        se.detection = meanError(wide(c.detection), c.detectionSquares, u) / 128.0 /
                       (2.0 * std::sqrt(meanSquare * m.detectionNormaliser));
    se.recognition = meanError(wide(c.mismatches), wide(c.mismatches), u);
    if (Q > 0)
        se.etalon = meanError(wide(c.wrongEtalons), wide(c.wrongEtalonSquares), u) / Q;
    return se;
}

}  // namespace simulation
