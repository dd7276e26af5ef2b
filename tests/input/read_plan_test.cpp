#include "input/read_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/name_glob.h"

namespace korvane {
namespace {

TEST(NameGlob, MatchesAsAShellMatchesABaseName)
{
    struct Case {
        const char* glob;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*", "", true},
        {"*", "roof.csv", true},
        {"roof-*.csv", "roof-1.csv", true},
        {"roof-*.csv", "roof-.csv", true},
        {"roof-*.csv", "roof-1.csv.bak", false},
        {"roof-*.csv", "attic-roof-1.csv", false},
        {"*.csv", "a.CSV", false},  // case counts
        {"?.csv", "a.csv", true},
        {"?.csv", "ab.csv", false},
        {"?.csv", ".csv", false},
        {"*a*b*c", "xaxbxcxc", true},  // a star retried further on
        {"*a*b*c", "xaxcxb", false},
        {"log[12].csv", "log1.csv", true},
        {"log[12].csv", "log3.csv", false},
        {"log[0-9].csv", "log7.csv", true},
        {"log[!0-9].csv", "log7.csv", false},
        {"log[!0-9].csv", "logx.csv", true},
        {"log[^a].csv", "logb.csv", true},
        {"log[]].csv", "log].csv", true},  // a ] first in the set is a member
        {"log[a-].csv", "log-.csv", true},
        {"log[.csv", "log[.csv", true},  // a [ without its ] is itself
        {"log[.csv", "logx.csv", false},
        {"", "", true},
        {"", "a", false},
        {"**", "abc", true},
        {"a*", "a", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(globMatches(c.glob, c.name), c.matches) << c.glob << " ~ " << c.name;
}

TEST(NameGlob, StaysLinearOnManyStars)
{
    const std::string glob = std::string(40, '*') + "b";
    EXPECT_FALSE(globMatches(glob, std::string(5000, 'a')));
    EXPECT_TRUE(globMatches(glob, std::string(5000, 'a') + "b"));
}

TEST(ReadPlans, SplitGlobTakesTheTextBeforeTheFirstEquals)
{
    using Pair = std::pair<std::string, std::string>;
    EXPECT_EQ(splitGlob("roof-*.csv=3"), (Pair{"roof-*.csv", "3"}));
    EXPECT_EQ(splitGlob("3"), (Pair{"", "3"}));
    EXPECT_EQ(splitGlob("=3"), (Pair{"", "=3"}));  // nothing before it: a value for every file
    EXPECT_EQ(splitGlob("a.csv="), (Pair{"a.csv", ""}));
    EXPECT_EQ(splitGlob("a.csv=b=c"), (Pair{"a.csv", "b=c"}));
    EXPECT_EQ(splitGlob(""), (Pair{"", ""}));
}

LayoutOverride skipping(std::string glob, int lines)
{
    LayoutOverride o;
    o.glob = std::move(glob);
    o.choice.hints.skipLines = lines;
    return o;
}

TEST(ReadPlans, SettingsForAPathTakeTheMatchingOverridesInOrder)
{
    ReadPlan plan;
    plan.read.interval = Interval::tenSeconds;
    plan.labelPrefix = true;
    LayoutOverride comma;
    comma.glob = "*.txt";
    comma.choice.hints.decimalMark = ',';
    LayoutOverride shift;
    shift.glob = "roof-?.csv";
    shift.choice.clock = ClockCorrection::shiftedBy(std::chrono::seconds(-150));
    plan.overrides = {skipping("", 2), skipping("roof-*.csv", 5), comma, shift, skipping("roof-2.csv", 7)};

    struct Case {
        const char* path;
        int skip;
        bool decimalComma;
        bool shifted;
    };
    const Case cases[] = {
        {"data/roof-1.csv", 5, false, true},        {"roof-2.csv", 7, false, true},  // the later override settles it
        {"roof-10.csv", 5, false, false},           {"/logs/cellar.txt", 2, true, false},
        {"roof-1.csv/cellar.csv", 2, false, false},  // only the base name is matched
    };
    for (const Case& c : cases) {
        const FileReadSettings s = settingsForPath(c.path, plan);
        EXPECT_EQ(s.read.interval, Interval::tenSeconds) << c.path;
        EXPECT_TRUE(s.labelPrefix) << c.path;
        EXPECT_EQ(s.hints.skipLines, c.skip) << c.path;
        EXPECT_EQ(s.hints.decimalMark == std::optional<char>(','), c.decimalComma) << c.path;
        EXPECT_EQ(s.clock.kind() == ClockCorrectionKind::shift, c.shifted) << c.path;
        EXPECT_FALSE(s.hints.delimiter) << c.path;
    }
    const FileReadSettings plain = settingsForPath("any.csv", ReadPlan{});
    EXPECT_FALSE(plain.hints.skipLines);
    EXPECT_FALSE(plain.layout);
    EXPECT_EQ(plain.clock.kind(), ClockCorrectionKind::none);
}

TEST(ReadPlans, ALaterMarkSettlesAnEarlierOneOfTheSameMark)
{
    LayoutOverride comma;
    comma.choice.hints.decimalMark = ',';
    LayoutOverride groups;
    groups.choice.hints.digitGroup = DigitGroup::comma;
    LayoutOverride points;
    points.choice.hints.digitGroup = DigitGroup::point;
    ReadPlan plan;
    plan.overrides = {comma, groups};
    FileReadSettings s = settingsForPath("a.csv", plan);
    EXPECT_FALSE(s.hints.decimalMark);
    EXPECT_EQ(s.hints.digitGroup, DigitGroup::comma);
    plan.overrides = {groups, comma};
    s = settingsForPath("a.csv", plan);
    EXPECT_EQ(s.hints.decimalMark, ',');
    EXPECT_FALSE(s.hints.digitGroup);
    // Marks that go together both stay.
    plan.overrides = {comma, points};
    s = settingsForPath("a.csv", plan);
    EXPECT_EQ(s.hints.decimalMark, ',');
    EXPECT_EQ(s.hints.digitGroup, DigitGroup::point);
}

// The layout a file is read with is the last loaded one whose glob matches;
// a glob that matches none of the files is found out.
TEST(ReadPlans, NameTheLayoutUsedAndTheGlobsThatMatchNoFile)
{
    LayoutOverride roof;
    roof.glob = "roof-*.csv";
    roof.layout = FileLayout{};
    roof.layoutFile = "roof.layout";
    LayoutOverride every = roof;
    every.glob.clear();
    every.layoutFile = "every.layout";
    ReadPlan plan;
    plan.overrides = {every, roof, skipping("cellar-*.csv", 1)};
    EXPECT_EQ(layoutUsedFor("in/roof-1.csv", plan)->layoutFile, "roof.layout");
    EXPECT_EQ(layoutUsedFor("attic.csv", plan)->layoutFile, "every.layout");
    plan.overrides.erase(plan.overrides.begin());
    EXPECT_EQ(layoutUsedFor("attic.csv", plan), nullptr);

    const std::vector<std::string> files{"roof-1.csv", "attic.csv"};
    const std::vector<const LayoutOverride*> unmatched = unmatchedOverrides(plan, files);
    ASSERT_EQ(unmatched.size(), 1u);
    EXPECT_EQ(unmatched.front()->glob, "cellar-*.csv");
    EXPECT_EQ(settledFields(*unmatched.front()), std::vector<LayoutField>{LayoutField::skipLines});
}

}  // namespace
}  // namespace korvane
