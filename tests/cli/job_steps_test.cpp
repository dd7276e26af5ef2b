#include "tests/cli/cli_fixture.h"

#include <filesystem>

namespace korvane::test {
namespace {

// Each file is named twice: after --labels so that its columns join the label list before any data
// is read, then as an input. Without the --labels pairs the first input alone would fix the
// columns, and B1 and B2 would be dropped.
const std::vector<std::string> bothLoggers{"--labels",     "logger-a.csv", "--labels",
                                           "logger-b.csv", "logger-a.csv", "logger-b.csv"};

// Takes front by value and appends to that copy, so the shared back list stays unchanged between
// calls. The options in front therefore precede the input files.
std::vector<std::string> withArgs(std::vector<std::string> front, const std::vector<std::string>& back)
{
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

TEST_F(CliTest, AlignsTwoLoggersAndKeepsTheFormatFoundForTheOutput)
{
    CliRun r = run(withArgs({"-o", "out.csv"}, bothLoggers));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // logger-b has no reading at 14:01, so its two columns hold -999.00 there. The joined "Date
    // Time" column follows the time format found while reading; logger-a alone gives separate Date
    // and Time columns.
    EXPECT_EQ(fileText("out.csv"), "Date Time,A1,A2,B1,B2\r\n"
                                   "20150325-14:00:00,  2.50, 3.50,10.00,20.00\r\n"
                                   "20150325-14:01:00,  2.50, 3.50,-999.00,-999.00\r\n"
                                   "20150326-09:00:00,  4.00, 5.00,30.00,40.00\r\n");
    EXPECT_TRUE(containsInOrder(r.err, {"Entered file 'logger-a.csv'", "The label list has been saved.",
                                        "Entered file 'logger-b.csv'", "The label list has been saved.",
                                        "Reading file logger-a.csv\n", "Start Read File logger-a.csv",
                                        "Finished reading file.\n", "Reading file logger-b.csv\n",
                                        "NOTE- find matching time format in format # 7", "Finished reading file.\n",
                                        "Elapsed time for read: ", "Saved data to CSV file 'out.csv'.\n"}));
}

TEST_F(CliTest, AnyNumberOfThreadsWritesTheSameFile)
{
    // This run is the reference for the loop, hence ASSERT: without a good default.csv the
    // comparisons below would mean nothing.
    ASSERT_EQ(run(withArgs({"-o", "default.csv"}, bothLoggers)).status, 0);
    for (const char* threads : {"1", "3"}) {
        CliRun r = run(withArgs({"--threads", threads, "-o", "out.csv"}, bothLoggers));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(fileText("out.csv"), fileText("default.csv")) << threads << " threads";
    }
}

// The options are deliberately given in another order than the one they run in: conversion, fill,
// blank filling, preview, save.
TEST_F(CliTest, ColumnOperationsRunInTheWindowsOrderBeforeTheOutput)
{
    CliRun r = run(withArgs({"--preview", "--fill-blanks", "--fill", "B1=7", "--only-empty", "--convert", "C -> F",
                             "--mask", "A", "-o", "out.csv"},
                            bothLoggers));
    EXPECT_EQ(r.status, 0) << r.err;
    // Mask A limits the conversion to A1 and A2: 2.50 * 1.8 + 32 = 36.50. With --only-empty, B1=7
    // replaces just the gap at 14:01 and leaves 10.00 and 30.00 alone. Blank filling then finds
    // one gap, in B2, and repeats the 20.00 from the row above. Had it run before the fill, B1
    // would show 10.00 instead of 7.00.
    EXPECT_EQ(fileText("out.csv"), "Date Time,A1,A2,B1,B2\r\n"
                                   "20150325-14:00:00, 36.50,38.30,10.00,20.00\r\n"
                                   "20150325-14:01:00, 36.50,38.30, 7.00,20.00\r\n"
                                   "20150326-09:00:00, 39.20,41.00,30.00,40.00\r\n");
    EXPECT_TRUE(
        containsInOrder(r.err, {"Elapsed time for read: ", "Conversion selected: C -> F\n",
                                " -> Converting data with label 'A1'\n", " -> Converting data with label 'A2'\n",
                                "Converted data in 2 columns.\n", " -> Filling data column 'B1' with value  7.00\n",
                                "Changed 1 values.\n", " -> Filling empty data: 1 replacements\n", "A1, A2, B1, B2\n",
                                "36.50, 38.30, 10.00, 20.00\n", "Saved data to CSV file 'out.csv'."}));
}

TEST_F(CliTest, AFileThatFailsDoesNotStopTheOthersNorTheOutput)
{
    CliRun r = run({"-o", "out.csv", "logger-a.csv", "missing.csv", "logger-b.csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(containsInOrder(r.err, {"Reading file missing.csv\n",
                                        "Error opening input data file: No such file or directory\n",
                                        "There was an error while reading data.\n", "Reading file logger-b.csv\n",
                                        "Finished reading file.\n", "Saved data to CSV file 'out.csv'."}));
    // The first file fixed the columns; the second one's are read past.
    EXPECT_EQ(splitLines(fileText("out.csv")).front(), "Date Time,A1,A2\r");
    // One header plus three rows: the times in logger-b.csv already occur in logger-a.csv, so
    // reading it adds none.
    EXPECT_EQ(splitLines(fileText("out.csv")).size(), 1u + 3u);
}

TEST_F(CliTest, FailedTemplatesAndOutputsGiveStatus1AfterDoingTheRest)
{
    struct Case {
        std::vector<std::string> args;
        std::string errorLine;
    };
    const Case cases[] = {
        {{"--output-template", "missing.csv", "-o", "out.csv"}, "Error opening CSV file"},
        {{"--labels", "missing.csv", "-o", "out.csv"},
         "Error opening label file 'missing.csv': No such file or directory."},
        {{"--xml-output", "out.xml", "missing.xml", "-o", "out.csv"},
         "Problem reading XML file 'missing.xml': No such file or directory."},
    };
    for (const auto& c : cases) {
        CliRun r = run(withArgs(c.args, {"logger-a.csv"}));
        EXPECT_EQ(r.status, 1) << c.errorLine;
        EXPECT_NE(r.err.find(c.errorLine), std::string::npos) << r.err;
        EXPECT_EQ(splitLines(fileText("out.csv")).size(), 1u + 3u) << c.errorLine;
        std::filesystem::remove(path("out.csv"));
    }
    CliRun unwritable = run({"-o", "no-such-folder/out.csv", "logger-a.csv"});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("\nERROR"), std::string::npos) << unwritable.err;
    EXPECT_EQ(unwritable.err.find("Saved data"), std::string::npos) << unwritable.err;
}

TEST_F(CliTest, DashWritesTheCsvToStdoutAndQuietSilencesTheLog)
{
    CliRun r = run({"-o", "-", "logger-a.csv"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Only the CSV may reach stdout, so it can be piped; the log, including the "Saved data" line,
    // stays on stderr.
    EXPECT_EQ(r.out, "Date,Time,A1,A2\r\n"
                     "03/25/2015,14:00:00,  2.50, 3.50\r\n"
                     "03/25/2015,14:01:00,  2.50, 3.50\r\n"
                     "03/26/2015,09:00:00,  4.00, 5.00\r\n");
    EXPECT_NE(r.err.find("Saved data to CSV file '-'."), std::string::npos) << r.err;

    CliRun quiet = run({"-q", "-o", "-", "logger-a.csv"});
    EXPECT_EQ(quiet.status, 0);
    // Quiet mode must change nothing but the log, so stdout is compared with the earlier run byte
    // for byte.
    EXPECT_EQ(quiet.out, r.out);
    EXPECT_EQ(quiet.err, "");
}

TEST_F(CliTest, LabelsOnlyPrintsTheMergedLabelListAndReadsNoData)
{
    CliRun r = run({"--labels-only", "-o", "out.csv", "logger-b.csv", "logger-a.csv"});
    EXPECT_EQ(r.status, 0) << r.err;
    // logger-b.csv is given first, yet the A labels lead, so the merged list does not follow
    // argument order.
    EXPECT_EQ(r.out, "A1, A2, B1, B2 \n");
    EXPECT_TRUE(containsInOrder(r.err, {"The label list has been sent to the clipboard.\n",
                                        "Label template mode disabled.\n", "Finished reading files\n"}));
    // The search is case-sensitive, so the expected "Finished reading files" line does not match
    // it.
    EXPECT_EQ(r.err.find("Reading file"), std::string::npos);
    // The output file is still written, but holds the header alone.
    EXPECT_EQ(fileText("out.csv"), "Date,Time,A1,A2,B1,B2\r\n");

    CliRun missing = run({"--labels-only", "logger-a.csv", "missing.csv"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "A1, A2 \n");
}

TEST_F(CliTest, XmlFilesGoToTheXmlTreeAndAreWrittenBack)
{
    CliRun r = run({"--xml-output", "out.xml", "-o", "out.csv", "site.xml", "logger-a.csv"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("Reading file site.xml"), std::string::npos) << "no read lines for an XML file";
    std::string xml = fileText("out.xml");
    // The pattern leaves the tag open so that further attributes may follow the id.
    EXPECT_NE(xml.find("<logger id=\"7\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("Roof station"), std::string::npos) << xml;
    EXPECT_EQ(splitLines(fileText("out.csv")).size(), 1u + 3u);
}

TEST_F(CliTest, ProgressBarOnlyWhenAskedForOffATerminal)
{
    using Args = std::vector<std::string>;
    for (const auto& args : {Args{"logger-a.csv"}, Args{"--no-progress", "logger-a.csv"}}) {
        CliRun plain = run(args);
        EXPECT_EQ(plain.status, 0);
        // A carriage return is what redraws the bar in place, so its absence shows that no bar was
        // drawn.
        EXPECT_EQ(plain.err.find('\r'), std::string::npos) << plain.err;
    }
    // An explicit --progress still draws the bar under -q, which silences the log.
    CliRun bar = run({"--progress", "-q", "logger-a.csv", "logger-b.csv"});
    EXPECT_EQ(bar.status, 0);
    EXPECT_NE(bar.err.find("\r["), std::string::npos) << bar.err;
    // The row count is that of the merged table, three distinct times, not the sum of rows over
    // both files.
    EXPECT_NE(bar.err.find("100%  2/2 files  3 rows"), std::string::npos) << bar.err;
}

}  // namespace
}  // namespace korvane::test
