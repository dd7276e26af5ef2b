/*
 * Checks the conversion of table columns at two levels. convertColumns takes a label mask, changes
 * the values of matching columns in place and returns how many columns it converted. convertUnits
 * does this as a user command: it logs the choice first and reports an empty mask or a missing
 * conversion as an error. Tables come from makeTable, and messages are read back from a MemoryLog.
 */
#include "ops/unit_conversion.h"

#include <gtest/gtest.h>

#include "tests/ops/table_builder.h"

namespace korvane {
namespace {

using test::Cell;
using test::column;
using test::empty;
using test::makeTable;

struct FormulaCase {
    int conversion;
    double in;
    double out;
};

TEST(UnitConversion, EveryFormulaUsesItsExactFactors)
{
    // Results are compared exactly, so an expected value written with other factors, or with the
    // operations in another order, could differ in the last bit. In conversion 2 the offset is
    // taken off before scaling, which is why 32 gives 0.
    const FormulaCase cases[] = {
        {0, 32, 32 * 0.5556 + 255.522},
        {1, 1000, 1000 * 0.0005675},
        {2, 212, (212 - 32) * 0.5556},
        {2, 32, 0},
        {3, 100, 100 * 0.472},
        {4, 300, 300 - 273.3},
        {5, 1, 833.33},
        {6, 50, 0.5},
        {7, 100, 212},
    };
    for (const FormulaCase& c : cases) {
        TimeSeriesTable table = makeTable({"Tmp"}, {{c.in}});
        MemoryLog log;
        EXPECT_EQ(convertColumns(table, "Tmp", conversionAt(c.conversion).value(), log), 1);
        EXPECT_EQ(table.row(0).value(0), c.out) << "conversion " << c.conversion;
    }
    // The figures the users know, to the printed precision.
    TimeSeriesTable table = makeTable({"Tmp"}, {{212}});
    MemoryLog log;
    convertColumns(table, "Tmp", Conversion::fToC, log);
    EXPECT_NEAR(table.row(0).value(0), 100.008, 1e-9);
}

TEST(UnitConversion, ConvertsMatchingColumnsAndKeepsAbsentEntries)
{
    TimeSeriesTable table = makeTable({"Tmp1", "RoomTmp", "tmp2", "Flow"}, {{100, empty, 5, 7}, {0, 50}, {}});
    MemoryLog log;
    // The mask matches anywhere in a label and by exact case: RoomTmp is converted, tmp2 is not.
    EXPECT_EQ(convertColumns(table, "Tmp", Conversion::cToF, log), 2);
    EXPECT_EQ(column(table, 0), (std::vector<Cell>{212, 32, empty}));
    EXPECT_EQ(column(table, 1), (std::vector<Cell>{empty, 122, empty}));
    EXPECT_EQ(column(table, 2), (std::vector<Cell>{5, empty, empty}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{" -> Converting data with label 'Tmp1'",
                                                   " -> Converting data with label 'RoomTmp'",
                                                   "Conversion completed.  Converted data in 2 columns."}));
}

TEST(UnitConversion, NothingMatchesOrNothingToDo)
{
    TimeSeriesTable table = makeTable({"A"}, {{1}});
    MemoryLog log;
    EXPECT_EQ(convertColumns(table, "Tmp", Conversion::fToK, log), 0);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Conversion completed.  Converted data in 0 columns."}));
    MemoryLog quiet;
    // A plain search would find an empty mask in every label, so it needs a case of its own: no
    // change, and not even the closing line.
    EXPECT_EQ(convertColumns(table, "", Conversion::fToK, quiet), 0);
    EXPECT_TRUE(quiet.lines.empty());
    EXPECT_EQ(table.row(0).value(0), 1);
}

TEST(UnitConversion, ProposedMasks)
{
    const std::string_view expected[] = {"Tmp", "FLOW", "Tmp", "FLOW", "Tmp", "FLOW", "Valve", "Tmp"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(info(conversionAt(i).value()).proposedMask, expected[i]);
    // Only the indexes 0 to 7 name a conversion; the neighbours on both sides give an empty
    // result.
    EXPECT_FALSE(conversionAt(-1));
    EXPECT_FALSE(conversionAt(8));
}

TEST(UnitConversion, MaskIsAtMostEighteenCharacters)
{
    EXPECT_EQ(maskFromText("ABCDEFGHIJKLMNOPQRSTUVWXY"), "ABCDEFGHIJKLMNOPQR");
    EXPECT_EQ(maskFromText("Tmp"), "Tmp");
    // Eighteen characters of two bytes each are kept whole.
    std::string wide;
    for (int i = 0; i < 20; ++i)
        wide += "\xC3\xA9";
    // The limit counts characters, so 36 of the 40 bytes stay. Cutting after 18 bytes would keep
    // only nine of these characters.
    EXPECT_EQ(maskFromText(wide), wide.substr(0, 36));
}

TEST(ConvertUnits, CommandLogsTheChoiceAndConvertsTwiceWhenRunTwice)
{
    TimeSeriesTable table = makeTable({"Valve1"}, {{50}});
    MemoryLog log;
    // Nothing marks a column as converted, so the second run starts from the first one's result:
    // 50 becomes 0.5, then 0.005.
    convertUnits(table, Conversion::percentToFraction, "Valve", log);
    convertUnits(table, Conversion::percentToFraction, "Valve", log);
    EXPECT_EQ(table.row(0).value(0), 0.005);
    EXPECT_EQ(log.lines.front(), "Conversion selected: Percent -> Fraction");
    EXPECT_EQ(log.selected, static_cast<int>(log.lines.size()) - 1);
}

TEST(ConvertUnits, EmptyMaskOrNoConversionChangesNothing)
{
    TimeSeriesTable table = makeTable({"Tmp"}, {{50}});
    MemoryLog log;
    convertUnits(table, Conversion::fToK, "", log);
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "Conversion selected: F -> K",
                             "ERROR- no label mask.  Please enter a label mask.  No conversion was performed."}));
    // The refusal selects no line, while a finished conversion selects the last one.
    EXPECT_EQ(log.selected, -1);

    MemoryLog none;
    convertUnits(table, std::nullopt, "Tmp", none);
    ASSERT_EQ(none.lines.size(), 1u);
    EXPECT_EQ(none.lines[0].rfind("ERROR", 0), 0u);
    EXPECT_EQ(table.row(0).value(0), 50);
}

}  // namespace
}  // namespace korvane
