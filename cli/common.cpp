#include "common.h"

namespace cli {

CLI::Range rangeCheck(const OptionRange& range) {
    return CLI::Range(range.low, range.high);
}

void addBasicSeriesOptions(CLI::App& cmd, SeriesOptions& o) {
    cmd.add_option("--length", o.length, "Series length N")->capture_default_str();
    cmd.add_option("--tmin", o.tmin, "Minimal distance between pulse starts")
        ->capture_default_str();
    cmd.add_option("--tmax", o.tmax, "Maximal distance between pulse starts")
        ->capture_default_str();
    cmd.add_option("--etalon-length", o.etalonLength, "Etalon length L")->capture_default_str();
    cmd.add_option("--count", o.count, "Number of etalons M")->capture_default_str();
    cmd.add_option("--amplitude", o.amplitude, "Etalon amplitude A")->capture_default_str();
    cmd.add_option("--noise", o.noise, "Noise level (standard deviation)")->capture_default_str();
}

void addSeriesOptions(CLI::App& cmd, SeriesOptions& o) {
    addBasicSeriesOptions(cmd, o);
    auto* pulses = cmd.add_option("--pulses", o.pulses, "Pulse count K (default: middle of range)");
    cmd.add_flag("--random-count", o.randomCount, "Draw the pulse count at random")
        ->excludes(pulses);
    cmd.add_option("--sequence", o.sequence, "Etalon of each pulse, e.g. 1,2,3 (padded with 1)");
    cmd.add_option("--saved-level", o.savedLevel, "Saved energy level 0..100 of cut-off pulses")
        ->capture_default_str()
        ->check(rangeCheck(kSavedLevelRange));
    cmd.add_option("--subset", o.subset, "Subset embedded in the series, e.g. 1,2,3");
    cmd.add_option("--subset-mode", o.subsetMode,
                   "1 single random, 2 single fixed, 3 multiple random, 4 complete, 5 shifted")
        ->capture_default_str()
        ->check(rangeCheck(kSubsetModeRange));
    cmd.add_option("--subset-start", o.subsetStart, "1-based pulse where embedding starts")
        ->capture_default_str()
        ->check(rangeCheck(kSubsetStartRange));
}

}  // namespace cli
