#include <gtest/gtest.h>

#include "datetime/posix_tz_rule.h"
#include "tests/datetime/system_offset.h"
#include "tests/support/time_zone.h"

namespace korvane {
namespace {

using test::utc;

TEST(PosixTzRule, RefusesTextThatIsNotOneWholeRule)
{
    const char* const cases[] = {
        "",
        "CET",                           // no offset
        "CE-1",                          // a name of two letters
        "C3T-1",                         // a digit in a plain name
        "<+1030-10:30",                  // a quoted name not closed
        "<+10>",                         // no offset after a quoted name
        "CET-25",                        // an offset past 24 hours
        "CET-1:60",                      // minutes past 59
        "CET-1:00:60",                   // seconds past 59
        "CET-1 ",                        // anything after the rule
        "CET-1CEST,",                    // a comma without dates
        "CET-1CEST-2,",                  // the same after a daylight offset
        "CET-1CEST-2x",                  // anything else after it
        "CET-1CEST,M3.5.0",              // a start without an end
        "CET-1CEST,M3.5.0,",             // an empty end
        "CET-1CEST,M3.5.0,M10.5.0,",     // a third date
        "CET-1CEST,M13.5.0,M10.5.0",     // month 13
        "CET-1CEST,M0.5.0,M10.5.0",      // month 0
        "CET-1CEST,M3.6.0,M10.5.0",      // week 6
        "CET-1CEST,M3.0.0,M10.5.0",      // week 0
        "CET-1CEST,M3.5.7,M10.5.0",      // weekday 7
        "CET-1CEST,M3.5,M10.5.0",        // no weekday
        "CET-1CEST,J0,J365",             // Julian day 0
        "CET-1CEST,J366,J365",           // Julian day 366
        "CET-1CEST,366,0",               // day 366
        "CET-1CEST,M3.5.0/168,M10.5.0",  // a change time past 167 hours
        "CET-1CEST,M3.5.0/,M10.5.0",     // a slash without a time
        "CET-1CEST-2-3,M3.5.0,M10.5.0",  // two daylight offsets
        "CET-99999999999999999999",      // digits without end
    };
    for (const char* text : cases)
        EXPECT_FALSE(PosixTzRule::parse(text)) << text;
}

struct OffsetCase {
    const char* rule;
    TimeValue instant;
    ZoneOffset expected;
};

TEST(PosixTzRule, OffsetsAroundTheChanges)
{
    const ZoneOffset cet{3600, false};
    const ZoneOffset cest{7200, true};
    const OffsetCase cases[] = {
        // Last Sundays of March and October 2040 (the 25th and the 28th), at 01:00 UTC.
        {"CET-1CEST,M3.5.0,M10.5.0/3", utc(2040, 3, 25, 0, 59, 59), cet},
        {"CET-1CEST,M3.5.0,M10.5.0/3", utc(2040, 3, 25, 1), cest},
        {"CET-1CEST,M3.5.0,M10.5.0/3", utc(2040, 10, 28, 0, 59, 59), cest},
        {"CET-1CEST,M3.5.0,M10.5.0/3", utc(2040, 10, 28, 1), cet},
        // A standard offset only, and daylight saving without dates (the United States rule).
        {"<+0545>-5:45", utc(2050, 6, 1), {20700, false}},
        {"EST5EDT", utc(2040, 3, 11, 7), {-14400, true}},
        {"EST5EDT", utc(2040, 3, 11, 6, 59, 59), {-18000, false}},
        // Southern hemisphere, half an hour of daylight saving: from the first
        // Sunday of October (2 October 2050) to the first of April.
        {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", utc(2050, 1, 15), {39600, true}},
        {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", utc(2050, 10, 1, 15, 29, 59), {37800, false}},
        {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", utc(2050, 10, 1, 15, 30), {39600, true}},
        // Winter marked as the daylight-saving part of the year.
        {"IST-1GMT0,M10.5.0,M3.5.0/1", utc(2040, 1, 15), {0, true}},
        {"IST-1GMT0,M10.5.0,M3.5.0/1", utc(2040, 7, 15), {3600, false}},
        // A change time before midnight (-1 hour): 24 March 2040 at 23:00 local.
        {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", utc(2040, 3, 25, 0, 59, 59), {-7200, false}},
        {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", utc(2040, 3, 25, 1), {-3600, true}},
        // Daylight saving all year, written as a start at New Year and an end
        // at 25:00 on the last day: no instant falls outside it.
        {"EST5EDT4,0/0,J365/25", utc(2040, 1, 1, 4, 59, 59), {-14400, true}},
        {"EST5EDT4,0/0,J365/25", utc(2040, 1, 1, 5), {-14400, true}},
        {"EST5EDT4,0/0,J365/25", utc(2040, 12, 31, 23, 59, 59), {-14400, true}},
        // Julian days without the leap day (J60 is 1 March) and zero-based days
        // with it (59 is 29 February in a leap year).
        {"AAA0BBB,J60/0,J300/0", utc(2040, 2, 29, 23, 59, 59), {0, false}},
        {"AAA0BBB,J60/0,J300/0", utc(2040, 3, 1), {3600, true}},
        {"AAA0BBB,59/0,J300/0", utc(2040, 2, 28, 23, 59, 59), {0, false}},
        {"AAA0BBB,59/0,J300/0", utc(2040, 2, 29), {3600, true}},
    };
    for (const OffsetCase& c : cases) {
        const auto rule = PosixTzRule::parse(c.rule);
        ASSERT_TRUE(rule) << c.rule;
        EXPECT_EQ(rule->offsetAt(c.instant), c.expected) << c.rule << " at " << c.instant;
    }
}

class RuleAgainstTheSystem : public testing::TestWithParam<const char*> {};

// The system reads the same rules as TZ values: every few hours over decades
// the offsets agree, and every minute of a few days around each change.
TEST_P(RuleAgainstTheSystem, OffsetsAgree)
{
    test::ZoneScope zone(GetParam());
    const auto rule = PosixTzRule::parse(GetParam());
    ASSERT_TRUE(rule);
    TimeValue previousProbe = utc(1990, 1, 1);
    ZoneOffset previous = rule->offsetAt(previousProbe);
    for (TimeValue t = utc(1990, 1, 1); t < utc(2110, 1, 1); t += 7 * 3600 + 13 * 60) {
        const ZoneOffset here = rule->offsetAt(t);
        ASSERT_EQ(here, test::systemOffsetAt(t)) << t;
        if (here != previous) {
            for (TimeValue m = previousProbe; m <= t; m += 60)
                ASSERT_EQ(rule->offsetAt(m), test::systemOffsetAt(m)) << m;
        }
        previous = here;
        previousProbe = t;
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, RuleAgainstTheSystem,
                         testing::Values("CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0",
                                         "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", "IST-1GMT0,M10.5.0,M3.5.0/1",
                                         "<-02>2<-01>,M3.5.0/-1,M10.5.0/0", "<+00>0<+02>-2,M3.5.0/1,M10.5.0/3",
                                         "<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45", "AAA3BBB,J60/30,300/-2:30"));

}  // namespace
}  // namespace korvane
