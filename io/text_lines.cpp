#include "text_lines.h"

#include <algorithm>
#include <cstring>

#include "input_file.h"

namespace io {

LineReader::LineReader(std::istream& in, size_t maxLineBytes)
    : source_(in.rdbuf()), maxLineBytes_(maxLineBytes), buffer_(new char[kChunk]) {}

bool LineReader::refill() {
    if (ended_ || !source_)
        return false;
    const std::streamsize n = source_->sgetn(buffer_.get(), static_cast<std::streamsize>(kChunk));
    pos_ = 0;
    end_ = n > 0 ? static_cast<size_t>(n) : 0;
    ended_ = end_ == 0;
    return !ended_;
}

LineReader::Status LineReader::next(std::string& line) {
    line.clear();
    if (pos_ == end_ && !refill())
        return Status::End;
    ++lineNumber_;
    for (;;) {
        const char* start = buffer_.get() + pos_;
        const size_t available = end_ - pos_;
        const char* newline = static_cast<const char*>(std::memchr(start, '\n', available));
        const size_t take = newline ? static_cast<size_t>(newline - start) : available;
        // One byte past the limit is kept: it may be the carriage return of a "\r\n" end.
        const size_t room = maxLineBytes_ + 1 - std::min(line.size(), maxLineBytes_ + 1);
        const size_t kept = std::min(take, room);
        line.append(start, kept);
        pos_ += newline ? take + 1 : take;
        if (std::any_of(line.end() - static_cast<std::ptrdiff_t>(kept), line.end(),
                        [](char c) { return isNonTextByte(static_cast<unsigned char>(c)); }))
            return Status::NotText;
        const bool endsWithReturn =
            kept == take && newline && line.size() == maxLineBytes_ + 1 && line.back() == '\r';
        if (line.size() > maxLineBytes_ && !endsWithReturn)
            return Status::TooLong;
        if (newline || (pos_ == end_ && !refill()))
            break;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (lineNumber_ == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
        line.erase(0, 3);
    return Status::Line;
}

std::string LineReader::refusal(Status status, const std::string& line) const {
    const std::string where = "line " + std::to_string(lineNumber_) + ": ";
    if (status == Status::TooLong)
        return where + "longer than " + std::to_string(maxLineBytes_) + " bytes: '" +
               excerpt(line) + "'";
    const auto bad = std::find_if(line.begin(), line.end(), [](char c) {
        return isNonTextByte(static_cast<unsigned char>(c));
    });
    return where + nonTextByteText(bad == line.end() ? 0 : static_cast<unsigned char>(*bad));
}

}  // namespace io
