#include "npz_writer.h"

#include <array>
#include <bit>
#include <limits>
#include <stdexcept>

namespace exporter {

namespace {

void putLittle(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

// The zip header fields of one stored member.
struct Member {
    std::string name;
    uint32_t crc = 0;
    uint32_t size = 0;
    uint32_t offset = 0;
};

// Version 2.0 of the format; no compression; 1980-01-01 00:00 (a fixed time keeps the bytes the
// same from run to run).
constexpr uint16_t kVersion = 20;
constexpr uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;

void putMemberFields(std::string& out, const Member& m) {
    putLittle(out, kVersion, 2);  // version needed to extract
    putLittle(out, 0, 2);         // flags
    putLittle(out, 0, 2);         // stored
    putLittle(out, 0, 2);         // time
    putLittle(out, kDosDate, 2);  // date
    putLittle(out, m.crc, 4);
    putLittle(out, m.size, 4);  // compressed size
    putLittle(out, m.size, 4);  // uncompressed size
    putLittle(out, m.name.size(), 2);
    putLittle(out, 0, 2);  // extra field length
}

uint32_t checkedSize(size_t size) {
    if (size > std::numeric_limits<uint32_t>::max())
        throw std::length_error("the arrays need more than the 4 GiB of a zip file");
    return uint32_t(size);
}

}  // namespace

NpyArray int64Array(std::string name, std::vector<size_t> shape,
                    const std::vector<int64_t>& values) {
    NpyArray a{std::move(name), "<i8", std::move(shape), {}};
    a.data.reserve(values.size() * 8);
    for (const int64_t v : values)
        putLittle(a.data, uint64_t(v), 8);
    return a;
}

NpyArray float64Array(std::string name, std::vector<size_t> shape,
                      const std::vector<double>& values) {
    NpyArray a{std::move(name), "<f8", std::move(shape), {}};
    a.data.reserve(values.size() * 8);
    for (const double v : values)
        putLittle(a.data, std::bit_cast<uint64_t>(v), 8);
    return a;
}

std::string npyBytes(const NpyArray& a) {
    std::string header = "{'descr': '" + a.descr + "', 'fortran_order': False, 'shape': (";
    for (size_t i = 0; i < a.shape.size(); ++i)
        header += std::to_string(a.shape[i]) + (i + 1 < a.shape.size() ? ", " : "");
    header += a.shape.size() == 1 ? ",), }" : "), }";
    // Magic (6), version (2), header length (2), header ending in a line break: 64-byte aligned.
    const size_t unpadded = 10 + header.size() + 1;
    header.append((64 - unpadded % 64) % 64, ' ');
    header += '\n';
    std::string out = "\x93NUMPY";
    out += char(1);
    out += char(0);
    putLittle(out, header.size(), 2);
    return out + header + a.data;
}

uint32_t crc32(const std::string& bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = table[(c ^ uint8_t(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string npzBytes(const std::vector<NpyArray>& arrays) {
    std::string out;
    std::vector<Member> members;
    for (const NpyArray& a : arrays) {
        const std::string file = npyBytes(a);
        Member m{a.name + ".npy", crc32(file), checkedSize(file.size()), checkedSize(out.size())};
        putLittle(out, 0x04034b50, 4);  // local file header
        putMemberFields(out, m);
        out += m.name;
        out += file;
        members.push_back(std::move(m));
    }
    const uint32_t directory = checkedSize(out.size());
    for (const Member& m : members) {
        putLittle(out, 0x02014b50, 4);  // central directory entry
        putLittle(out, kVersion, 2);    // version made by
        putMemberFields(out, m);
        putLittle(out, 0, 2);  // comment length
        putLittle(out, 0, 2);  // disk
        putLittle(out, 0, 2);  // internal attributes
        putLittle(out, 0, 4);  // external attributes
        putLittle(out, m.offset, 4);
        out += m.name;
    }
    const uint32_t directorySize = checkedSize(out.size() - directory);
    putLittle(out, 0x06054b50, 4);  // end of central directory
    putLittle(out, 0, 2);
    putLittle(out, 0, 2);
    putLittle(out, members.size(), 2);
    putLittle(out, members.size(), 2);
    putLittle(out, directorySize, 4);
    putLittle(out, directory, 4);
    putLittle(out, 0, 2);  // comment length
    checkedSize(out.size());
    return out;
}

}  // namespace exporter
