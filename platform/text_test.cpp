#include "platform/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace platform {
namespace {

TEST(ParseInteger, AcceptsSignedDigitsWithBlanksEitherSide) {
    const struct {
        std::string text;
        int64_t value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"+7", 7},
        {"-7", -7},
        {"007", 7},
        {" 12", 12},
        {"12 ", 12},
        {"\t-3\r\n", -3},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        EXPECT_EQ(parseInteger(c.text), std::optional<int64_t>(c.value));
    }
}

TEST(ParseInteger, RefusesWhatIsNotOneWholeNumber) {
    for (const std::string text :
         {"", " ", "+", "-", "+-1", "-+1", "--1", "1 2", "1,2", "12a", "a12", "0x10", "1.5", "1e3",
          "- 1", "9223372036854775808", "-9223372036854775809"}) {
        SCOPED_TRACE("'" + text + "'");
        EXPECT_EQ(parseInteger(text), std::nullopt);
    }
}

TEST(LowerExtension, TakesWhatFollowsTheLastDotOfTheLastName) {
    const struct {
        const char* path;
        const char* extension;
    } cases[] = {
        {"a.png", "png"},    {"A.PnG", "png"},     {"dir/x.tar.GZ", "gz"},
        {"dir.d/file", ""},  {"file", ""},         {"file.", ""},
        {"dir/.csv", "csv"}, {"./run.NPY", "npy"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lowerExtension(c.path), c.extension) << c.path;
}

}  // namespace
}  // namespace platform
