#include "tests/cli/cli_fixture.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace korvane::test {
namespace {

// How the options shape the written file: the header and the first data line
// of logger-a.csv (readings at 14:00:10, 14:00:20, 14:00:50 and next day 09:00:00).
struct LayoutCase {
    std::vector<std::string> args;
    std::string header;
    std::string firstLine;
};

class OutputLayoutTest : public CliTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(OutputLayoutTest, HeaderAndFirstLine)
{
    auto args = GetParam().args;
    args.insert(args.end(), {"-o", "out.csv", "logger-a.csv"});
    CliRun r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = splitLines(fileText("out.csv"));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], GetParam().header + "\r");
    EXPECT_EQ(lines[1], GetParam().firstLine + "\r");
}

INSTANTIATE_TEST_SUITE_P(
    Options, OutputLayoutTest,
    ::testing::Values(
        LayoutCase{{}, "Date,Time,A1,A2", "03/25/2015,14:00:00,  2.50, 3.50"},
        LayoutCase{{"--no-time-delimiter"}, "Date Time,A1,A2", "03/25/2015 14:00:00,  2.50, 3.50"},
        // Choosing format 10 turns the time delimiter off; the format the search
        // then finds in the file leaves it off.
        LayoutCase{{"--date-format", "10"}, "Date Time,A1,A2", "03/25/2015 14:00:00,  2.50, 3.50"},
        LayoutCase{{"--delimiter", ";"}, "Date;Time;A1;A2", "03/25/2015;14:00:00;  2.50; 3.50"},
        LayoutCase{{"--delimiter", "tab"}, "Date\tTime\tA1\tA2", "03/25/2015\t14:00:00\t  2.50\t 3.50"},
        LayoutCase{{"--interval", "none"}, "Date,Time,A1,A2", "03/25/2015,14:00:10,  1.50, 2.50"},
        LayoutCase{{"--interval", "15m"}, "Date,Time,A1,A2", "03/25/2015,14:00:00,  2.50, 3.50"},
        LayoutCase{{"--reduce", "sample"}, "Date,Time,A1,A2", "03/25/2015,14:00:00,  3.50, 4.50"},
        LayoutCase{{"--bracket", "09:00:00-10:00:00"}, "Date,Time,A1,A2", "03/26/2015,09:00:00,  4.00, 5.00"},
        LayoutCase{
            {"--output-template", "output-template.csv"}, "Date,Time,A2,X,A1", "03/25/2015,14:00:00,  3.50,, 2.50"},
        LayoutCase{{"--convert", "C -> F", "--mask", "A2"}, "Date,Time,A1,A2", "03/25/2015,14:00:00,  2.50,38.30"},
        LayoutCase{{"--convert", "7"}, "Date,Time,A1,A2", "03/25/2015,14:00:00,  2.50, 3.50"},
        LayoutCase{{"--fill", "A=1"}, "Date,Time,A1,A2", "03/25/2015,14:00:00,  1.00, 1.00"}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) {
        // The options as a test name: letters and digits kept, the rest one underscore.
        std::string name = "Case" + std::to_string(info.index);
        for (const std::string& arg : info.param.args)
            for (char c : arg)
                name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(CliTest, ConversionWithoutMaskUsesTheProposedOne)
{
    CliRun r = run({"--convert", "Percent -> Fraction", "logger-a.csv"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(containsInOrder(r.err, {"Conversion selected: Percent -> Fraction\n",
                                        "Conversion completed.  Converted data in 0 columns.\n"}));
    CliRun empty = run({"--convert", "0", "--mask", "", "logger-a.csv"});
    EXPECT_EQ(empty.status, 2) << "an empty mask is a usage error";
    EXPECT_NE(empty.err.find("--mask: the mask is empty"), std::string::npos) << empty.err;
}

std::vector<std::string> filesNamed(const std::filesystem::path& dir, const std::string& prefix)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(CliTest, SplitOutputNamesFilesAfterTheirDaysOrTheWriteDate)
{
    struct Case {
        std::vector<std::string> extra;
        std::vector<std::string> names;
    };
    // The reader sets the write date to the first day read (25 March); the
    // option replaces it after the reading, so the last file is named after
    // the second day counted from 30 March.
    const Case cases[] = {{{}, {"out 000000.csv", "out 150325.csv"}},
                          {{"--write-date-from", "2015-03-30"}, {"out 150325.csv", "out 150401.csv"}}};
    for (const auto& c : cases) {
        std::vector<std::string> args{"--split", "1", "-o", "out.csv", "logger-a.csv"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        CliRun r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(filesNamed(path(""), "out "), c.names);
        EXPECT_TRUE(containsInOrder(r.err, {"Data output to file out 150325.csv\n", "Saved data to CSV files.\n"}));
        for (const auto& name : c.names)
            std::filesystem::remove(path(name));
    }
}

}  // namespace
}  // namespace korvane::test
