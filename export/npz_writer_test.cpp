#include "npz_writer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace exporter {
namespace {

uint32_t little(const std::string& s, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | uint8_t(s[at + size_t(i)]);
    return v;
}

TEST(Npy, HeaderPaddedTo64BytesWithTheShapeAsAPythonTuple) {
    const struct {
        std::vector<size_t> shape;
        const char* text;
    } cases[] = {
        {{}, "'shape': (), }"},
        {{3}, "'shape': (3,), }"},
        {{2, 3}, "'shape': (2, 3), }"},
        {{0, 4}, "'shape': (0, 4), }"},
    };
    for (const auto& c : cases) {
        size_t count = 1;
        for (size_t n : c.shape)
            count *= n;
        const std::string bytes =
            npyBytes(int64Array("a", c.shape, std::vector<int64_t>(count, -2)));
        ASSERT_EQ(bytes.compare(0, 8, std::string("\x93NUMPY\x01\x00", 8)), 0);
        const size_t header = little(bytes, 8, 2);
        EXPECT_EQ((10 + header) % 64, 0u);
        EXPECT_EQ(bytes[10 + header - 1], '\n');
        const std::string text = bytes.substr(10, header);
        EXPECT_EQ(text.rfind("{'descr': '<i8', 'fortran_order': False, ", 0), 0u) << text;
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
        ASSERT_EQ(bytes.size(), 10 + header + 8 * count);
        if (count > 0) {  // -2 in two's complement, lowest byte first
            EXPECT_EQ(bytes.substr(10 + header, 8),
                      std::string("\xfe\xff\xff\xff\xff\xff\xff\xff"));
        }
    }
    const std::string f = npyBytes(float64Array("x", {1}, {1.5}));
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = bits << 8 | uint8_t(f[f.size() - 8 + size_t(i)]);
    double v = 0;
    std::memcpy(&v, &bits, 8);
    EXPECT_EQ(v, 1.5);
    EXPECT_NE(f.find("'<f8'"), std::string::npos);
}

TEST(Npz, Crc32OfTheCheckString) {
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(crc32(""), 0u);
}

// Stored members, each local header pointed to by the central directory, which the end record
// finds; the member's CRC is that of its .npy bytes.
TEST(Npz, StoredMembersAndADirectoryThatFindsThem) {
    const std::vector<NpyArray> arrays = {int64Array("pulses", {2}, {6, 8}),
                                          float64Array("restoring_se", {1, 2}, {0.25, 0.5})};
    const std::string zip = npzBytes(arrays);
    ASSERT_GE(zip.size(), 22u);
    const size_t end = zip.size() - 22;
    ASSERT_EQ(little(zip, end, 4), 0x06054b50u);
    EXPECT_EQ(little(zip, end + 10, 2), 2u);
    size_t entry = little(zip, end + 16, 4);
    EXPECT_EQ(entry + little(zip, end + 12, 4), end);
    for (const NpyArray& a : arrays) {
        ASSERT_EQ(little(zip, entry, 4), 0x02014b50u);
        const std::string name = a.name + ".npy";
        EXPECT_EQ(zip.substr(entry + 46, name.size()), name);
        const size_t local = little(zip, entry + 42, 4);
        ASSERT_EQ(little(zip, local, 4), 0x04034b50u);
        EXPECT_EQ(little(zip, local + 8, 2), 0u);  // stored
        const std::string npy = npyBytes(a);
        EXPECT_EQ(little(zip, local + 14, 4), crc32(npy));
        EXPECT_EQ(little(zip, local + 18, 4), npy.size());
        EXPECT_EQ(zip.substr(local + 30 + name.size(), npy.size()), npy);
        entry += 46 + name.size();
    }
    EXPECT_EQ(npzBytes(arrays), zip);  // no time stamp: the same bytes every time
}

}  // namespace
}  // namespace exporter
