#include "input_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace io {

ReadResult<std::string> readFileBytes(const std::string& path, size_t limit) {
    using Result = ReadResult<std::string>;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return Result::failure("cannot open " + path + ": " + std::strerror(errno));
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        if (n == 0)
            break;
        if (bytes.size() + n > limit)
            return Result::failure(path + ": the file is larger than " + std::to_string(limit) +
                                   " bytes, far more than a series or an alphabet needs");
        bytes.append(buffer, n);
    }
    if (std::ferror(file.get()))
        return Result::failure("cannot read " + path + ": " + std::strerror(errno));
    return Result::success(std::move(bytes));
}

}  // namespace io
