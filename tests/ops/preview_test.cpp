#include "ops/preview.h"

#include <gtest/gtest.h>

#include "tests/ops/table_builder.h"

namespace korvane {
namespace {

using test::Cell;
using test::empty;
using test::makeTable;

TEST(Preview, ShowsLabelsAndPaddedValues)
{
    TimeSeriesTable table = makeTable({"A", "B", "C, ,"}, {{1.5, empty, 12345.678}, {2, 3, 4}, {-0.001}});
    MemoryLog log;
    previewData(table, log);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"A, B, C", " 1.50, -999.00, 12345.68", " 2.00,  3.00,  4.00",
                                                   " 0.00, -999.00, -999.00"}));
    EXPECT_EQ(log.selected, -1);
}

TEST(Preview, ShowsAtMostSevenColumnsAndTenRows)
{
    std::vector<std::string> labels;
    for (int i = 0; i < 12; ++i)
        labels.push_back("L" + std::to_string(i));
    std::vector<std::vector<Cell>> rows(25, std::vector<Cell>(12, 1.0));
    MemoryLog log;
    previewData(makeTable(labels, rows), log);
    ASSERT_EQ(log.lines.size(), 11u);
    EXPECT_EQ(log.lines[0], "L0, L1, L2, L3, L4, L5, L6");
    EXPECT_EQ(log.lines[10], " 1.00,  1.00,  1.00,  1.00,  1.00,  1.00,  1.00");
}

TEST(Preview, EmptyTables)
{
    MemoryLog log;
    previewData(TimeSeriesTable{}, log);
    EXPECT_EQ(log.lines, (std::vector<std::string>{""}));
    MemoryLog noLabels;
    previewData(makeTable({}, {{1}, {2}}), noLabels);
    // The labels set the columns: without them each row gives an empty line, though it holds a
    // value.
    EXPECT_EQ(noLabels.lines, (std::vector<std::string>{"", "", ""}));
}

}  // namespace
}  // namespace korvane
