#include <gtest/gtest.h>

#include "ops/fill_blanks.h"
#include "ops/fill_columns.h"
#include "tests/ops/table_builder.h"

namespace korvane {
namespace {

using test::Cell;
using test::column;
using test::empty;
using test::makeTable;

using Column = std::vector<Cell>;

struct BlanksCase {
    Column before;
    Column after;
    std::size_t replaced;
};

TEST(FillBlanks, CarriesTheLastValueForward)
{
    const BlanksCase cases[] = {
        {{1, empty, empty, 4, empty}, {1, 1, 1, 4, 4}, 3},
        {{empty, empty, 2}, {empty, -999, 2}, 1},
        {{empty}, {empty}, 0},
        {{3, 3}, {3, 3}, 0},
    };
    for (const BlanksCase& c : cases) {
        std::vector<std::vector<Cell>> rows;
        for (const Cell& cell : c.before)
            rows.push_back({cell});
        TimeSeriesTable table = makeTable({"T"}, rows);
        MemoryLog log;
        EXPECT_TRUE(fillBlanks(table, log));
        EXPECT_EQ(column(table, 0), c.after);
        EXPECT_EQ(log.lines, (std::vector<std::string>{" -> Filling empty data: " + std::to_string(c.replaced) +
                                                       " replacements"}));
    }
}

TEST(FillBlanks, ShortRowsAreNeitherWrittenNorCountedAndASecondRunFindsNothing)
{
    TimeSeriesTable table = makeTable({"A", "B"}, {{1, 2}, {empty}, {empty, empty}});
    MemoryLog log;
    fillBlanks(table, log);
    EXPECT_EQ(column(table, 0), (Column{1, 1, 1}));
    EXPECT_EQ(table.row(1).size(), 1u);
    // Row 2's B follows a row without B: -999, present.
    EXPECT_EQ(column(table, 1), (Column{2, empty, -999}));
    EXPECT_EQ(log.lines.back(), " -> Filling empty data: 3 replacements");
    fillBlanks(table, log);
    EXPECT_EQ(log.lines.back(), " -> Filling empty data: 0 replacements");
}

TEST(FillBlanks, EmptyTableDoesNotRun)
{
    MemoryLog log;
    TimeSeriesTable noRows = makeTable({"A"}, {});
    TimeSeriesTable noLabels = makeTable({}, {{1}});
    EXPECT_FALSE(fillBlanks(noRows, log));
    EXPECT_FALSE(fillBlanks(noLabels, log));
    EXPECT_TRUE(log.lines.empty());
}

TEST(FillColumns, FillsEveryColumnWhoseLabelContainsTheLabel)
{
    TimeSeriesTable table = makeTable({"T1", "T10", "X", "T1a"}, {{1, empty, 3}, {empty, 2, 3, 4}, {empty}});
    MemoryLog log;
    EXPECT_EQ(fillColumns(table, "T1", 5, false, log), 6u);
    EXPECT_EQ(column(table, 0), (Column{5, 5, 5}));
    EXPECT_EQ(column(table, 1), (Column{5, 5, empty}));
    EXPECT_EQ(column(table, 2), (Column{3, 3, empty}));
    EXPECT_EQ(column(table, 3), (Column{empty, 5, empty}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{" -> Filling data column 'T1' with value  5.00",
                                                   " -> Filling data column 'T10' with value  5.00",
                                                   " -> Filling data column 'T1a' with value  5.00"}));
}

TEST(FillColumns, OnlyEmptyEntriesWhenAsked)
{
    TimeSeriesTable table = makeTable({"T1", "T2"}, {{1, 7}, {empty, 8}, {3, 9}});
    MemoryLog log;
    EXPECT_EQ(fillColumns(table, "T1", -2.5, true, log), 1u);
    EXPECT_EQ(column(table, 0), (Column{1, -2.5, 3}));
    EXPECT_EQ(fillColumns(table, "T2", 0, true, log), 0u);
    EXPECT_EQ(column(table, 1), (Column{7, 8, 9}));
}

TEST(FillColumns, NothingToDo)
{
    TimeSeriesTable table = makeTable({"T1"}, {{1}});
    TimeSeriesTable noRows = makeTable({"T1"}, {});
    MemoryLog log;
    EXPECT_EQ(fillColumns(table, "", 5, false, log), 0u);
    EXPECT_EQ(fillColumns(noRows, "T1", 5, false, log), 0u);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(fillColumns(table, "Q", 5, false, log), 0u);
}

TEST(FillColumns, ValueTextIsReadAsADecimalNumber)
{
    const std::pair<const char*, double> cases[] = {
        {"2.5e1", 25},  {"abc", 0},    {"  -3.25xyz", -3.25},
        {"+7", 7},      {".5", 0.5},   {"5.", 5},
        {"1e", 1},      {"", 0},       {"-", 0},
        {"inf", 0},     {"nan", 0},    {"0x10", 0},
        {"\t42\n", 42}, {"1e-999", 0}, {"1,5", 1},
        {"- 1", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(fillValueFromText(text), value) << text;
    EXPECT_EQ(fillValueFromText("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(fillValueFromText("-1e999"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(fillValueFromText(std::string_view("\0"
                                                 "5",
                                                 2)),
              0);

    TimeSeriesTable table = makeTable({"T1"}, {{1}, {2}});
    MemoryLog log;
    EXPECT_EQ(fillColumnsFromText(table, "T1", "2.5e1", false, log), 2u);
    EXPECT_EQ(column(table, 0), (Column{25, 25}));
}

}  // namespace
}  // namespace korvane
