// The bounds every reader keeps: what a refusal quotes of an offending line, which bytes are
// text, which files are read at all, and readers that stop at the first bad line of a stream
// that never ends.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>

#include "io/input_alphabet.h"
#include "io/input_file.h"
#include "io/input_npy.h"
#include "io/input_series.h"
#include "io/json_text.h"
#include "io/text_lines.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A stream of `head` then one byte repeated without end: a reader that does not stop by itself
// never returns.
class EndlessBuffer : public std::streambuf {
  public:
    EndlessBuffer(std::string head, char fill) : head_(std::move(head)), fill_(fill) {
        block_.assign(head_.begin(), head_.end());
        setg(block_.data(), block_.data(), block_.data() + block_.size());
    }

  protected:
    int_type underflow() override {
        block_.assign(4096, fill_);
        setg(block_.data(), block_.data(), block_.data() + block_.size());
        return traits_type::to_int_type(fill_);
    }

  private:
    std::string head_;
    char fill_;
    std::string block_;
};

TEST(InputExcerpt, QuotesAShortPieceOnOneLine) {
    const struct {
        std::string text;
        size_t limit;
        std::string expected;
    } cases[] = {
        {"abc", 40, "abc"},
        {std::string(100, 'x'), 5, "xxxxx..."},
        {"a\nb\tc\x01", 40, "a\\x0Ab\\x09c\\x01"},
        // "шум" is six bytes: a cut inside a letter moves back to its start.
        {"\xD1\x88\xD1\x83\xD0\xBC", 3, "\xD1\x88..."},
        {"", 4, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(io::excerpt(c.text, c.limit), c.expected) << c.text;
}

TEST(InputText, ABinaryByteIsNamedWithItsLine) {
    EXPECT_EQ(io::nonTextError("1\r\n2\t3\n", "f"), std::nullopt);
    EXPECT_EQ(*io::nonTextError(std::string("1\n2\n3\0", 6), "f"),
              "f: line 3: byte 0x00 is not text (a binary file, or text in another encoding)");
    EXPECT_EQ(io::nonTextError("\x7f", "f")->substr(0, 21), "f: line 1: byte 0x7F ");
}

class InputFiles : public ::testing::Test {
  protected:
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    testsupport::TempFolder folder_{"ardentix-bounds"};
    const fs::path& dir_ = folder_.path();
};

TEST_F(InputFiles, DevicesAndDirectoriesAreRefusedAndLargeFilesBeforeReading) {
    std::ofstream(path("five.txt")) << "12345";
    EXPECT_EQ(io::inputFileError(path("five.txt"), 5), std::nullopt);
    EXPECT_EQ(
        *io::inputFileError(path("five.txt"), 4),
        path("five.txt") + ": the file is larger than 4 bytes, far more than this reader takes");
    EXPECT_EQ(*io::inputFileError(dir_.string(), 4),
              "cannot read " + dir_.string() + ": it is a directory");
    EXPECT_EQ(*io::inputFileError("/dev/zero", 4),
              "cannot read /dev/zero: it is a device or a socket, not a file");
    EXPECT_EQ(io::readFileBytes("/dev/zero", 4).error, *io::inputFileError("/dev/zero", 4));
    EXPECT_EQ(io::inputFileError(path("none"), 4)->rfind("cannot open ", 0), 0u);
}

// A pipe has no size to check first: it is read, and refused once it passes the limit or, as
// text, at its first chunk with a NUL byte.
TEST_F(InputFiles, APipeIsReadUpToItsLimit) {
    // The writer sees the reader close early; that must not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string fifo = path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto feed = [&](char byte, size_t count) {
        return std::thread([=] {
            std::ofstream out(fifo, std::ios::binary);
            const std::string block(65536, byte);
            for (size_t sent = 0; sent < count && out; sent += block.size())
                out.write(block.data(), static_cast<std::streamsize>(block.size()));
        });
    };
    ASSERT_EQ(io::inputFileError(fifo, 1), std::nullopt);
    std::thread writer = feed('1', size_t{4} << 20);
    const auto big = io::readFileBytes(fifo, size_t{1} << 20);
    writer.join();
    EXPECT_EQ(big.error, fifo +
                             ": the file is larger than 1048576 bytes, far more than this "
                             "reader takes");
    writer = feed('\0', size_t{4} << 20);
    const auto zeros = io::readFileBytes(fifo, size_t{64} << 20, true);
    writer.join();
    EXPECT_EQ(zeros.error, fifo +
                               ": line 1: byte 0x00 is not text (a binary file, or text in "
                               "another encoding)");
}

TEST(InputLines, AnEndlessLineOrBinaryStreamStopsTheReaderAtOnce) {
    const struct {
        std::string head;
        char fill;
        std::string expected;
    } cases[] = {
        {"12\n", '7', "s.csv: line 2: longer than 64 bytes: '" + std::string(40, '7') + "...'"},
        {"1\n2\n", '\0',
         "s.csv: line 3: byte 0x00 is not text (a binary file, or text in another encoding)"},
    };
    for (const auto& c : cases) {
        EndlessBuffer endless(c.head, c.fill);
        std::istream in(&endless);
        const auto r = io::parseDelimitedSeries(in, "s.csv", ',', "", std::nullopt, {64});
        EXPECT_EQ(r.error, c.expected);
        EndlessBuffer again(c.head, c.fill);
        std::istream alphabet(&again);
        EXPECT_EQ(io::parseDelimitedAlphabet(alphabet, "s.csv", ',', 64).error, c.expected);
    }
}

TEST(InputLines, TablesStopAtTheirSampleAndBlankLineLimits) {
    const io::TableLimits small{64, 3, 2};
    const struct {
        std::string text;
        std::string expected;  // "" when it reads
    } cases[] = {
        {"1\n2\n3\n", ""},
        {"noisy\n1\n2\n3\n", ""},
        {"1\n2\n3\n4\n",
         "s.csv: more than 3 samples; a recording holds at most 2147483647 samples"},
        {"1\n\n\n", ""},
        {"1\n\n\n\n", "s.csv: line 4: more than 2 blank lines at the end"},
        {"1\r\n" + std::string(63, ' ') + "2\r\n", ""},
        {std::string(63, ' ') + "2\rx\n",
         "s.csv: line 1: longer than 64 bytes: '" + std::string(40, ' ') + "...'"},
        {std::string(65, '2') + "\n",
         "s.csv: line 1: longer than 64 bytes: '" + std::string(40, '2') + "...'"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        const auto r = io::parseDelimitedSeries(in, "s.csv", ',', "", std::nullopt, small);
        EXPECT_EQ(r.error, c.expected) << c.text;
    }
}

TEST(InputJson, DeepNestingAndLongTokensAreRefusedBriefly) {
    const std::string deep = std::string(65, '[') + std::string(65, ']');
    EXPECT_EQ(io::parseJsonSeries(deep, "s.json", {}).error,
              "s.json: arrays and objects nest more than 64 deep");
    EXPECT_EQ(io::parseJsonAlphabet("{\"etalons\": " + deep + "}", "a.json").error,
              "a.json: arrays and objects nest more than 64 deep");
    // Brackets inside strings do not nest.
    EXPECT_TRUE(io::parseJsonSeries("{\"x\": \"" + deep + "\", \"samples\": [1]}", "s.json", {}));
    const std::string unterminated = "[\"" + std::string(1 << 20, 'a');
    const std::string error = io::parseJsonSeries(unterminated, "s.json", {}).error;
    EXPECT_EQ(error.rfind("s.json: not valid JSON: ", 0), 0u) << error;
    EXPECT_LT(error.size(), 300u);
    EXPECT_EQ(io::parseJsonSeries("[[1]]", "s.json", {}).error,
              "s.json: element 0: not a number: an array");
}

std::string npyWithHeader(const std::string& header) {
    const std::string text = header + "\n";
    std::string bytes = std::string("\x93NUMPY\x02\x00", 8);
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((text.size() >> (8 * i)) & 0xFF);
    return bytes + text;
}

// A header of nested tuples as long as a header may be (1 MiB) is refused at its first nesting.
TEST(InputNpy, NestedTuplesInTheHeaderAreRefused) {
    const std::string deep =
        "{'descr': '<i2', 'fortran_order': False, 'shape': " + std::string(1000000, '(') + "}";
    EXPECT_EQ(io::parseNpySeries(npyWithHeader(deep), "a.npy", {}).error,
              "a.npy: the shape holds something other than numbers");
}

// A header that claims the longest array over a few bytes of data is refused with what the
// stream holds, reading only that.
TEST(InputNpy, AClaimedLengthIsNotReadAhead) {
    const std::string header = "{'descr': '<f8', 'fortran_order': False, 'shape': (2147483647,), }";
    std::string bytes = std::string("\x93NUMPY\x01\x00", 8);
    bytes += static_cast<char>(header.size() + 1);
    bytes += '\0';
    bytes += header + "\n" + std::string(8, '\0');
    EXPECT_EQ(io::parseNpySeries(bytes, "a.npy", {}).error,
              "a.npy: the file holds 8 bytes of data, its shape (2147483647,) needs 17179869176");
}

}  // namespace
