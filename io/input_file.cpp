#include "input_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace io {

namespace {

std::string hexByte(unsigned char c) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("0x") + kDigits[c >> 4] + kDigits[c & 15];
}

std::string tooLarge(const std::string& name, uint64_t limit) {
    return name + ": the file is larger than " + std::to_string(limit) +
           " bytes, far more than this reader takes";
}

}  // namespace

std::optional<std::string> inputFileError(const std::string& path, uint64_t limit) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return "cannot open " + path + ": " + std::strerror(errno);
    if (S_ISDIR(st.st_mode))
        return "cannot read " + path + ": it is a directory";
    if (S_ISREG(st.st_mode)) {
        if (static_cast<uint64_t>(st.st_size) > limit)
            return tooLarge(path, limit);
        return std::nullopt;
    }
    if (S_ISFIFO(st.st_mode))
        return std::nullopt;
    return "cannot read " + path + ": it is a device or a socket, not a file";
}

ReadResult<std::string> readStreamBytes(std::FILE* file, const std::string& name, size_t limit,
                                        bool text) {
    using Result = ReadResult<std::string>;
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, file);
        if (n == 0)
            break;
        if (bytes.size() + n > limit)
            return Result::failure(tooLarge(name, limit));
        if (text && std::memchr(buffer, 0, n) != nullptr) {
            bytes.append(buffer, n);
            return Result::failure(*nonTextError(bytes, name));
        }
        bytes.append(buffer, n);
    }
    if (std::ferror(file))
        return Result::failure("cannot read " + name + ": " + std::strerror(errno));
    return Result::success(std::move(bytes));
}

ReadResult<std::string> readFileBytes(const std::string& path, size_t limit, bool text) {
    using Result = ReadResult<std::string>;
    if (const auto e = inputFileError(path, limit))
        return Result::failure(*e);
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return Result::failure("cannot open " + path + ": " + std::strerror(errno));
    return readStreamBytes(file.get(), path, limit, text);
}

std::optional<std::string> nonTextError(std::string_view bytes, const std::string& name) {
    const auto bad = std::find_if(bytes.begin(), bytes.end(), [](char c) {
        return isNonTextByte(static_cast<unsigned char>(c));
    });
    if (bad == bytes.end())
        return std::nullopt;
    const uint64_t line = 1 + static_cast<uint64_t>(std::count(bytes.begin(), bad, '\n'));
    return name + ": line " + std::to_string(line) + ": " +
           nonTextByteText(static_cast<unsigned char>(*bad));
}

std::string nonTextByteText(unsigned char byte) {
    return "byte " + hexByte(byte) + " is not text (a binary file, or text in another encoding)";
}

std::string excerpt(std::string_view text, size_t limit) {
    size_t end = std::min(text.size(), limit);
    // Back to the start of a UTF-8 character: continuation bytes are 10xxxxxx.
    if (end < text.size())
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
    std::string out;
    for (size_t i = 0; i < end; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F)
            out += "\\x" + hexByte(c).substr(2);
        else
            out += static_cast<char>(c);
    }
    if (end < text.size())
        out += "...";
    return out;
}

}  // namespace io
