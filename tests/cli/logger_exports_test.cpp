/*
 * Reads sample exports in many layouts and compares the CSV sent to stdout with stored expected
 * files. A table of fixture and expected names feeds one parameterized test, and a last test
 * merges three of the exports into one table. Adding a layout takes an input file, an expected
 * file and one entry in the table.
 */
#include "tests/cli/cli_fixture.h"

#include <cctype>
#include <string>
#include <vector>

namespace korvane::test {
namespace {

// Returns a path to hand to the command line, whereas expectedOutput returns the contents of its
// file. The std::string conversion is what makes + join the macro's text with the slash.
std::string exportFixture(const std::string& name)
{
    return std::string(KORVANE_LAYOUTS) + "/" + name;
}

std::string expectedOutput(const std::string& name)
{
    return readFile(std::string(KORVANE_EXPORTS_EXPECTED) + "/" + name);
}

// One export of each family of loggers' files, read without options: the
// bytes written must be the readings the file holds, at the times it gives.
struct ExportCase {
    std::string fixture;
    // Also supplies the test's name, so two cases must not share it.
    std::string expected;
};

// CliTest provides run(), and WithParamInterface provides GetParam(), which TEST_P needs.
class LoggerExportTest : public CliTest, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(LoggerExportTest, IsReadWithoutOptions)
{
    const ExportCase& c = GetParam();
    const CliRun r =
        run({"-q", "--interval", "none", "--output-date-format", "1", "-o", "-", exportFixture(c.fixture)});
    EXPECT_EQ(r.status, 0) << r.err;
    // With -q, any text on stderr counts as a failure even when the status is 0.
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, expectedOutput(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Families, LoggerExportTest,
    ::testing::Values(
        // text encodings
        ExportCase{"utf16le.csv", "utf16le.out"}, ExportCase{"latin1.csv", "latin1.out"},
        // lines above the labels
        ExportCase{"key-value-preamble.csv", "key-value-preamble.out"},
        ExportCase{"bracketed-sections.csv", "bracketed-sections.out"}, ExportCase{"units-row.csv", "units-row.out"},
        // fields
        ExportCase{"quoted-fields.csv", "quoted-fields.out"}, ExportCase{"decimal-comma.csv", "decimal-comma.out"},
        ExportCase{"whitespace-aligned.txt", "whitespace-aligned.out"},
        ExportCase{"missing-values.csv", "missing-values.out"}, ExportCase{"units-in-cells.csv", "units-in-cells.out"},
        ExportCase{"counter-before-timestamp.csv", "counter-before-timestamp.out"},
        // timestamps
        ExportCase{"six-integer-columns.csv", "six-integer-columns.out"},
        ExportCase{"year-doy-hhmm.dat", "year-doy-hhmm.out"},
        ExportCase{"time-before-date.txt", "time-before-date.out"}, ExportCase{"twelve-hour.csv", "twelve-hour.out"},
        ExportCase{"dd-mon-yy.csv", "dd-mon-yy.out"}, ExportCase{"zone-offset.csv", "zone-offset.out"},
        // order, odd lines, no labels
        ExportCase{"newest-first.csv", "newest-first.out"},
        ExportCase{"event-line-one-channel.csv", "event-line-one-channel.out"},
        ExportCase{"no-label-row.csv", "no-label-row.out"}),
    [](const ::testing::TestParamInfo<ExportCase>& info) {
        std::string name;
        // GoogleTest accepts only letters, digits and underscores in these names and requires them
        // to be unique. The extension is cut and other characters replaced, so "year-doy-hhmm.out"
        // becomes "year_doy_hhmm". The cast matters because isalnum is undefined for negative char
        // values.
        for (char ch : info.param.expected.substr(0, info.param.expected.rfind('.')))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST_F(CliTest, ExportsOfDifferentLoggersShareOneTimeAxis)
{
    // --all-labels takes columns from the later files too, not just from the first.
    const CliRun r =
        run({"-q", "--all-labels", "--output-date-format", "1", "-o", "-", exportFixture("decimal-comma.csv"),
             exportFixture("latin1.csv"), exportFixture("key-value-preamble.csv")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, expectedOutput("three-loggers.out"));
}

}  // namespace
}  // namespace korvane::test
