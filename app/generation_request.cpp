#include "generation_request.h"

#include "series/generation.h"
#include "series/selection.h"
#include "series/series_header.h"

namespace app::batch {

series::SeriesHeaderPtr generateFromOptions(platform::Window& window, const SeriesOptions& so,
                                            std::optional<series::Alphabet> fileAlphabet) {
    validateSeriesOptions(so);
    series::RandomStreams streams =
        so.seed ? series::seededStreams(*so.seed) : series::RandomStreams{};
    const series::Alphabet alphabet =
        fileAlphabet ? std::move(*fileAlphabet) : makeAlphabet(window, so, streams);
    GenerationRequest request;
    request.options = &so;
    request.alphabet = &alphabet;
    request.sequence = sequenceFromText(so.sequence, 0, so.count);
    if (!so.subset.empty())
        request.subset = parseEtalonList(so.subset, "--subset", so.count);
    request.randomCount = so.randomCount;
    request.savedLevel = so.savedLevel;
    return generateSeries(window, request, streams);
}

std::vector<uint16_t> sequenceFromText(const std::string& text, size_t n, uint16_t count) {
    std::vector<uint16_t> sequence;
    if (!text.empty())
        for (int32_t v : parseEtalonList(text, "--sequence", count, 0, 65535))
            sequence.push_back(static_cast<uint16_t>(v));
    if (sequence.size() < n)
        sequence.resize(n, 1);
    return sequence;
}

std::vector<int32_t> requiredList(const std::string& etalons, uint16_t taskKind, uint16_t count) {
    if (!etalons.empty())
        return parseEtalonList(etalons, "--etalons", count);
    if (taskKind == series::kDetection)
        return {1};
    std::vector<int32_t> all(count);
    for (uint16_t i = 0; i < count; ++i)
        all[i] = i + 1;
    return all;
}

series::SeriesHeaderPtr generateSeries(platform::Window& window, GenerationRequest& r,
                                       series::RandomStreams& streams,
                                       series::SeriesHeaderPtr header) {
    const SeriesOptions& o = *r.options;
    const uint16_t maxP = series::maxPulsesFor(o.length, o.etalonLength, o.tmin);
    const uint16_t minP = series::minPulsesFor(o.length, o.etalonLength, o.tmax);
    if (r.sequence.size() < maxP)
        r.sequence.resize(maxP, 1);
    header = series::getCutOffSeriesHeader(window, o.count, o.etalonLength, o.tmin, o.tmax,
                                           o.length, std::move(header));
    if (!header)
        return nullptr;
    series::storeSelection(window, *header, 0, r.subset, {}, 1, o.subsetMode, o.subsetStart);
    const uint16_t K = o.pulses ? *o.pulses : static_cast<uint16_t>((minP + maxP) / 2);
    header = series::getCountedCutOffSeries(
        r.randomCount, window, o.count, *r.alphabet, o.etalonLength, o.tmin, o.tmax, o.length, K,
        r.sequence.data(), o.amplitude, r.savedLevel, std::move(header), streams);
    if (!header)
        return nullptr;
    series::addNoise(window, o.noise, o.amplitude, *header, streams.noise);
    return header;
}

}  // namespace app::batch
