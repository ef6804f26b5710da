// Tuple detection with an unknown number of pulses: pulse k uses subset entry k mod S, and the
// best chain of every pulse count from wMinPulses to wMaxPulses competes in the chains record.

#include <algorithm>
#include <new>
#include <vector>

#include "procedures.h"
#include "tuple_layers.h"
#include "tuples_common.h"
#include "tuples_unknown_tables.h"

namespace engine {

namespace {

TupleLayers::Shape shapeOf(const series::SeriesHeader& header, uint16_t Tmin, uint16_t Tmax) {
    TupleLayers::Shape shape;
    shape.N = header.dwSeriesSize;
    shape.L = header.wImpulseSize;
    shape.W = tuples::startCount(header);
    shape.minPulses = std::max<int32_t>(header.wMinPulses, 1);
    shape.maxPulses = std::min(header.wMaxPulses, header.wPulsesCapacity);
    shape.Tmin = Tmin;
    shape.Tmax = Tmax;
    return shape;
}

std::vector<ChainPulse> chainPulses(const std::vector<LayerPulse>& pulses) {
    std::vector<ChainPulse> out(pulses.size());
    for (size_t k = 0; k < pulses.size(); ++k)
        out[k] = {static_cast<int16_t>(pulses[k].start), static_cast<int16_t>(pulses[k].etalon + 1),
                  pulses[k].cutBegin, pulses[k].cutEnd};
    return out;
}

}  // namespace

uint64_t tupleLayerCells(const series::SeriesHeader& header, uint16_t Tmin, uint16_t Tmax) {
    try {
        return TupleLayers(shapeOf(header, Tmin, Tmax)).cells();
    } catch (const std::bad_alloc&) {
        return UINT64_MAX;
    }
}

// A chain count whose last position set holds no cost below the sentinel has no chain and is
// not offered. Without a chain of negative distance the header reports 0 pulses and 0 tuples.
// Nothing is written before the pass has ended, so a stopped run leaves chains and header as
// they were.
bool detectTuplesUnknownNumber(platform::Window& window, const series::Alphabet& alphabet,
                               int32_t S, const int32_t* subset, uint16_t proceeding, uint16_t Tmin,
                               uint16_t Tmax, uint16_t D, ChainsHeader& chains,
                               series::SeriesHeader& header, int32_t* debugRepeat,
                               const std::function<bool(double)>& progress) {
    if (S < 1 || subset == nullptr || alphabet.empty())
        return true;
    const TupleLayers::Shape shape = shapeOf(header, Tmin, Tmax);
    const int32_t P = shape.maxPulses;
    std::unique_ptr<TupleLayers> layers;
    const char* failure = "Нет памяти для omegaStar!";
    try {
        layers = std::make_unique<TupleLayers>(shape);
        failure = "Нет памяти для G_opt!";
        layers->allocateTables();
    } catch (const std::bad_alloc&) {
        tuples::resetChains(chains, 0, 0, static_cast<uint32_t>(P));
        window.messageBox(failure, "");
        return true;
    }
    tuples::FitCache fits(alphabet, header.lpNoisyData, shape.W, header.wImpulseSize, D);
    const auto etalonOfPulse = [&](int32_t k) {
        return tuples::etalonIndexOf(subset[k % S], alphabet.size());
    };
    if (layers->run(fits, etalonOfPulse, progress) == TupleLayers::Outcome::Stopped)
        return false;

    // Offering the chain of every count in turn would walk and copy about P² / 2 pulses; the
    // ranking's end state holds only the rows smallest distances, so only those are walked and
    // offered, in the same order.
    const int32_t bestCount = layers->bestCount();
    std::vector<int32_t> counts = layers->countsKept(chains.wMaxSize);
    const size_t kept = counts.size();
    if (bestCount > 0 && std::find(counts.begin(), counts.end(), bestCount) == counts.end())
        counts.push_back(bestCount);
    std::vector<std::vector<ChainPulse>> walked;
    std::vector<LayerPulse> pulses;
    for (const int32_t l : counts) {
        if (!layers->chainOf(l, fits, etalonOfPulse, pulses)) {
            layers.reset();
            detectTuplesUnknownNumberWithTables(window, alphabet, S, subset, proceeding, Tmin, Tmax,
                                                D, chains, header, debugRepeat);
            return true;
        }
        walked.push_back(chainPulses(pulses));
    }

    tuples::resetChains(chains, 0, 0, static_cast<uint32_t>(P));
    std::vector<ChainPulse> best;
    for (size_t i = 0; i < counts.size(); ++i) {
        Cost distance = 0;
        layers->distanceOf(counts[i], distance);
        if (i < kept)
            offerChain(chains, distance, walked[i]);
        if (counts[i] == bestCount)
            best = walked[i];
    }
    std::vector<int16_t> bestFirst(static_cast<size_t>(P) + 1), bestLast(bestFirst.size());
    const int32_t bestTuples =
        tuples::groupTuples(bestCount, S, 0, bestFirst.data(), bestLast.data(), bestCount);

    tuples::storeFindings(header, best, bestFirst.data(), bestLast.data(), bestTuples);
    chains.wSeekingPulsesQuantity = header.wDetectedQuantity;
    if (debugRepeat)
        *debugRepeat = 0;
    return true;
}

}  // namespace engine
