#pragma once
// JSON documents read from files: parsed only when every byte is text and arrays and objects
// nest no deeper than a document of samples needs (a deep nesting costs memory and stack out of
// all proportion to its bytes), with refusals that quote at most a short excerpt.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "input_file.h"

namespace io {

inline constexpr size_t kMaxJsonDepth = 64;

// Null when no array or object of `text` lies deeper than `maxDepth`, else the refusal.
std::optional<std::string> jsonNestingError(std::string_view text, const std::string& name,
                                            size_t maxDepth = kMaxJsonDepth);

// The document of `text`, or one message naming `name`: a byte that is not text, too deep a
// nesting, or "NAME: INVALID: <the parser's message, cut short>".
ReadResult<nlohmann::json> parseJsonText(const std::string& text, const std::string& name,
                                         const std::string& invalid = "not valid JSON");

// A value for a message: numbers, booleans and null as written, a string as a short excerpt,
// an array or an object by its kind.
std::string jsonExcerpt(const nlohmann::json& value);

}  // namespace io
