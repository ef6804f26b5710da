#include "kind_names.h"

#include "records.h"

namespace series {

namespace {

constexpr KindName kSeriesKinds[] = {
    {"fixed-whole", kFixedWhole, "known number of whole pulses"},
    {"fixed-cut", kFixedCutOff, "known number of cut-off pulses"},
    {"unfixed-whole", kUnfixedWhole, "unknown number of whole pulses"},
    {"unfixed-cut", kUnfixedCutOff, "unknown number of cut-off pulses"},
    {"fixed-tuples", kFixedTuples, "known number of whole pulses tuples"},
    {"unfixed-tuples", kUnfixedTuples, "unknown number of whole pulses tuples"},
    {nullptr, kCreatedFixed, "created series, known number of pulses"},
    {nullptr, kCreatedUnfixed, "created series, unknown number of pulses"},
};

constexpr KindName kTaskKinds[] = {
    {"detection", kDetection, "detection"},
    {"recognition", kRecognition, "recognition"},
    {"joint", kJointDetection, "joint detection and identification"},
    {"series-processing", kSeriesProcessing, "series processing"},
    {nullptr, kTupleDetection, "tuple detection"},
    {nullptr, kTupleRecognition, "tuple recognition"},
    {nullptr, kJointEstimation8, "joint estimation"},
    {nullptr, kJointEstimation16, "joint estimation"},
    {nullptr, kBlindDetection, "blind detection"},
};

const KindName* find(std::span<const KindName> names, uint16_t code) {
    for (const KindName& n : names)
        if (n.code == code)
            return &n;
    return nullptr;
}

}  // namespace

std::span<const KindName> seriesKindNames() {
    return kSeriesKinds;
}

std::span<const KindName> taskKindNames() {
    return kTaskKinds;
}

std::string seriesKindLabel(uint16_t seriesKind) {
    const KindName* n = find(kSeriesKinds, seriesKind);
    const std::string code = std::to_string(seriesKind);
    if (n == nullptr)
        return "series kind " + code;
    return std::string(n->option ? n->option : n->words) + " (" + code + ")";
}

std::string taskKindLabel(uint16_t taskKind) {
    const KindName* n = find(kTaskKinds, taskKind);
    const std::string code = std::to_string(taskKind);
    return n ? std::string(n->words) + " (" + code + ")" : "task kind " + code;
}

const char* taskKindWords(uint16_t taskKind) {
    const KindName* n = find(kTaskKinds, taskKind);
    return n ? n->words : nullptr;
}

}  // namespace series
