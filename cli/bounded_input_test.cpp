// ardentix-cli given inputs that never end or are not text, as a new user might give them: a
// device, a pipe of NUL bytes, a line without end. Every reader stops by itself, exits 2 with one
// short message naming what is wrong, and writes nothing.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "run_cli.h"
#include "temp_folder.h"

namespace bounded_input_test {

namespace fs = std::filesystem;

class BoundedInput : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    struct Run {
        int status = -1;
        std::string err;
    };

    // Runs `feed` (a shell command writing to standard output) into the pipe "fifo" while the
    // program runs with `args`, in which FIFO stands for the pipe's path.
    Run withPipe(const std::string& feed, std::string args) const {
        for (size_t at; (at = args.find("FIFO")) != std::string::npos;)
            args.replace(at, 4, path("fifo"));
        return run("(" + feed + " > " + path("fifo") + " 2>/dev/null &) ; exec " +
                   ARDENTIX_CLI_PATH + " " + args);
    }

    Run run(const std::string& command) const {
        const testsupport::CliResult r =
            testsupport::runCliCommand("sh -c", "'" + command + "'", path("err.txt"));
        std::ifstream in(path("err.txt"));
        std::stringstream err;
        err << in.rdbuf();
        fs::remove(path("err.txt"));
        return {r.status, err.str()};
    }

    testsupport::TempFolder folder_{"ardentix-bounded"};
    const fs::path& dir_ = folder_.path();
};

// One short message on standard error that says `what`: one line, or for merge, which lists
// its problems under a heading, one item.
void expectOneShortMessage(const std::string& err, const std::string& what,
                           const std::string& label) {
    EXPECT_NE(err.find(what), std::string::npos) << label << ": " << err;
    EXPECT_LT(err.size(), 400u) << label;
    const size_t lines = label.rfind("merge", 0) == 0 ? 2 : 1;
    EXPECT_EQ(static_cast<size_t>(std::count(err.begin(), err.end(), '\n')), lines)
        << label << ": " << err;
}

TEST_F(BoundedInput, DevicesAreRefusedBeforeReading) {
    const std::string cli = ARDENTIX_CLI_PATH;
    const struct {
        std::string args;
        std::string says;
    } cases[] = {
        {"process --input /dev/zero --input-format csv", "/dev/zero: it is a device"},
        {"process --input /dev/zero --input-format json", "/dev/zero: it is a device"},
        {"process --input /dev/zero --input-format npy", "/dev/zero: it is a device"},
        {"ui --script /dev/zero", "/dev/zero: it is a device"},
        {"merge /dev/zero", "/dev/zero: it is a device"},
    };
    for (const auto& c : cases) {
        const Run r = run("exec " + cli + " " + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    }
}

// Each pipe carries megabytes; the reader stops at its first chunk or line.
TEST_F(BoundedInput, PipesOfNulBytesOrEndlessLinesStopAtTheFirstBadLine) {
    const std::string nuls = "head -c 4000000 /dev/zero";
    const std::string oneLine = "head -c 4000000 /dev/zero | tr \"\\\\000\" 7";
    const struct {
        std::string feed;
        std::string args;
        std::string says;
    } cases[] = {
        {nuls, "process --input FIFO --input-format csv", "line 1: byte 0x00 is not text"},
        {nuls, "process --input FIFO --input-format tsv", "line 1: byte 0x00 is not text"},
        {nuls, "process --input FIFO --input-format json", "line 1: byte 0x00 is not text"},
        {nuls, "process --input FIFO --input-format npy", "not a NumPy .npy file"},
        {nuls, "ui --script FIFO", "line 1: byte 0x00 is not text"},
        {nuls, "merge FIFO", "line 1: byte 0x00 is not text"},
        {oneLine, "process --input FIFO --input-format csv",
         "line 1: longer than 1048576 bytes: '7777777777"},
        {"head -c 5000000 /dev/zero | tr \"\\\\000\" 7", "ui --script FIFO",
         "larger than 4194304 bytes"},
        {"printf \"menu 1%04000000d\\n\"", "ui --script FIFO", "line 1: longer than 65536 bytes"},
        {"printf \"%04000000d\" 0 | tr 0 [", "merge FIFO", "nest more than 64 deep"},
    };
    for (const auto& c : cases) {
        const Run r = withPipe(c.feed, c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        expectOneShortMessage(r.err, c.says, c.args);
    }
}

// "-" reads the script from standard input, bounded like a file.
TEST_F(BoundedInput, AScriptOnStandardInputIsBounded) {
    const std::string cli = ARDENTIX_CLI_PATH;
    Run r = run("head -c 5000000 /dev/zero | " + cli + " ui --script -");
    EXPECT_EQ(r.status, 2);
    expectOneShortMessage(r.err, "standard input: line 1: byte 0x00 is not text", "stdin");
    r = run("printf \"menu 40008\\n\" | " + cli + " ui --script - --state " + path("s.json"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(path("s.json")));
}

}  // namespace bounded_input_test
