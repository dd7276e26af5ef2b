#include "core/value_format.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace korvane {
namespace {

struct Case {
    double value;
    // Null where the text is too long to list; the value is then compared with the C library
    // alone.
    const char* text;
};

TEST(ValueFormat, MatchesPrintfOnChosenCases)
{
    const Case cases[] = {
        {1.5, " 1.50"},
        {1234.567, "1234.57"},
        {-999.0, "-999.00"},
        {0.125, " 0.12"},
        {0.375, " 0.38"},
        {2.675, " 2.67"},
        {1.005, " 1.00"},
        {0.0, " 0.00"},
        {-1.5, "-1.50"},
        {12345.678, "12345.68"},
        {0.005, " 0.01"},
        {0.015, " 0.01"},
        {99.995, "100.00"},
        {1e13, "10000000000000.00"},
        {-2.5e15, "-2500000000000000.00"},
        {1e300, nullptr},
        {std::numeric_limits<double>::max(), nullptr},
        {std::numeric_limits<double>::denorm_min(), " 0.00"},
    };
    for (const Case& c : cases) {
        char expected[400];
        std::snprintf(expected, sizeof expected, "%5.2f", c.value);
        if (c.text != nullptr) {
            EXPECT_STREQ(expected, c.text) << "test table entry " << c.value;
        }
        EXPECT_EQ(formatValue(c.value), expected) << c.value;
    }
}

// printf writes "-0.00" for a negative value that rounds to zero; the output
// never shows a sign on a zero.
TEST(ValueFormat, ZeroHasNoSign)
{
    for (double v : {-0.0, -0.001, -0.004999, -1e-300})
        EXPECT_EQ(formatValue(v), " 0.00") << v;
    EXPECT_EQ(formatValue(-0.005), "-0.01");
    char text[maxValueText];
    EXPECT_EQ(std::string(text, formatValue(-0.4, 0, text)), "    0");
    EXPECT_EQ(std::string(text, formatValue(-0.0004, 3, text)), "0.000");
    EXPECT_EQ(std::string(text, formatValue(-0.0005, 3, text)), "-0.001");
    EXPECT_EQ(std::string(text, formatValue(-1e14 * 1e-30, 2, text)), " 0.00");
}

TEST(ValueFormat, NonFiniteValuesStayReadable)
{
    EXPECT_EQ(formatValue(std::numeric_limits<double>::infinity()), "  inf");
    EXPECT_EQ(formatValue(-std::numeric_limits<double>::infinity()), " -inf");
    EXPECT_NE(formatValue(std::numeric_limits<double>::quiet_NaN()).find("nan"), std::string::npos);
}

// Random values of every magnitude, and two-decimal values with their ties,
// against the C library's rounding of the exact binary value.
TEST(ValueFormat, MatchesPrintfOnRandomValues)
{
    std::mt19937_64 gen(42);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-6, 16);
    std::uniform_int_distribution<long> cents(-2000000, 2000000);
    char expected[400];
    for (int i = 0; i < 200000; ++i) {
        // Random magnitudes, three-decimal values, exact binary ties (k/200)
        // and the near-ties of averaged readings (k/600).
        const double divisors[] = {1000.0, 200.0, 600.0};
        double v = i % 4 == 0 ? mantissa(gen) * std::pow(10.0, exponent(gen))
                              : static_cast<double>(cents(gen)) / divisors[i % 4 - 1];
        std::snprintf(expected, sizeof expected, "%5.2f", v);
        if (std::string_view(expected) == "-0.00")
            std::snprintf(expected, sizeof expected, " 0.00");
        ASSERT_EQ(formatValue(v), expected) << v;
    }
}

}  // namespace
}  // namespace korvane
