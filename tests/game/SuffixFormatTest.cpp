/*
 * Pins down how ints and long decimal digit strings shorten to a leading number, at most two
 * decimals and a suffix for each group of three digits, and which suffix each index yields.
 * Decimals are cut, not rounded, so 1999 reads 1.99K. The last two tests look at the suffix table
 * itself, first at chosen indexes, then in a scan that finds repeats.
 */
#include "game/core/SuffixFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

namespace game {
namespace {

// The sign is shared state; every case starts from a positive number.
class SuffixFormatTest : public ::testing::Test {
protected:
    void SetUp() override { SuffixFormat::negative = false; }
};

TEST_F(SuffixFormatTest, FormatsIntegers) {
    struct Case {
        int num;
        const char* text;
    };
    // INT_MIN has no positive counterpart in int, so a plain negation would overflow; it must
    // still read -2.14B.
    const Case cases[] = {
        {0, "0"},         {999, "999"},          {1000, "1K"},
        {1005, "1K"},     {1234, "1.23K"},       {1999, "1.99K"},
        {10500, "10.5K"}, {100000, "100K"},      {123456, "123.45K"},
        {1000000, "1M"},  {2147483647, "2.14B"}, {-1500, "-1.5K"},
        {-500, "-500"},   {INT_MIN, "-2.14B"},   {-1000, "-1K"},
        {1500, "1.5K"},
    };
    for (const Case& c : cases) EXPECT_EQ(SuffixFormat::FormatWithSuffix(c.num), c.text) << c.num;
}

TEST_F(SuffixFormatTest, FormatsLongDigitStrings) {
    struct Case {
        std::string digits;
        const char* text;
    };
    // The digits after the first, in threes, give the index: "12" plus 89 zeros has 91 digits, so
    // 90 / 3 = 30, which is "aa".
    const Case cases[] = {
        {"", ""},
        {"1234", "1.23K"},
        {"1" + std::string(15, '0'), "1a"},
        {"1" + std::string(48, '0'), "1m"},
        {"12" + std::string(89, '0'), "1.2aa"},
        {"1" + std::string(SuffixFormat::LAST_SUFFIX_INDEX * 3, '0'), "1zz"},
        // Past the last suffix the number still reads, just without one.
        {"1" + std::string(SuffixFormat::LAST_SUFFIX_INDEX * 3 + 3, '0'), "1"},
        {"1" + std::string(99999, '0'), "1"},
    };
    for (const Case& c : cases) EXPECT_EQ(SuffixFormat::FormatNumberWithSuffix(c.digits), c.text) << c.digits.size();
}

TEST_F(SuffixFormatTest, SuffixSequence) {
    struct Case {
        int id;
        const char* suffix;
    };
    // Two-letter suffixes start at 30 and keep the k, so "ak" is 40 and "zz" is 30 + 26 * 26 - 1 =
    // 705.
    const Case cases[] = {
        {0, ""},     {1, "K"},  {2, "M"},   {3, "B"},      {4, "T"},      {5, "a"},   {14, "j"},
        {15, "l"},   {29, "z"}, {30, "aa"}, {40, "ak"},    {55, "az"},    {56, "ba"}, {81, "bz"},
        {705, "zz"}, {706, ""}, {-1, ""},   {INT_MIN, ""}, {INT_MAX, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SuffixFormat::GetSuffixForNumber(c.id), c.suffix) << c.id;
    EXPECT_EQ(SuffixFormat::suffixList.size(), static_cast<size_t>(SuffixFormat::LAST_SUFFIX_INDEX + 1));
}

TEST_F(SuffixFormatTest, SuffixesAreDistinctAndSkipSingleK) {
    std::set<std::string> seen;
    for (int id = 0; id <= SuffixFormat::LAST_SUFFIX_INDEX; ++id) {
        const std::string suffix = SuffixFormat::GetSuffixForNumber(id);
        EXPECT_NE(suffix, "k") << id;
        EXPECT_TRUE(seen.insert(suffix).second) << "repeated suffix " << suffix << " at " << id;
    }
}

}  // namespace
}  // namespace game
