#include "input/fields/field_splitter.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace korvane {
namespace {

std::vector<std::string> split(std::string_view line, char delimiter)
{
    std::array<std::string_view, 16> fields;
    const std::size_t count = splitFields(line, delimiter, fields);
    // The count tells how many fields the line holds, not how many were stored, so a line tried
    // here must have at most 16.
    return std::vector<std::string>(fields.begin(), fields.begin() + static_cast<std::ptrdiff_t>(count));
}

TEST(FieldSplitter, SplitsEveryKindOfLine)
{
    struct Case {
        std::string line;
        char delimiter;
        std::vector<std::string> fields;
    };
    // Blank delimiters run together and make no field at the ends, while a comma counts each time:
    // "a,,b," gives four fields, two of them empty. Doubled quotes come out still doubled;
    // unquoteField undoes them.
    const std::vector<Case> cases{
        {"a,b,c", ',', {"a", "b", "c"}},
        {"a,,b,", ',', {"a", "", "b", ""}},
        {"a;b\r\n", ';', {"a", "b"}},
        {"a\tb\r", '\t', {"a", "b"}},
        {"  594.037 ;   12,5 ;", ';', {"594.037", "12,5", ""}},
        {"Temperature (C) ;x", ';', {"Temperature (C)", "x"}},
        {" a \t b ", '\t', {"a", "b"}},
        {"\"Temp, °F (S/N: 1234)\",\"23.5\"", ',', {"Temp, °F (S/N: 1234)", "23.5"}},
        {"\"say \"\"hi\"\"\",2", ',', {"say \"\"hi\"\"", "2"}},
        {"  \"quoted\"  ,x", ',', {"quoted", "x"}},
        {"\"open,never closed", ',', {"open,never closed"}},
        {"\"a\"junk,b", ',', {"a", "b"}},
        {"\"\",\"\"", ',', {"", ""}},
        {"2021-03-04 10:00:00   12.5\t 13.1  ", ' ', {"2021-03-04", "10:00:00", "12.5", "13.1"}},
        {"   \"Wind dir\"   WSW  ", ' ', {"Wind dir", "WSW"}},
        {"", ',', {}},
        {"\r\n", ',', {}},
        {"   ", ' ', {}},
        {"x", ',', {"x"}},
        {std::string("a\0b,c", 5), ',', {std::string("a\0b", 3), "c"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(split(c.line, c.delimiter), c.fields) << '"' << c.line << "\" with '" << c.delimiter << "'";
}

TEST(FieldSplitter, CountsFieldsBeyondTheRoomGiven)
{
    std::array<std::string_view, 2> fields;
    EXPECT_EQ(splitFields("a,b,c,d", ',', fields), 4u);
    EXPECT_EQ(fields[0], "a");
    EXPECT_EQ(fields[1], "b");
    // With no room nothing is stored, yet all four are counted.
    EXPECT_EQ(splitFields("a,b,c,d", ',', std::span<std::string_view>()), 4u);
}

TEST(FieldSplitter, ReadsAnEndlessLine)
{
    const std::string line = std::string(1 << 20, 'x') + ",1";
    std::array<std::string_view, 4> fields;
    ASSERT_EQ(splitFields(line, ',', fields), 2u);
    EXPECT_EQ(fields[0].size(), std::size_t{1} << 20);
    EXPECT_EQ(fields[1], "1");
}

TEST(FieldSplitter, UnquotesDoubledQuotes)
{
    EXPECT_EQ(unquoteField("say \"\"hi\"\""), "say \"hi\"");
    EXPECT_EQ(unquoteField("plain"), "plain");
    EXPECT_EQ(unquoteField("end\""), "end\"");
}

}  // namespace
}  // namespace korvane
