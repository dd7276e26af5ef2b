#include "input/file_overrides.h"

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
    // The glob has to cover the whole name: roof-*.csv takes neither roof-1.csv.bak nor
    // attic-roof-1.csv.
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
    // Without a b the match must fail, and a matcher that tried each way of sharing 5000 letters
    // among 40 stars would not come to an end in practice.
    const std::string glob = std::string(40, '*') + "b";
    EXPECT_FALSE(globMatches(glob, std::string(5000, 'a')));
    EXPECT_TRUE(globMatches(glob, std::string(5000, 'a') + "b"));
}

TEST(FileOverrides, SplitGlobTakesTheTextBeforeTheFirstEquals)
{
    using Pair = std::pair<std::string, std::string>;
    EXPECT_EQ(splitGlob("roof-*.csv=3"), (Pair{"roof-*.csv", "3"}));
    EXPECT_EQ(splitGlob("3"), (Pair{"", "3"}));
    EXPECT_EQ(splitGlob("=3"), (Pair{"", "=3"}));  // nothing before it: a value for every file
    EXPECT_EQ(splitGlob("a.csv="), (Pair{"a.csv", ""}));
    // The later equals sign belongs to the value, so a value may hold one itself.
    EXPECT_EQ(splitGlob("a.csv=b=c"), (Pair{"a.csv", "b=c"}));
    EXPECT_EQ(splitGlob(""), (Pair{"", ""}));
}

// An empty glob makes the override apply to every file.
FileOverride skipping(std::string glob, int lines)
{
    FileOverride o;
    o.option = "--skip-lines";
    o.glob = std::move(glob);
    o.hints.skipLines = lines;
    return o;
}

TEST(FileOverrides, SettingsForAPathTakeTheMatchingOverridesInOrder)
{
    ReadSettings read;
    read.interval = Interval::tenSeconds;
    FileOverride comma;
    comma.option = "--decimal-comma";
    comma.glob = "*.txt";
    comma.hints.decimalMark = ',';
    FileOverride shift;
    shift.option = "--clock";
    shift.glob = "roof-?.csv";
    shift.clock = ClockCorrection::shiftedBy(std::chrono::seconds(-150));
    // For roof-2.csv the skipped lines go 2, 5, then 7, as three of these globs match in turn.
    // roof-10.csv ends at 5 and keeps its clock, since the ? in roof-?.csv stands for exactly one
    // character.
    const std::vector<FileOverride> overrides{skipping("", 2), skipping("roof-*.csv", 5), comma, shift,
                                              skipping("roof-2.csv", 7)};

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
        const FileReadSettings s = settingsForPath(c.path, read, overrides, true);
        EXPECT_EQ(s.read.interval, Interval::tenSeconds) << c.path;
        EXPECT_TRUE(s.labelPrefix) << c.path;
        EXPECT_EQ(s.hints.skipLines, c.skip) << c.path;
        EXPECT_EQ(s.hints.decimalMark == std::optional<char>(','), c.decimalComma) << c.path;
        EXPECT_EQ(s.clock.kind() == ClockCorrectionKind::shift, c.shifted) << c.path;
        // No override here sets a delimiter, so it must stay unset rather than take some default.
        EXPECT_FALSE(s.hints.delimiter) << c.path;
    }
    const FileReadSettings plain = settingsForPath("any.csv", read, {}, false);
    EXPECT_FALSE(plain.hints.skipLines);
    EXPECT_FALSE(plain.layout);
    EXPECT_EQ(plain.clock.kind(), ClockCorrectionKind::none);
}

TEST(FileOverrides, ALaterMarkSettlesAnEarlierOneOfTheSameMark)
{
    FileOverride comma;
    comma.option = "--decimal-comma";
    comma.hints.decimalMark = ',';
    FileOverride groups;
    groups.option = "--digit-group";
    groups.hints.digitGroup = DigitGroup::comma;
    FileOverride points;
    points.option = "--digit-group";
    points.hints.digitGroup = DigitGroup::point;
    const ReadSettings read;
    FileReadSettings s = settingsForPath("a.csv", read, std::vector<FileOverride>{comma, groups}, false);
    EXPECT_FALSE(s.hints.decimalMark);
    EXPECT_EQ(s.hints.digitGroup, DigitGroup::comma);
    s = settingsForPath("a.csv", read, std::vector<FileOverride>{groups, comma}, false);
    EXPECT_EQ(s.hints.decimalMark, ',');
    EXPECT_FALSE(s.hints.digitGroup);
    // Marks that go together both stay.
    s = settingsForPath("a.csv", read, std::vector<FileOverride>{comma, points}, false);
    EXPECT_EQ(s.hints.decimalMark, ',');
    EXPECT_EQ(s.hints.digitGroup, DigitGroup::point);
}

}  // namespace
}  // namespace korvane
