#pragma once
// The lines of a text read from a stream in chunks, each at most a given length: a reader stops
// at the first line that is too long or holds a byte that is not text, without reading further,
// so neither a file without line ends nor a binary stream is read whole.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>

namespace io {

class LineReader {
  public:
    enum class Status { Line, End, TooLong, NotText };

    LineReader(std::istream& in, size_t maxLineBytes);

    // The next line, without its line end ("\n" or "\r\n") and, on the first line, without a
    // UTF-8 byte order mark. TooLong and NotText leave the start of the offending line in `line`.
    Status next(std::string& line);

    uint64_t lineNumber() const { return lineNumber_; }  // of the last line given, from 1

    // The refusal of a TooLong or NotText status: "line N: ..." quoting a short excerpt.
    std::string refusal(Status status, const std::string& line) const;

  private:
    bool refill();

    std::streambuf* source_;
    size_t maxLineBytes_;
    static constexpr size_t kChunk = 65536;
    std::unique_ptr<char[]> buffer_;  // kChunk bytes, filled by refill() before any is read
    size_t pos_ = 0, end_ = 0;
    uint64_t lineNumber_ = 0;
    bool ended_ = false;
};

}  // namespace io
