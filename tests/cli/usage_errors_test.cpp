#include "tests/cli/cli_fixture.h"

namespace korvane::test {
namespace {

struct UsageCase {
    std::vector<std::string> args;
    std::string named;  // what the message must name
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// UsageCase. Without it a failing case would be shown as raw bytes instead of its arguments.
void PrintTo(const UsageCase& c, std::ostream* os)
{
    for (const auto& arg : c.args)
        *os << "'" << arg << "' ";
}

class UsageErrorTest : public CliTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(UsageErrorTest, IsRefusedWithStatus2NamingTheBadOptionOrValue)
{
    const auto& c = GetParam();
    auto args = c.args;
    // With a file named, the missing-file error cannot be what produces status 2.
    args.push_back("logger-a.csv");
    CliRun r = run(args);
    EXPECT_EQ(r.status, 2);
    // A substring is enough, so a case can pin the whole message or just the option's name.
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Reading file"), std::string::npos) << "nothing is read after a usage error";
    EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Options, UsageErrorTest,
    ::testing::Values(
        UsageCase{{"--interval", "3m"}, "--interval: unknown value '3m'"},
        UsageCase{{"--interval", "1 Min"}, "--interval"},
        UsageCase{{"--reduce", "mean"}, "--reduce: unknown value 'mean'"},
        UsageCase{{"--date-format", "13"}, "--date-format: unknown value '13'"},
        UsageCase{{"--date-format", "-1"}, "--date-format"}, UsageCase{{"--date-format", "mm/dd/yyyy"}, "'mm/dd/yyyy'"},
        UsageCase{{"--split", "8"}, "--split: unknown value '8'"}, UsageCase{{"--split", "0"}, "--split"},
        UsageCase{{"--bracket", "25:00:00-26:00:00"}, "--bracket"},
        UsageCase{{"--bracket", "07:00-18:00"}, "--bracket"},
        UsageCase{{"--convert", "8"}, "--convert: unknown value '8'"}, UsageCase{{"--convert", "F->C"}, "--convert"},
        UsageCase{{"--fill", "T1"}, "--fill: unknown value 'T1'"}, UsageCase{{"--fill", "=3"}, "--fill"},
        UsageCase{{"--fill", "T1=abc"}, "--fill"}, UsageCase{{"--fill", "T1=nan"}, "--fill"},
        UsageCase{{"--delimiter", ";;"}, "--delimiter"},
        UsageCase{{"--write-date-from", "2015-02-29"}, "--write-date-from"},
        UsageCase{{"--write-date-from", "15-03-01"}, "--write-date-from"},
        UsageCase{{"--mask", "Tmp"}, "--mask requires --convert"},
        UsageCase{{"--only-empty"}, "--only-empty requires --fill"},
        UsageCase{{"--progress", "--no-progress"}, "--progress"}, UsageCase{{"--frobnicate"}, "--frobnicate"},
        UsageCase{{"-o", "-", "--split", "1"}, "--output"}, UsageCase{{"-o", "-", "--labels-only"}, "--output"},
        UsageCase{{"--threads", "0"}, "--threads: unknown value '0'"}, UsageCase{{"--threads", "257"}, "--threads"},
        UsageCase{{"--threads", "two"}, "--threads"},
        UsageCase{{"--digit-group", "_"}, "--digit-group: unknown value '_'"},
        UsageCase{{"--digit-group", "*.csv=;"}, "--digit-group: unknown value ';'"}));

TEST_F(CliTest, NoFileIsAUsageError)
{
    CliRun r = run({"-o", "out.csv"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("FILE is required"), std::string::npos) << r.err;
    // The option comes last, so no argument is left to serve as its value.
    CliRun missingValue = run({"logger-a.csv", "--interval"});
    EXPECT_EQ(missingValue.status, 2);
    EXPECT_NE(missingValue.err.find("--interval"), std::string::npos) << missingValue.err;
}

TEST_F(CliTest, HelpAndVersionPrintOnStdoutAndSucceed)
{
    CliRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: korvane-cli"), std::string::npos);
    EXPECT_NE(help.out.find("--write-date-from"), std::string::npos);
    CliRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the output begins with this text. The version number itself is left open.
    EXPECT_EQ(version.out.rfind("korvane-cli ", 0), 0u) << version.out;
}

TEST_F(CliTest, ItemTextsAndIndexesAreAcceptedAlike)
{
    // Both spellings name the same list entry, so the two runs must behave alike.
    for (auto format : {"6", "YYYYMMDD-hh:mm:ss"}) {
        CliRun r = run({"--date-format", format, "--convert", "Percent -> Fraction", "-o", "out.csv", "logger-b.csv"});
        EXPECT_EQ(r.status, 0) << r.err;
        // Success alone would not prove the choice, as a search could find the format too; the
        // missing search message shows that the option was used.
        EXPECT_EQ(r.err.find("Searching formats"), std::string::npos) << "format " << format << " was not selected";
    }
}

}  // namespace
}  // namespace korvane::test
