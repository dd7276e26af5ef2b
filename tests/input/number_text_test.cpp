#include "input/fields/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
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
    // Leading blanks and one sign are accepted, and an exponent without digits is left out, so
    // "1e+" reads as 1. Words such as "inf" give 0, and "0x1A" stops at the x.
    const std::vector<Case> cases{
        {"1.5", 1.5},        {"-2", -2.0},    {"+3.25", 3.25}, {" 7", 7.0},     {"\t 8,9", 8.0}, {"1.5e3", 1500.0},
        {"2E-2", 0.02},      {"1e", 1.0},     {"1e+", 1.0},    {".5", 0.5},     {"5.", 5.0},     {"-.5x", -0.5},
        {"21.53,22", 21.53}, {"#N/A", 0.0},   {"", 0.0},       {".", 0.0},      {"-", 0.0},      {"+-5", 0.0},
        {"inf", 0.0},        {"nan", 0.0},    {"0x1A", 0.0},   {"12abc", 12.0}, {"1.5\n", 1.5},  {"\n", 0.0},
        {"007", 7.0},        {"1e-400", 0.0}, {"0.000", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(c.text), c.expected) << '"' << c.text << '"';
}

TEST(LeadingNumber, OutOfRangeGivesInfinityOrZero)
{
    EXPECT_EQ(read("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(read("-1e400"), -std::numeric_limits<double>::infinity());
    // The value is 1e309, above the largest double of about 1.8e308, even though the digits start
    // with zeros.
    EXPECT_EQ(read("0.001e312"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(read(std::string(400, '9')), std::numeric_limits<double>::infinity());
    EXPECT_EQ(read("0." + std::string(400, '0') + "1"), 0.0);
}

TEST(LeadingNumber, PlainDecimalsRoundExactlyLikeTheFullConversion)
{
    // The quick path for short decimals must give the very same double as a
    // correctly rounding conversion, or means would differ in the last bit.
    std::mt19937_64 random(12345);
    for (int i = 0; i < 200000; ++i) {
        std::uint64_t digits = random() % 1'000'000'000'000'000ULL;  // up to 15 digits
        std::string text = std::to_string(digits);
        // A point at position 0 gives ".123", and a position equal to the length leaves the number
        // whole. Only a minus sign is ever added, because std::from_chars doesn't accept a leading
        // plus.
        std::size_t point = random() % (text.size() + 1);
        if (point < text.size())
            text.insert(point, 1, '.');
        if (random() % 2)
            text.insert(0, 1, '-');
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        // Comparing bits also tells -0.0 from 0.0, which == would treat as equal.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(read(text)), std::bit_cast<std::uint64_t>(expected)) << text;
    }
}

TEST(LeadingNumber, StopsAtTheEndOfTheGivenText)
{
    const char text[] = "12345";
    EXPECT_EQ(leadingNumber(text, text + 2), 12.0);
    EXPECT_EQ(leadingNumber(text, text), 0.0);
}

}  // namespace
}  // namespace korvane
