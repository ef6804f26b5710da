#include "processing_run.h"

#include <cmath>
#include <cstdio>

#include "engine/procedures.h"

namespace app {

namespace {

// Seconds per cell of the layered tuple pass, measured in Release on a shared 2.1 GHz
// core (bench/tuples_unknown_bench.cpp, ardentix-cli at 32767 samples, Tmin 1); an estimate.
constexpr double kSecondsPerLayerCell = 20e-9;

std::string clock(double seconds) {
    const long s = std::lround(std::max(0.0, seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, (s / 60) % 60, s % 60);
    return text;
}

}  // namespace

std::string processingProgressTitle(uint64_t cells, double seconds) {
    char text[160];
    std::snprintf(text, sizeof text,
                  " Processing: tuple detection, %.3g cells (every pulse count), about %s ",
                  static_cast<double>(cells), clock(seconds).c_str());
    return text;
}

engine::ProcessingOutcome runProcessing(AppSettings& a, const engine::ProcessingInput& input) {
    const bool layered = engine::procedureFor(a.wTaskKind, a.wSeriesKind) ==
                         engine::Procedure::DetectTuplesUnknownNumber;
    const uint64_t cells =
        layered ? engine::tupleLayerCells(*a.lpSeriesHeader, input.Tmin, input.Tmax) : 0;
    const double seconds = static_cast<double>(cells) * kSecondsPerLayerCell;
    if (seconds <= kSecondsShownWithProgress)
        return engine::runProcedure(a.window(), a.wTaskKind, a.wSeriesKind, input,
                                    *a.lpChainsHeader, *a.lpSeriesHeader);

    // A repaint during the run must not read what the run writes: the records leave the settings.
    series::SeriesHeaderPtr seriesRecord = std::move(a.lpSeriesHeader);
    engine::ChainsHeaderPtr chains = std::move(a.lpChainsHeader);
    engine::ProcessingOutcome outcome;
    a.window().runWithProgress(processingProgressTitle(cells, seconds),
                               [&](const platform::HostWindow::ProgressCallback& progress,
                                   const std::atomic<bool>& cancel) {
                                   constexpr uint64_t kSteps = 1000;
                                   engine::ProcessingInput in = input;
                                   in.progress = [&](double done) {
                                       progress(static_cast<uint64_t>(done * kSteps), kSteps);
                                       return !cancel.load();
                                   };
                                   outcome =
                                       engine::runProcedure(a.window(), a.wTaskKind, a.wSeriesKind,
                                                            in, *chains, *seriesRecord);
                               });
    a.lpSeriesHeader = std::move(seriesRecord);
    a.lpChainsHeader = std::move(chains);
    return outcome;
}

}  // namespace app
