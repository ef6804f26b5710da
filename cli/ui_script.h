#pragma once
// The scripts of `ardentix-cli ui`: one action a line, '#' starts a comment.

#include <cstddef>
#include <string>
#include <vector>

namespace cli {

struct UiAction {
    enum Kind {
        Menu,
        Command,
        Click,
        Down,
        Move,
        Up,
        Key,
        Resize,
        Edit,
        Dialog,
        Save,
        Snapshot,
        State,
        Trace
    } kind = Menu;
    int line = 0;
    std::vector<long> numbers;                        // ids, coordinates, sizes
    std::string text;                                 // edit text, file name, "ok"/"cancel"
    std::vector<std::pair<int, std::string>> values;  // dialog CONTROL=VALUE
};

// A script is typed by hand: a few megabytes and lines of a few kilobytes hold any of them.
inline constexpr size_t kMaxScriptBytes = size_t{4} << 20;
inline constexpr size_t kMaxScriptLineBytes = size_t{64} << 10;

// Reads a whole script (at most kMaxScriptBytes, text only); throws std::runtime_error("line N:
// ...") at the first bad line.
std::vector<UiAction> parseUiScript(const std::string& script);

}  // namespace cli
