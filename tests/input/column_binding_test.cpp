/*
 * Checks how ColumnsByLabel maps labels to table columns, adds new labels while there is room, and
 * reports those it had to refuse.
 */
#include "input/layout/column_binding.h"

#include <gtest/gtest.h>

#include <string>

#include "core/limits.h"

namespace korvane {
namespace {

// A table two columns short of full, its labels L0, L1, ...
TimeSeriesTable nearlyFullTable()
{
    TimeSeriesTable table;
    // Adding 2 on the left avoids subtracting from an unsigned limit. With room for 4095 columns
    // this gives 4093 labels, L0 to L4092.
    for (std::size_t i = 0; i + 2 < limits::maxColumns; ++i)
        table.labels.push_back("L" + std::to_string(i));
    return table;
}

TEST(ColumnsByLabel, NewLabelsGetColumnsAfterTheOthersWhileTheTableHasRoom)
{
    TimeSeriesTable table = nearlyFullTable();
    const int first = static_cast<int>(table.labels.size());
    ColumnsByLabel columns(table, 5, NewLabels::taken);
    EXPECT_EQ(columns.columnOf("L5"), 5);
    EXPECT_EQ(columns.columnOf("X", "°C"), first);
    EXPECT_EQ(columns.columnOf("Y"), first + 1);
    // X and Y took the last two places, 4093 and 4094.
    EXPECT_EQ(columns.columnOf("Z"), -1);  // no room left
    EXPECT_EQ(columns.columnOf("X"), first);
    // An empty label gets no column and is not counted, as the report below speaks of one label
    // only.
    EXPECT_EQ(columns.columnOf(""), -1);
    ASSERT_EQ(table.labels.size(), limits::maxColumns);
    EXPECT_EQ(table.labels[static_cast<std::size_t>(first)], "X");
    // Units are brought to the length of the labels, though the helper filled in labels alone.
    ASSERT_EQ(table.units.size(), table.labels.size());
    EXPECT_EQ(table.units[static_cast<std::size_t>(first)], "°C");

    MemoryLog log;
    columns.reportNoRoom(log);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"1 label of this file was not taken: a table holds at most 4095 "
                                                   "columns."}));
    EXPECT_TRUE(log.has(Severity::error));
}

TEST(ColumnsByLabel, NewLabelsAreReadPastUnlessTaken)
{
    TimeSeriesTable table = nearlyFullTable();
    const std::size_t before = table.labels.size();
    ColumnsByLabel columns(table, 1, NewLabels::readPast);
    EXPECT_EQ(columns.columnOf("X"), -1);
    EXPECT_EQ(columns.columnOf("L7"), 7);
    EXPECT_EQ(table.labels.size(), before);
    MemoryLog log;
    // Labels read past by choice do not count as refused for want of room.
    columns.reportNoRoom(log);
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace korvane
