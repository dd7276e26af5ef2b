#include "input/fields/fixed_columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "input/fields/quoted_line_ends.h"

namespace korvane {
namespace {

// "a|b||c" for the fields under each column, then "> d" for each field beyond them; "unplaceable" where none holds.
std::string placed(std::string_view line, const std::vector<ColumnSpan>& columns)
{
    PlacedLine out;
    placeFields(line, columns, out);
    if (out.placement == Placement::unplaceable)
        return "unplaceable";
    std::string text;
    for (std::size_t c = 0; c < out.columns.size(); ++c)
        text += (c ? "|" : "") + std::string(out.columns[c].quoted ? "\"" : "") + std::string(out.columns[c].text);
    for (const PlacedField& field : out.beyond)
        text += " > " + std::string(field.text);
    return text;
}

TEST(FixedColumns, PlacesEachFieldUnderTheColumnItStandsOn)
{
    // Columns at characters 1-10, 12-19, 22-25 and 29-32.
    const std::vector<ColumnSpan> columns{{0, 10}, {11, 19}, {21, 25}, {28, 32}};
    struct Case {
        std::string line;
        std::string fields;
    };
    const std::vector<Case> cases{
        {"2021-03-14 10:00:00  12.1   45.0", "2021-03-14|10:00:00|12.1|45.0"},
        {"2021-03-14 10:10:00         44.8", "2021-03-14|10:10:00||44.8"},
        {"2021-03-14 10:20:00  12.5", "2021-03-14|10:20:00|12.5|"},
        {"           10:20:00  12.5   44.0\r\n", "|10:20:00|12.5|44.0"},
        // Grown by a character to the left, a sign, or one to the right: still under its column.
        {"2021-03-14 10:30:00 -12.77  44.1", "2021-03-14|10:30:00|-12.77|44.1"},
        {"2021-03-14 10:40:00  \"ok\"   44.1", "2021-03-14|10:40:00|\"ok|44.1"},
        {"2021-03-14 10:50:00  12.1   45.0  7.5", "2021-03-14|10:50:00|12.1|45.0 > 7.5"},
        // Across a boundary, between two columns, or two fields under one.
        {"2021-03-14 11:00:00  power-loss", "unplaceable"},
        {"2021-03-14 11:10:00 1  2", "unplaceable"},
        {"2021-03-14 11:20:00  12.1 3 45.0", "unplaceable"},
        {"2021-03-14 11:30:00 12345678901", "unplaceable"},
        // A tab moves on to the next multiple of 8: 45.0 stands at characters 29-32.
        {"2021-03-14 11:40:00\t    45.0", "2021-03-14|11:40:00||45.0"},
        // A character of several bytes is one.
        {"2021-03-14 11:50:00  \xC2\xB0"
         "C     45.0",
         "2021-03-14|11:50:00|\xC2\xB0"
         "C|45.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(placed(c.line, columns), c.fields) << c.line;
        // The quick look agrees with the placement on the lines that line up.
        PlacedLine out;
        placeFields(c.line, columns, out);
        const bool linedUp = out.placement == Placement::placed && out.linedUp;
        EXPECT_EQ(linesUpWithColumns(c.line, columns), linedUp && c.line.find('"') == std::string::npos) << c.line;
    }
}

TEST(FixedColumns, JoinsPlacedFieldsForAReaderOfOneDelimiter)
{
    const std::vector<ColumnSpan> columns{{0, 4}, {5, 9}, {10, 14}};
    PlacedLine out;
    std::string joined;
    placeFields("1.5       \"a b\"", columns, out);
    ASSERT_EQ(out.placement, Placement::placed);
    ASSERT_TRUE(joinPlacedFields(out, placedFieldSeparator, joined));
    EXPECT_EQ(joined, "1.5\x1f\x1f\"a b\"");
    const std::string withSeparator = "1.5  x\x1fy";
    placeFields(withSeparator, columns, out);
    EXPECT_FALSE(joinPlacedFields(out, placedFieldSeparator, joined));
}

TEST(FixedColumns, SpansReadBackFromTheirText)
{
    const std::vector<ColumnSpan> columns{{0, 10}, {11, 19}, {21, 25}};
    EXPECT_EQ(columnSpansText(columns), "1-10,12-19,22-25");
    std::vector<ColumnSpan> back;
    ASSERT_TRUE(parseColumnSpans(" 1-10, 12-19 ,22-25", back));
    EXPECT_EQ(back, columns);
    for (const char* bad : {"", "1-10,10-12", "0-4", "5-4", "1-", "1-4,x", "1-4,,6-8", "1-2000000"})
        EXPECT_FALSE(parseColumnSpans(bad, back)) << bad;
}

TEST(QuotedLineEnds, TellsAQuotedFieldThatRunsPastTheLineEnd)
{
    struct Case {
        std::string line;
        char delimiter;
        bool open;
    };
    const std::vector<Case> cases{
        {"\"2021-03-14\",\"12.4\",\"door opened", ',', true},
        {"\"2021-03-14\",\"12.4\",\"door opened\r\n", ',', true},
        {"closed again\",\"44.8\"", ',', false},
        {"\"Temp", ';', true},
        {"\"a \"\"quoted\"\" word", ',', true},
        {"\"a \"\"quoted\"\" word\"", ',', false},
        {"  \"padded, open", ',', true},
        {"5\" pipe,\"open", ',', true},
        {"5\" pipe,ok", ',', false},
        {"a;\"b,c", ',', false},
        {"a\t\"b", '\t', true},
        {"2021-03-14 10:00:00  \"power", ' ', true},
        {"2021-03-14 10:00:00  x\"y", ' ', false},
        {"", ',', false},
        {"a,", ',', false},
        {"a,\"", ',', true},
        {"a, \"", ',', true},
        {"\"say \"\"", ',', true},
        {"\"a,b\"c\"", ',', false},
        {"x,\"abc\"", ',', false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quoteRunsPastEnd(c.line, c.delimiter), c.open) << c.line;
        // The quick look misses only a line of an even number of quotes that leaves one open.
        const bool odd = std::count(c.line.begin(), c.line.end(), '"') % 2 == 1;
        EXPECT_EQ(mayRunPastEnd(c.line, c.delimiter), c.open && odd) << c.line;
    }
}

TEST(QuotedLineEnds, CountsQuotesInLinesOfAnyLength)
{
    std::string line;
    for (std::size_t length = 0; length < 70; ++length) {
        const bool odd = std::count(line.begin(), line.end(), '"') % 2 == 1;
        EXPECT_EQ(oddQuoteCount(line), odd) << line;
        line += length % 3 == 0 ? '"' : static_cast<char>('\xA2' + length % 5);
    }
}

}  // namespace
}  // namespace korvane
