#include "common.h"

namespace cli {

CLI::Range rangeCheck(const OptionRange& range) {
    return CLI::Range(range.low, range.high);
}

CLI::Option* addCreateLevelOption(CLI::App& cmd, uint16_t& level) {
    return cmd
        .add_option("--create-level,--saved-level", level,
                    "Saved energy level 0..100 of the generated cut-off pulses (--saved-level is "
                    "the older name)")
        ->capture_default_str()
        ->check(rangeCheck(kSavedLevelRange));
}

CLI::Validator seedCheck() {
    return CLI::Validator(
        [](std::string& text) {
            return parseSeed(text)
                       ? std::string()
                       : "must be a whole number from 0 to 18446744073709551615, not '" + text +
                             "'";
        },
        "0..2^64-1");
}

void addSeedOption(CLI::App& cmd, std::optional<uint64_t>& seed) {
    cmd.add_option("--seed", seed,
                   "Start the random streams from states derived from S (0 to 2^64-1; default: "
                   "the fixed initial states)")
        ->check(seedCheck());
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
    cmd.add_option("--sequence", o.sequence,
                   "Etalon of each pulse by number or letter, e.g. 1,2,3 or a,b,c (padded with 1)");
    cmd.add_option("--subset", o.subset, "Subset embedded in the series, e.g. 1,2,3 or a,b,c");
    cmd.add_option("--subset-mode", o.subsetMode,
                   "1 single random, 2 single fixed, 3 multiple random, 4 complete, 5 shifted")
        ->capture_default_str()
        ->check(rangeCheck(kSubsetModeRange));
    cmd.add_option("--subset-start", o.subsetStart, "1-based pulse where embedding starts")
        ->capture_default_str()
        ->check(rangeCheck(kSubsetStartRange));
}

}  // namespace cli
