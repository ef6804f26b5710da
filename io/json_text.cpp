#include "json_text.h"

namespace io {

std::optional<std::string> jsonNestingError(std::string_view text, const std::string& name,
                                            size_t maxDepth) {
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return name + ": arrays and objects nest more than " + std::to_string(maxDepth) +
                       " deep";
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

ReadResult<nlohmann::json> parseJsonText(const std::string& text, const std::string& name,
                                         const std::string& invalid) {
    using Result = ReadResult<nlohmann::json>;
    if (const auto e = nonTextError(text, name))
        return Result::failure(*e);
    if (const auto e = jsonNestingError(text, name))
        return Result::failure(*e);
    try {
        return Result::success(nlohmann::json::parse(text));
    } catch (const nlohmann::json::exception& e) {
        // A syntax error, or a number beyond the range of a double ("1e400": out_of_range).
        return Result::failure(name + ": " + invalid + ": " + excerpt(e.what(), 200));
    }
}

std::string jsonExcerpt(const nlohmann::json& value) {
    if (value.is_array())
        return "an array";
    if (value.is_object())
        return "an object";
    if (value.is_string())
        return std::string("\"").append(excerpt(value.get_ref<const std::string&>())).append("\"");
    return value.dump();
}

}  // namespace io
