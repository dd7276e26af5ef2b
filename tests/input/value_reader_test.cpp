#include "input/fields/value_reader.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace korvane {
namespace {

TEST(ValueReader, ReadsNumbersUnitsAndMissingValues)
{
    struct Case {
        std::string field;
        // The decimal mark in force. Only this one is accepted: "1.5" read with a comma gives no
        // value, just as "1,5" does with a point.
        char mark;
        std::optional<double> value;
    };
    // Blanks and quotes around a number are dropped and a unit may follow it, but a second number
    // may not, as in "12 34". An unfinished exponent such as "1e" is not taken for a unit, and
    // 1e400 gives no value instead of infinity. -999 is an ordinary number here.
    const std::vector<Case> cases{
        {"1.5", '.', 1.5},
        {"-2", '.', -2.0},
        {"+3.25", '.', 3.25},
        {".427", '.', 0.427},
        {"-.5", '.', -0.5},
        {"5.", '.', 5.0},
        {"1.5e3", '.', 1500.0},
        {"2E-2", '.', 0.02},
        {"1813,03", ',', 1813.03},
        {"-,5", ',', -0.5},
        {"   594.037", '.', 594.037},
        {"\"23.5\"", '.', 23.5},
        {" \" 23,5 \" ", ',', 23.5},
        {"13.1 °C", '.', 13.1},
        {"13.1°C", '.', 13.1},
        {"56.3 %RH", '.', 56.3},
        {"56.3%", '.', 56.3},
        {"415.4 ACV", '.', 415.4},
        {"-999", '.', -999.0},
        {"1e", '.', std::nullopt},
        {"", '.', std::nullopt},
        {"   ", '.', std::nullopt},
        {"NAN", '.', std::nullopt},
        {"NaN", '.', std::nullopt},
        {"nan", '.', std::nullopt},
        {"1.#QNAN", '.', std::nullopt},
        {"-1.#IND", '.', std::nullopt},
        {"1.#INF", '.', std::nullopt},
        {"#N/A", '.', std::nullopt},
        {"N/A", '.', std::nullopt},
        {"---", '.', std::nullopt},
        {"-", '.', std::nullopt},
        {"#-1", '.', std::nullopt},
        {"inf", '.', std::nullopt},
        {"Logged", '.', std::nullopt},
        {"WSW", '.', std::nullopt},
        {"002C885B", '.', std::nullopt},
        {"1.2.3", '.', std::nullopt},
        {"1.5", ',', std::nullopt},
        {"1,5", '.', std::nullopt},
        {"12 34", '.', std::nullopt},
        {"1e400", '.', std::nullopt},
        {"0x1A", '.', std::nullopt},
        {"--5", '.', std::nullopt},
        {"-0,25", ',', -0.25},
        {"12,", ',', 12.0},
        {"12,5,", ',', std::nullopt},
        {"12,5e", ',', std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> value = readValue(c.field, c.mark);
        EXPECT_EQ(value, c.value) << '"' << c.field << "\" with '" << c.mark << "'";
        EXPECT_EQ(readValueQuickly(c.field, c.mark), c.value)
            << "quickly: \"" << c.field << "\" with '" << c.mark << "'";
    }
}

TEST(ValueReader, TellsMissingValuesFromText)
{
    // Both groups lack a number, so readValue alone could not tell them apart.
    for (std::string_view missing : {"", "NAN", "N/A", "#N/A", "---", "#-1", "1.#QNAN", "-1.#IND", "null"})
        EXPECT_EQ(classifyValue(missing, '.').kind, ValueKind::missing) << missing;
    for (std::string_view text : {"Logged", "WSW", "002C885B", "12 34", "2021-03-04"})
        EXPECT_EQ(classifyValue(text, '.').kind, ValueKind::text) << text;
    const ValueReading withUnit = classifyValue("  13.1 °C ", '.');
    EXPECT_EQ(withUnit.kind, ValueKind::number);
    // The blanks before and after the unit are not part of it.
    EXPECT_EQ(withUnit.unit, "°C");
}

TEST(ValueReader, ReadsDigitsGroupedInThreesOnlyWhereTheFileGroupsThem)
{
    struct Case {
        std::string field;
        char mark;
        DigitGroup group;
        std::optional<double> value;
    };
    const std::string noBreak = "\xC2\xA0";
    const std::string thin = "\xE2\x80\xAF";
    const std::vector<Case> cases{
        {"1,234.5", '.', DigitGroup::comma, 1234.5},
        {"-1,234", '.', DigitGroup::comma, -1234.0},
        {"1,234,567.25", '.', DigitGroup::comma, 1234567.25},
        {"\"1,013.2 hPa\"", '.', DigitGroup::comma, 1013.2},
        {"987", '.', DigitGroup::comma, 987.0},
        {"1.5", '.', DigitGroup::comma, 1.5},
        {".5", '.', DigitGroup::comma, 0.5},
        {"1.234,5", ',', DigitGroup::point, 1234.5},
        {"12.345.678,9", ',', DigitGroup::point, 12345678.9},
        {"1.234", ',', DigitGroup::point, 1234.0},
        {"1,234", ',', DigitGroup::point, 1.234},
        {"1 234,5", ',', DigitGroup::space, 1234.5},
        {"1" + noBreak + "234,5", ',', DigitGroup::space, 1234.5},
        {"1" + thin + "234" + thin + "567", '.', DigitGroup::space, 1234567.0},
        {"12 345 kWh", '.', DigitGroup::space, 12345.0},
        {"1'234.5", '.', DigitGroup::apostrophe, 1234.5},
        {"9,007,199,254,740,993.5", '.', DigitGroup::comma, 9007199254740993.5},
        // A group mark anywhere but between groups of three makes text.
        {"1,23", '.', DigitGroup::comma, std::nullopt},
        {"1,2345", '.', DigitGroup::comma, std::nullopt},
        {"1234,567.5", '.', DigitGroup::comma, std::nullopt},
        {"0,123", '.', DigitGroup::comma, std::nullopt},
        {"12,345,67", '.', DigitGroup::comma, std::nullopt},
        {"1.23,4", ',', DigitGroup::point, std::nullopt},
        {"14.03.2021", ',', DigitGroup::point, std::nullopt},
        {"12 34", '.', DigitGroup::space, std::nullopt},
        // Without the group mark, grouped digits are text, whatever the space.
        {"1,234.5", '.', DigitGroup::none, std::nullopt},
        {"1.234,5", ',', DigitGroup::none, std::nullopt},
        {"1 234,5", ',', DigitGroup::none, std::nullopt},
        {"1" + thin + "234,5", ',', DigitGroup::none, std::nullopt},
        {"1" + noBreak + "234", '.', DigitGroup::none, std::nullopt},
        // A no-break space before a unit is white space.
        {"13.1" + noBreak + "°C", '.', DigitGroup::none, 13.1},
        {"13.1" + noBreak, '.', DigitGroup::none, 13.1},
    };
    for (const Case& c : cases) {
        const std::string what =
            "\"" + c.field + "\" with '" + c.mark + "' grouped by " + std::string(digitGroupName(c.group));
        EXPECT_EQ(readValue(c.field, c.mark, c.group), c.value) << what;
        EXPECT_EQ(readValueQuickly(c.field, c.mark, c.group), c.value) << "quickly: " << what;
    }
    EXPECT_EQ(classifyValue("\"1,013.2 hPa\"", '.', DigitGroup::comma).unit, "hPa");
    EXPECT_EQ(classifyValue("13.1" + noBreak + "°C", '.').unit, "°C");
}

TEST(ValueReader, TellsTextThatStandsForANumberFromWords)
{
    const std::vector<std::pair<std::string, bool>> cases{
        {"1,5", true},       {"1.234,5", true},    {"1,234.5", true},      {"1 234", true},       {"1'234.5", true},
        {"1.234.567", true}, {"-5,\x9d", true},    {"\"-1.234,5\"", true}, {"1e400", true},       {",5", true},
        {"WSW", false},      {"0A3C", false},      {"002C885B", false},    {"14.03.2021", false}, {"10:00", false},
        {"1.2.3", false},    {"12,34,567", false}, {"Logged", false},      {"", false},           {"-", false},
        {"v1.5", false},     {"1,5,", false},
    };
    for (const auto& [field, number] : cases)
        EXPECT_EQ(looksLikeNumber(field), number) << '"' << field << '"';
    EXPECT_TRUE(readsWithOtherMark("1,5", '.'));
    EXPECT_TRUE(readsWithOtherMark("1.234,5", '.'));
    EXPECT_TRUE(readsWithOtherMark("1,234.5", ','));
    EXPECT_FALSE(readsWithOtherMark("1 234,5", '.'));
    EXPECT_FALSE(readsWithOtherMark("WSW", '.'));
}

TEST(ValueReader, RoundsLikeFromChars)
{
    // Every number must give the very double that std::from_chars gives for
    // the same digits with a point: long ones, short ones, exponents.
    std::mt19937_64 random(2024);
    for (int i = 0; i < 100000; ++i) {
        // Up to 19 digits, more than a double can hold exactly, so correct rounding matters.
        std::string digits = std::to_string(random() % 10'000'000'000'000'000'000ULL);
        if (i % 3 == 0)
            digits = digits.substr(0, 1 + random() % digits.size());
        // The point may fall at either end as well: "123" can become ".123" or "123.".
        const std::size_t point = random() % (digits.size() + 1);
        std::string withPoint = digits;
        withPoint.insert(point, 1, '.');
        // Exponents run from -20 to 19, which keeps the values far from overflow.
        if (i % 7 == 0)
            withPoint += "e" + std::to_string(static_cast<int>(random() % 40) - 20);
        // Only a minus is added, since std::from_chars does not accept a leading plus.
        if (random() % 2)
            withPoint.insert(0, 1, '-');
        double expected = 0.0;
        const auto result = std::from_chars(withPoint.data(), withPoint.data() + withPoint.size(), expected);
        ASSERT_EQ(result.ec, std::errc{}) << withPoint;
        std::string withComma = withPoint;
        withComma[withComma.find('.')] = ',';
        // ASSERT ends the test at the first mismatch, where EXPECT could print many thousands.
        ASSERT_EQ(readValue(withPoint, '.'), expected) << withPoint;
        ASSERT_EQ(readValue(withComma, ','), expected) << withComma;
        ASSERT_EQ(readValueQuickly(withPoint, '.'), expected) << withPoint;
        ASSERT_EQ(readValueQuickly(withComma, ','), expected) << withComma;
    }
}

}  // namespace
}  // namespace korvane
