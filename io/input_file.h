#pragma once
// Reading input files: the outcome of a read (a value or one message naming the file and, where
// it applies, the line or element), whole-file reading with a size cap, and the rules every text
// reader shares: which bytes are text and how much of an offending line a refusal quotes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace io {

template <class T>
struct ReadResult {
    std::optional<T> value;
    std::string error;  // set when there is no value

    static ReadResult success(T v) {
        ReadResult r;
        r.value.emplace(std::move(v));
        return r;
    }
    static ReadResult failure(std::string text) {
        ReadResult r;
        r.error = std::move(text);
        return r;
    }
    explicit operator bool() const { return value.has_value(); }
};

// Null when `path` may be read as an input of at most `limit` bytes, else the refusal: a path
// that does not exist, a directory, a device or a socket (whose end no size announces), or a
// regular file larger than `limit`, refused before a byte of it is read. A pipe is accepted: its
// reader counts what arrives.
std::optional<std::string> inputFileError(const std::string& path, uint64_t limit);

// The bytes of `path` (checked by inputFileError); refused when it cannot be read or holds more
// than `limit` bytes. With `text`, a read stops at the first chunk holding a NUL byte.
ReadResult<std::string> readFileBytes(const std::string& path, size_t limit, bool text = false);

// The bytes `file` holds up to its end, read in chunks: refused (naming `name`) past `limit`
// bytes, and with `text` at the first chunk that holds a NUL byte.
ReadResult<std::string> readStreamBytes(std::FILE* file, const std::string& name, size_t limit,
                                        bool text);

// A byte no text file holds: the control characters but tab, line feed and carriage return.
inline bool isNonTextByte(unsigned char c) {
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
}

// "byte 0xHH is not text (...)": how a refusal names a byte no text holds.
std::string nonTextByteText(unsigned char byte);

// Null when every byte of `bytes` is text, else the refusal "NAME: line N: byte 0xHH is not
// text (...)", lines counted from 1.
std::optional<std::string> nonTextError(std::string_view bytes, const std::string& name);

// At most `limit` bytes of `text` for a message: a longer text is cut (never inside a UTF-8
// character) and marked "...", and control characters are shown as \xHH, so the excerpt stays
// on one line.
std::string excerpt(std::string_view text, size_t limit = 40);

}  // namespace io
