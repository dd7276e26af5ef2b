/*
 * Checks how findGaps turns a table's readings into gaps per column, and how gapHeadingLine and
 * gapLine put them into text. Readings are given as offsets from one base time, built into a
 * table, run through findGaps and compared with gaps built from the same offsets. A step between
 * neighbouring readings is a gap when it is longer than the threshold: twice the given interval
 * or, without one, twice the column's median step.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "datetime/civil_calendar.h"
#include "ops/gap_report.h"
#include "tests/ops/table_builder.h"
#include "tests/support/time_zone.h"

namespace korvane {

// GoogleTest finds this printer by argument-dependent lookup, so it stands in Gap's own namespace
// and not in the unnamed one below. Failed comparisons then show the two times.
void PrintTo(const Gap& gap, std::ostream* out)
{
    *out << "{" << gap.start << " to " << gap.end << "}";
}

namespace {

using std::chrono::seconds;
using test::Cell;
using test::empty;

constexpr TimeValue base = 1'700'000'000;

// A table of one column with readings at the given seconds after `base`,
// and absent entries at the others.
TimeSeriesTable readingsAt(const std::vector<TimeValue>& present, const std::vector<TimeValue>& absent = {})
{
    std::vector<test::TimedRow> rows;
    // Present rows go in first and absent ones after them, so the table can get rows out of time
    // order: in the first case below, 180 arrives after 480.
    for (const TimeValue t : present)
        rows.push_back({base + t, {Cell(1.0)}});
    for (const TimeValue t : absent)
        rows.push_back({base + t, {empty}});
    return test::makeTimedTable({"T"}, rows);
}

Gap gapAt(TimeValue start, TimeValue end)
{
    return Gap{base + start, base + end};
}

// `gaps` gives both the expected count and the expected list, so a case can hold no more than
// maxListedGaps of them. An unset `threshold` means that findGaps is to report none.
struct GapCase {
    const char* what;
    std::vector<TimeValue> present;
    std::vector<TimeValue> absent;
    std::optional<seconds> interval;
    std::optional<seconds> threshold;
    std::vector<Gap> gaps;
};

TEST(GapReport, GapsAreStepsBetweenReadingsLongerThanTwiceTheSpacing)
{
    // In the first case 120 to 300 is 180 s, over the limit of 120 s, while 360 to 480 is exactly
    // 120 s and stays out. With the hour missing, the steps are 60, 60, 60, 3600 and 60 s: the
    // median stays 60 s, where the mean of 768 s would raise the limit to 1536 s.
    const GapCase cases[] = {
        {"one step over twice the interval, one at it",
         {0, 60, 120, 300, 360, 480},
         {180, 240, 420},
         seconds(60),
         seconds(120),
         {gapAt(120, 300)}},
        {"absence before the first and after the last reading is no gap",
         {600, 660},
         {0, 300, 900, 5000},
         seconds(60),
         seconds(120),
         {}},
        {"no interval: twice the median step, the lower middle one of six",
         {0, 10, 20, 30, 80, 90, 115},
         {},
         std::nullopt,
         seconds(20),
         {gapAt(30, 80), gapAt(90, 115)}},
        {"no interval, a logger every minute with an hour missing",
         {0, 60, 120, 180, 3780, 3840},
         {},
         std::nullopt,
         seconds(120),
         {gapAt(180, 3780)}},
        {"a non-positive interval counts as none", {0, 10, 20, 30, 80}, {}, seconds(0), seconds(20), {gapAt(30, 80)}},
        {"two readings without an interval: their step is the median", {0, 500}, {}, std::nullopt, seconds(1000), {}},
        {"one reading without an interval", {0}, {60}, std::nullopt, std::nullopt, {}},
        {"one reading with an interval", {0}, {60}, seconds(60), std::nullopt, {}},
        {"no reading with an interval", {}, {0, 60}, seconds(600), std::nullopt, {}},
    };
    for (const GapCase& c : cases) {
        const auto columns = findGaps(readingsAt(c.present, c.absent), c.interval);
        ASSERT_EQ(columns.size(), 1u) << c.what;
        EXPECT_EQ(columns[0].column, 0u) << c.what;
        EXPECT_EQ(columns[0].readings, c.present.size()) << c.what;
        EXPECT_EQ(columns[0].threshold, c.threshold) << c.what;
        EXPECT_EQ(columns[0].found, c.gaps.size()) << c.what;
        EXPECT_EQ(columns[0].longest, c.gaps) << c.what;
    }
}

TEST(GapReport, EachColumnHasItsOwnMedianAndShortRowsAreAbsences)
{
    // A: mostly every 10 s, with steps of 60 and 110 s; B: mostly every 30 s,
    // with one step of 60 s and one of 120 s across a row too short to hold B.
    TimeSeriesTable table = test::makeTimedTable({"A", "B"}, {{base, {1, 1}},
                                                              {base + 10, {1}},
                                                              {base + 20, {1}},
                                                              {base + 30, {1, 1}},
                                                              {base + 90, {1, 1}},
                                                              {base + 100, {1}},
                                                              {base + 210, {1, 1}},
                                                              {base + 220, {1}},
                                                              {base + 240, {empty, 1}}});
    // A's seven steps are five of 10 s, one of 60 s and one of 110 s, so its median is 10 s. B's
    // are 30, 60, 120 and 30 s: the lower middle one is 30 s, and the limit of 60 s is met but not
    // passed by the 60 s step. The upper middle one, 60 s, would give a limit of 120 s and leave B
    // without a gap.
    const auto columns = findGaps(table, std::nullopt);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].threshold, seconds(20));
    EXPECT_EQ(columns[0].longest, (std::vector<Gap>{gapAt(30, 90), gapAt(100, 210)}));
    EXPECT_EQ(columns[1].column, 1u);
    EXPECT_EQ(columns[1].threshold, seconds(60));
    EXPECT_EQ(columns[1].longest, (std::vector<Gap>{gapAt(90, 210)}));
}

TEST(GapReport, ListsTheTwentyLongestInTimeOrder)
{
    // 30 gaps of 1000 + 100 * k seconds, k in a scrambled order, with steps
    // of 10 s in between; then 25 equal gaps, of which the earliest are kept.
    std::vector<TimeValue> times{0};
    std::vector<int> lengthOfGap;
    for (int i = 0; i < 30; ++i) {
        // 7 and 30 share no factor, so k takes each value from 0 to 29 exactly once and no two
        // gaps tie.
        const int k = (i * 7) % 30;
        times.push_back(times.back() + 1000 + 100 * k);
        lengthOfGap.push_back(1000 + 100 * k);
        for (int j = 0; j < 3; ++j)
            times.push_back(times.back() + 10);
    }
    const auto columns = findGaps(readingsAt(times), seconds(10));
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0].found, 30u);
    ASSERT_EQ(columns[0].longest.size(), maxListedGaps);
    for (std::size_t i = 0; i < maxListedGaps; ++i) {
        EXPECT_GE(columns[0].longest[i].length(), seconds(2000)) << i;  // k from 10 to 29
        if (i > 0) {
            EXPECT_LT(columns[0].longest[i - 1].start, columns[0].longest[i].start) << i;
        }
    }

    std::vector<TimeValue> even;
    for (int i = 0; i <= 25; ++i)
        even.push_back(i * 1000);
    const auto equal = findGaps(readingsAt(even), seconds(10));
    EXPECT_EQ(equal[0].found, 25u);
    ASSERT_EQ(equal[0].longest.size(), maxListedGaps);
    EXPECT_EQ(equal[0].longest.front(), gapAt(0, 1000));
    EXPECT_EQ(equal[0].longest.back(), gapAt(19000, 20000));
}

TEST(GapReport, LinesShowLocalTimesAndLengths)
{
    test::ZoneScope zone("Europe/Berlin");
    // 2024-03-01 08:00:00 CET and 2024-03-04 12:00:00 CET.
    const TimeValue start = wallClockSeconds(2024, 3, 1, 7, 0, 0);
    const TimeValue end = wallClockSeconds(2024, 3, 4, 11, 0, 0);
    EXPECT_EQ(gapLine({start, end}), "    2024-03-01 08:00:00 to 2024-03-04 12:00:00 (3d 04:00:00)");
    // Across the change to summer time: two hours of wall clock, one of time.
    EXPECT_EQ(gapLine({wallClockSeconds(2024, 3, 31, 0, 30, 5), wallClockSeconds(2024, 3, 31, 1, 30, 5)}),
              "    2024-03-31 01:30:05 to 2024-03-31 03:30:05 (01:00:00)");

    ColumnGaps gaps;
    gaps.threshold = seconds(120);
    // `readings` is left at its default here: a set threshold is enough to select this form of the
    // line.
    EXPECT_EQ(gapHeadingLine("T1", gaps), " -> Gaps in 'T1' longer than 00:02:00: none");
    gaps.found = 2;
    gaps.longest = {Gap{0, 1000}, Gap{2000, 3000}};
    EXPECT_EQ(gapHeadingLine("T1", gaps), " -> Gaps in 'T1' longer than 00:02:00: 2:");
    gaps.found = 57;
    // Default gaps will do here, since the heading shows only counts.
    gaps.longest.resize(maxListedGaps);
    EXPECT_EQ(gapHeadingLine("T1", gaps), " -> Gaps in 'T1' longer than 00:02:00: 57, the 20 longest:");
    // A column without a reading is not a column without gaps.
    EXPECT_EQ(gapHeadingLine("Flow", ColumnGaps{}), " -> Gaps in 'Flow': no readings");
    ColumnGaps one;
    one.readings = 1;
    EXPECT_EQ(gapHeadingLine("Flow", one), " -> Gaps in 'Flow': one reading");
}

}  // namespace
}  // namespace korvane
