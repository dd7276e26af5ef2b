#include "input/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace korvane {
namespace {

double read(std::string_view text)
{
    return leadingNumber(text.data(), text.data() + text.size());
}

TEST(LeadingNumber, ReadsTheLongestDecimalNumberLikeTheCLibrary)
{
    struct Case {
        std::string text;
        double expected;
    };
    const std::vector<Case> cases{
        {"1.5", 1.5},        {"-2", -2.0},      {"+3.25", 3.25},    {" 7", 7.0},        {"\t 8,9", 8.0},
        {"1.5e3", 1500.0},   {"2E-2", 0.02},    {"1e", 1.0},        {"1e+", 1.0},       {".5", 0.5},
        {"5.", 5.0},         {"-.5x", -0.5},    {"21.53,22", 21.53}, {"#N/A", 0.0},     {"", 0.0},
        {".", 0.0},          {"-", 0.0},        {"+-5", 0.0},       {"inf", 0.0},       {"nan", 0.0},
        {"0x1A", 0.0},       {"12abc", 12.0},   {"1.5\n", 1.5},     {"\n", 0.0},        {"007", 7.0},
        {"1e-400", 0.0},     {"0.000", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(c.text), c.expected) << '"' << c.text << '"';
}

TEST(LeadingNumber, OutOfRangeGivesInfinityOrZero)
{
    EXPECT_EQ(read("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(read("-1e400"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(read("0.001e312"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(read(std::string(400, '9')), std::numeric_limits<double>::infinity());
    EXPECT_EQ(read("0." + std::string(400, '0') + "1"), 0.0);
}

TEST(LeadingNumber, StopsAtTheEndOfTheGivenText)
{
    const char text[] = "12345";
    EXPECT_EQ(leadingNumber(text, text + 2), 12.0);
    EXPECT_EQ(leadingNumber(text, text), 0.0);
}

} // namespace
} // namespace korvane
