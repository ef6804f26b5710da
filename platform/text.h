#pragma once
// Small rules about text that several readers share: whole-text integers and file extensions.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The decimal integer `text` holds: blanks (space, tab, line ends, form and vertical feeds)
// either side are ignored, a '+' or '-' sign may lead, and nothing else may follow the digits.
// Nothing for an empty text, any other character, or a value beyond 64 bits.
std::optional<int64_t> parseInteger(std::string_view text);

// The extension of the last name of `path` in lower case, without the dot: what follows the
// last '.' after the last '/' ("" when there is none).
std::string lowerExtension(std::string_view path);

}  // namespace platform
