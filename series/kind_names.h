#pragma once
// The names the batch tool gives the task and series kinds: the words a person reads, the option
// values it takes, and the labels its messages use ("fixed-cut (2)", "tuple detection (36)").

#include <cstdint>
#include <span>
#include <string>

namespace series {

// A kind as the batch tool names it: the option value (null where there is none), the code and
// the words.
struct KindName {
    const char* option;
    uint16_t code;
    const char* words;
};

// The series kinds in code order: the six that --series names, then 16 and 32, made by the
// desktop's " Create series... " and taken as codes only.
std::span<const KindName> seriesKindNames();
// The task kinds: the four that --task names, then 36 and 40 (detection and recognition on a
// tuple series), then 8, 16 and 32, which no procedure serves apart from detection.
std::span<const KindName> taskKindNames();

// "fixed-cut (2)"; "series kind 3" for a code without a name.
std::string seriesKindLabel(uint16_t seriesKind);
// "tuple detection (36)"; "task kind 3" for a code without a name.
std::string taskKindLabel(uint16_t taskKind);
// The words of a task kind ("joint detection and identification"), or null.
const char* taskKindWords(uint16_t taskKind);

}  // namespace series
