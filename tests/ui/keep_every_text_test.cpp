/*
 * Checks how KeepEveryFromText turns typed text into a 32-bit number. The rows cover leading white
 * space, one optional sign, digits up to the first other character, and values too large for the
 * type. Text without a usable number gives 0 rather than an error.
 */
#include "app/keep_every_text.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>

namespace {

struct ConversionCase {
    const char* name;
    // A std::string, because one row contains a NUL that must count as part of the text.
    std::string text;
    std::int32_t expected;
};

// Overflow keeps the low 32 bits: 4294967312 is 4294967296 + 16 and gives 16, and 2147483648
// becomes INT32_MIN. Only ASCII digits and white space count, so a non-breaking space before the 8
// gives 0.
const ConversionCase kCases[] = {
    {"plain", "8", 8},
    {"two spaces first", "  8", 8},
    {"tab and minus", "\t-3", -3},
    {"plus", "+12", 12},
    {"leading zeros", "007", 7},
    {"letters after", "8abc", 8},
    {"space inside", "12 34", 12},
    {"hex prefix", "0x10", 0},
    {"exponent", "1e3", 1},
    {"space after sign", "- 3", 0},
    {"two signs", "+-3", 0},
    {"letters", "abc", 0},
    {"empty", "", 0},
    {"largest", "2147483647", 2147483647},
    {"one past largest wraps", "2147483648", INT32_MIN},
    {"2^32 + 16 wraps", "4294967312", 16},
    {"minus of smallest", "-2147483648", INT32_MIN},
    {"many digits wrap", "99999999999999999999", static_cast<std::int32_t>(UINT32_C(1661992959))},
    {"every white-space character", " \t\n\v\f\r5", 5},
    {"only a sign", "-", 0},
    {"minus zero", "-0", 0},
    {"NUL stops",
     std::string("4\0"
                 "2",
                 3),
     4},
    {"UTF-8 non-breaking space",
     "\xC2\xA0"
     "8",
     0},
    {"Latin-1 non-breaking space",
     "\xA0"
     "8",
     0},
    {"full-width digit eight", "\xEF\xBC\x98", 0},
    {"full-width digit after ASCII", "1\xEF\xBC\x98", 1},
    {"Arabic-Indic digit", "\xD9\xA8", 0},
    {"next-line character",
     "\x85"
     "8",
     0},
};

class KeepEveryFromTextTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(KeepEveryFromTextTest, ConvertsAsSpecified)
{
    EXPECT_EQ(KeepEveryFromText(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(Table, KeepEveryFromTextTest, testing::ValuesIn(kCases), SPECTREL_CASE_NAMES);

}  // namespace
