/*
 * Checks the search for the date format of a plain file. The selected format is tried on all lines
 * first; if it fails, the others are tried in list order until one reads every line. The result
 * carries the format, the number of fields the timestamp takes and a transcript of messages, whose
 * exact wording and order are compared. Smaller tests cover format names, the day and month order
 * and the check of a header against a format.
 */
#include "input/layout/plain_format.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace korvane {
namespace {

// Takes out the texts for comparison and checks on the way that each line is logged as a note,
// even those whose text begins with "ERROR-".
std::vector<std::string> texts(const std::vector<LogLine>& lines)
{
    std::vector<std::string> result;
    for (const LogLine& line : lines) {
        EXPECT_EQ(line.severity, Severity::note) << line.text;
        result.push_back(line.text);
    }
    return result;
}

// The format at a list index of the date-format box; nothing outside the list.
std::optional<DateFormat> box(int index)
{
    return dateFormatAt(index);
}

// Passes a single block entry, 0, and no expected times, so the choice rests on the text of the
// lines alone. An index of -1 stands for no selected format.
PlainFormatSearch search(const std::vector<std::string_view>& lines, int selected)
{
    const std::array<std::size_t, 1> blocks{0};
    return searchPlainFormat(lines, blocks, {}, box(selected));
}

TEST(PlainFormatSearch, KeepsTheSelectedFormatWhenItReadsEveryLine)
{
    const PlainFormatSearch found = search({"03/25/2015,14:00:00,1", "03/25/2015,14:00:20,2"}, 1);
    EXPECT_EQ(found.format, box(1));
    // Date and time stand in separate fields here, hence 2; in the next test "20150325-140000"
    // fills one field. The transcript is empty because no search was needed.
    EXPECT_EQ(found.timeFields, 2u);
    EXPECT_TRUE(found.transcript.empty());
}

TEST(PlainFormatSearch, SearchesInBoxOrderWithTheMessagesOfOld)
{
    const PlainFormatSearch found = search({"20150325-140000,1.5,2.5", "20150325-140020,1.6,2.6"}, 1);
    // Messages number the formats from 1, so list index 6 is "format # 7". The first error belongs
    // to the selected format at index 1. The search doesn't try that one again, which is why the
    // notes go from Type 1 straight to Type 3.
    EXPECT_EQ(found.format, box(6));
    EXPECT_EQ(found.timeFields, 1u);
    EXPECT_EQ(texts(found.transcript), (std::vector<std::string>{
                                           "ERROR-Date/Time format mismatch.",
                                           "Error- could not read date using specified format. Searching formats...",
                                           "ERROR-Date/Time format mismatch.",
                                           "NOTE- Type 1 does not match the format in the file.",
                                           "ERROR-Date/Time format mismatch.",
                                           "NOTE- Type 3 does not match the format in the file.",
                                           "ERROR-Date/Time format mismatch.",
                                           "NOTE- Type 4 does not match the format in the file.",
                                           "ERROR-Date/Time format mismatch.",
                                           "NOTE- Type 5 does not match the format in the file.",
                                           "DATE ERROR: month out of range.",
                                           "NOTE- Type 6 does not match the format in the file.",
                                           "NOTE- find matching time format in format # 7",
                                       }));
}

TEST(PlainFormatSearch, DecidesFromEveryLineNotTheFirst)
{
    // Days 1 to 12 come first; the 13th shows the day leads.
    std::vector<std::string> owned;
    for (int day = 1; day <= 14; ++day)
        owned.push_back((day < 10 ? "0" : "") + std::to_string(day) + "/03/2021,10:00:00,1");
    // The views are taken only after the last push_back, since a growing vector moves its strings
    // and would leave earlier views dangling.
    const std::vector<std::string_view> lines(owned.begin(), owned.end());
    // Month first reads 01/03 to 12/03 and fails at 13/03, where 13 would be the month. The search
    // then starts at index 0, which reads all 14 lines.
    const PlainFormatSearch found = search(lines, 1);
    EXPECT_EQ(found.format, box(0));
    EXPECT_EQ(texts(found.transcript),
              (std::vector<std::string>{"DATE ERROR: month out of range.",
                                        "Error- could not read date using specified format. Searching formats...",
                                        "NOTE- find matching time format in format # 1"}));
}

TEST(PlainFormatSearch, ChecksTheTimesAgainstTheDetectedOnes)
{
    // Month first reads these lines, but the detected times say day first.
    const std::vector<std::string_view> lines{"03/04/2021,10:00:00,1", "03/04/2021,11:00:00,2"};
    // Day 18720 after 1 January 1970 is 3 April 2021; the 36000 and 39600 seconds added below are
    // 10:00 and 11:00.
    const std::int64_t thirdOfApril = 18720 * std::int64_t{86400};
    const std::vector<std::optional<std::int64_t>> expected{thirdOfApril + 36000, thirdOfApril + 39600};
    const std::array<std::size_t, 1> blocks{0};
    const PlainFormatSearch found = searchPlainFormat(lines, blocks, expected, box(1));
    // Index 1 reads both lines as 4 March, so the transcript holds no date error; the mismatch
    // with the expected times alone rules it out.
    EXPECT_EQ(found.format, box(0));
    EXPECT_EQ(texts(found.transcript),
              (std::vector<std::string>{"Error- could not read date using specified format. Searching formats...",
                                        "NOTE- find matching time format in format # 1"}));
}

TEST(PlainFormatSearch, SearchesEveryFormatWhenNoneIsSelected)
{
    const PlainFormatSearch found = search({"03/25/2015,14:00:00,1"}, -1);
    EXPECT_EQ(found.format, box(1));
    ASSERT_GE(found.transcript.size(), 2u);
    // With nothing selected, the transcript opens with the first failed attempt and not with the
    // line about the specified format.
    EXPECT_EQ(found.transcript.front().text, "ERROR-Date/Time format mismatch.");
}

TEST(PlainFormatSearch, NamesAndOrders)
{
    EXPECT_EQ(plainFormatName(box(7)), "YYYYMMDD-hhmmss");
    EXPECT_EQ(plainFormatFromName("YYMMDD, HHMMSS"), box(12));
    // No format has an empty name, and an unknown name gives no format, so neither lookup needs an
    // error path.
    EXPECT_EQ(plainFormatName(box(-1)), "");
    EXPECT_EQ(plainFormatFromName("DD-MM"), std::nullopt);
    EXPECT_EQ(formatDayMonthOrder(box(1)).order, DayMonthOrder::monthFirst);
    EXPECT_TRUE(formatDayMonthOrder(box(2)).named);
    EXPECT_FALSE(formatDayMonthOrder(box(10)).named);
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

TEST(PlainFormatSearch, HeaderSuitsTheFormatAsTheReaderChecksIt)
{
    // A format with date and time in two columns needs both in the header: index 1 refuses "Date
    // Time,A" and accepts "Date,Time,A". A header that lacks the given delimiter passes for index
    // 7 but not for index 12.
    EXPECT_TRUE(headerSuitsFormat("Time,A", ',', box(10)));
    EXPECT_TRUE(headerSuitsFormat("Date,A", ';', box(7)));
    EXPECT_FALSE(headerSuitsFormat("Date Time,A", ',', box(1)));
    EXPECT_TRUE(headerSuitsFormat("Date,Time,A", ',', box(1)));
    EXPECT_FALSE(headerSuitsFormat("Date;Time;A", ',', box(12)));
}

}  // namespace
}  // namespace korvane
