#pragma once
// What a cell's exact sums say beyond the record's tables: the share of pulses assigned the
// wrong etalon, and the standard error of every table's value in the units the graphs show it.
//
// Every table is a mean over the cell's u cycles of a per-cycle value x (the restoring error,
// the detection term, 0 or 1 for a wrongly recognised tuple, the share of a series' pulses
// assigned the wrong etalon), and its standard error is that of a mean,
// sqrt((mean(x^2) - mean(x)^2) / u), the spread taken over the u cycles themselves. For a 0/1
// outcome this is sqrt(p (1 - p) / u). The etalon share is taken per cycle, not per pulse: the
// pulses of one series are not independent trials (in a recognition run they all carry the same
// etalon and share one verdict), so counting them as u Q trials would understate the error.
// The detection graph shows sqrt(mean / D0); its standard error is the mean's through the
// square root (delta method): se(mean) / (2 sqrt(mean D0)).

#include <cstdint>

#include "driver.h"
#include "measures.h"

namespace simulation {

// One value per table, in graph units.
struct CellStatistics {
    double restoring = 0;
    double detection = 0;
    double recognition = 0;
    double etalon = 0;
};

// The share of the cell's true pulses (cycles x Q) assigned the wrong etalon; 0 for an empty
// cell.
double wrongEtalonShare(const CellSums& cell, uint16_t Q);

// The standard errors of a cell of pulse count Q; 0 where a normaliser is 0 or the cell empty.
CellStatistics standardErrors(const CellSums& cell, const GraphMeasures& measures, uint16_t Q);

}  // namespace simulation
