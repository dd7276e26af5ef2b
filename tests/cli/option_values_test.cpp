#include "cli/option_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/value_format.h"

namespace korvane {
namespace {

TEST(OptionValues, ListsTakeTheirNamesOrIndexesOnly)
{
    EXPECT_EQ(intervalFromText("none"), Interval::none);
    EXPECT_EQ(intervalFromText("10s"), Interval::tenSeconds);
    EXPECT_EQ(intervalFromText("15m"), Interval::fifteenMinutes);
    EXPECT_EQ(reductionFromText("sample"), Reduction::sample);
    EXPECT_EQ(splitFromText("month"), SplitOutput::month);
    // A list entry can also be picked by its number. For the split the bounds are tested below:
    // "0" and "8" are both refused.
    EXPECT_EQ(splitFromText("7"), SplitOutput::sevenDays);
    EXPECT_EQ(dateFormatFromText("12"), static_cast<DateFormat>(12));
    EXPECT_EQ(conversionFromText("6"), Conversion::percentToFraction);
    // Matching is exact in case and spacing, and no duration is worked out: "60s" is refused
    // although "10s" is a name in the list.
    for (const char* bad : {"", "1 m", "1M", "60s", "-1"})
        EXPECT_FALSE(intervalFromText(bad)) << bad;
    for (const char* bad : {"", "mean", "Average"})
        EXPECT_FALSE(reductionFromText(bad)) << bad;
    for (const char* bad : {"0", "8", "months", ""})
        EXPECT_FALSE(splitFromText(bad)) << bad;
    // 99999999999 does not fit in 32 bits, so a conversion that let it wrap could end on a valid
    // index.
    for (const char* bad : {"13", "-1", "", "99999999999"})
        EXPECT_FALSE(dateFormatFromText(bad)) << bad;
    for (const char* bad : {"8", "", "x"})
        EXPECT_FALSE(conversionFromText(bad)) << bad;
}

TEST(OptionValues, Fills)
{
    const auto fill = fillFromText("T1=2.5");
    // ASSERT leaves the test here on failure, so the lines below never dereference an empty
    // result.
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->label, "T1");
    EXPECT_EQ(fill->value, 2.5);
    const auto withEquals = fillFromText("a=b=-1");  // the label may hold '='; the number follows the last
    ASSERT_TRUE(withEquals);
    EXPECT_EQ(withEquals->label, "a=b");
    EXPECT_EQ(withEquals->value, -1.0);
    // Common number parsers accept "inf" and "nan", so these need a refusal of their own. "1,5"
    // shows that the whole rest must be a number: stopping at the comma would give 1.
    for (const char* bad : {"", "=2", "T1=", "T1", "T1=two", "T1=inf", "T1=nan", "T1=1,5"})
        EXPECT_FALSE(fillFromText(bad)) << bad;
}

TEST(OptionValues, OutputDelimitersKeepTheOutputReadable)
{
    EXPECT_EQ(delimiterFromText(";"), ";");
    EXPECT_EQ(delimiterFromText("tab"), "\t");
    EXPECT_EQ(delimiterFromText("|"), "|");
    // A dot, a minus or a digit can stand inside a written number, so as a delimiter it would make
    // the field borders ambiguous.
    for (const std::string& bad :
         std::vector<std::string>{"", ";;", "\"", "\n", "\r", "5", ".", "-", std::string(1, '\0')})
        EXPECT_FALSE(delimiterFromText(bad)) << bad;
}

TEST(OptionValues, DecimalsAndMissingText)
{
    EXPECT_EQ(decimalsFromText("0"), 0);
    EXPECT_EQ(decimalsFromText("2"), 2);
    EXPECT_EQ(decimalsFromText(std::to_string(maxDecimals)), maxDecimals);
    for (const std::string& bad : std::vector<std::string>{"", "-1", std::to_string(maxDecimals + 1), "2.0"})
        EXPECT_FALSE(decimalsFromText(bad)) << bad;

    // Empty text is a valid choice here, so success with an empty string must differ from a
    // refusal.
    EXPECT_EQ(missingFromText(""), "");
    EXPECT_EQ(missingFromText("NaN"), "NaN");
    EXPECT_EQ(missingFromText("n/a x"), "n/a x");
    // The length 3 is passed so that the text keeps its NUL; without it the string would be just
    // "a", which holds nothing to refuse.
    for (const std::string& bad : std::vector<std::string>{"a\nb", "\r", "\"NA\"", std::string("a\0b", 3)})
        EXPECT_FALSE(missingFromText(bad)) << bad;
}

TEST(OptionValues, BracketsAndDates)
{
    const auto bracket = bracketFromText("18:00:00-07:00:00");
    ASSERT_TRUE(bracket) << "a reversed window is a window (it keeps nothing), not a usage error";
    EXPECT_EQ(bracket->first, (TimeOfDay{18, 0, 0}));
    EXPECT_EQ(bracket->second, (TimeOfDay{7, 0, 0}));
    for (const char* bad : {"07:00-18:00", "24:00:00-25:00:00", "07:00:00_18:00:00", "7:00:00-18:00:00"})
        EXPECT_FALSE(bracketFromText(bad)) << bad;
    // 2024 is a leap year and 2023 is not, so 29 February passes here and fails below. Dates
    // before 1970 and shortened years or months are refused too.
    ASSERT_TRUE(dateFromText("2024-02-29"));
    for (const char* bad : {"2023-02-29", "2024-04-31", "1969-12-31", "24-02-01", "2024-2-01"})
        EXPECT_FALSE(dateFromText(bad)) << bad;
}

}  // namespace
}  // namespace korvane
