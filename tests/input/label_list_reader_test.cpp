#include "input/label_list_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "input/label_template.h"
#include "reader_test_support.h"

namespace korvane {
namespace {

using Lines = std::vector<std::string>;

struct LabelRun {
    TimeSeriesTable table;
    ReadingState state;
    MemoryClipboard clipboard;
    MemoryLog log;

    bool read(LabelReadMode mode) { return readLabelList(mode, table, state, clipboard, log); }
};

// Reads one label line in mode toHeaderLabels.
LabelRun readLine(std::string_view bytes)
{
    test::TempFolder files;
    LabelRun run;
    run.state.labelFiles.push_back(files.write("labels.csv", bytes));
    EXPECT_TRUE(run.read(LabelReadMode::toHeaderLabels));
    return run;
}

TEST(LabelListReader, RejectsRepeatsThenDateAndTimeNamesFromTheEnd)
{
    LabelRun run = readLine("Date,Time,T1,T2,T1\n3/4/2020,1,2,3\n");
    EXPECT_EQ(run.state.headerLabels, (Lines{"T1", "T2"}));
    EXPECT_EQ(run.log.lines, (Lines{"Find label 'Date'", "Find label 'Time'", "Find label 'T1'", "Find label 'T2'",
                                    "The following labels were rejected:", "01: T1", "02: Time", "03: Date",
                                    "The label list has been read."}));
    EXPECT_EQ(run.log.selected, 8);
    EXPECT_TRUE(run.table.labels.empty());
}

TEST(LabelListReader, SplitsEveryShapeOfLabelLine)
{
    struct Case {
        std::string line;
        Lines labels;
    };
    const std::vector<Case> cases{
        {"DATE,date,TIME,time,DaTe\n", {"DaTe"}},
        {"Date, Time, T1,  T2\n", {"T1", " T2"}},  // one leading space dropped
        {"Date,Time,T1,\"Flow, total\",T1,\"Flow, total\"\n", {"T1", "\"Flow, total\""}},
        {"Date,\"a\",\"\"\"\",\"\n", {"\"a\"", "\"\"\"\"", "\""}},  // complete quoted fields
        {"T1,\"open,never closed\n", {"T1"}},                       // dropped at the end of the call
        {"\n", {}},
        {"", {}},
        {"T1,T2", {"T1", "T2"}},            // no final line end
        {"T1,T2\r\nT3\r\n", {"T1", "T2"}},  // CR LF; only the first line
        {"\xEF\xBB\xBF"
         "Date,T1\n",
         {"T1"}},                                        // byte-order mark skipped
        {std::string("T1,T\0X,T3\n", 10), {"T1", "T"}},  // the line ends at a NUL
        {"Date;Time;T1;T2\n", {"Date;Time;T1;T2"}},      // commas only
        {"T1,,T2, ,T3\n", {"T1", "T2", "T3"}},           // empty labels rejected
    };
    for (const auto& c : cases)
        EXPECT_EQ(readLine(c.line).state.headerLabels, c.labels) << c.line;
}

TEST(LabelListReader, EmptyLabelsAreListedAsRejected)
{
    LabelRun run = readLine("T1,,T2\n");
    EXPECT_EQ(run.log.lines, (Lines{"Find label 'T1'", "Find label 'T2'",
                                    "The following labels were rejected:", "01: ", "The label list has been read."}));
}

TEST(LabelListReader, MergesFilesInListOrderAndReportsUnreadableOnes)
{
    test::TempFolder files;
    LabelRun run;
    std::filesystem::create_directories(files.file("folder.csv"));  // opens, but cannot be read
    run.state.labelFiles = {files.write("a.csv", "Date,Time,A1,\"q,1\n"), files.file("absent.csv"),
                            files.file("folder.csv"), files.write("b.csv", "x\",A2,A1,B1\n")};
    run.table.labels = {"old"};
    ASSERT_TRUE(run.read(LabelReadMode::toTable));
    // A quoted label open at the end of one file's line carries over into the next.
    EXPECT_EQ(run.table.labels, (Lines{"A1", "\"q,1,x\"", "A2", "B1"}));
    EXPECT_EQ(std::count(run.log.lines.begin(), run.log.lines.end(), "Error opening file."), 2);
    EXPECT_EQ(run.log.lines.back(), "The label list has been saved.");
    EXPECT_EQ(run.log.lines[run.log.lines.size() - 4], "01: A1");
}

TEST(LabelListReader, ClipboardModeSendsTextThenSetsTheLabels)
{
    test::TempFolder files;
    LabelRun run;
    run.state.labelFiles = {files.write("a.csv", "Date,A,B,C\n")};
    ASSERT_TRUE(run.read(LabelReadMode::toClipboard));
    EXPECT_EQ(run.clipboard.text, "A, B, C ");
    EXPECT_EQ(run.table.labels, (Lines{"A", "B", "C"}));
    EXPECT_EQ(Lines(run.log.lines.end() - 2, run.log.lines.end()),
              (Lines{"The label list has been sent to the clipboard.",
                     "The label list has been saved. The KVN is ready to receive data files."}));
    EXPECT_EQ(run.log.selected, static_cast<int>(run.log.lines.size()) - 1);
}

TEST(LabelListReader, ClipboardWithoutMemoryFailsAndChangesNothing)
{
    test::TempFolder files;
    LabelRun run;
    run.state.labelFiles = {files.write("a.csv", "A,B\n")};
    run.table.labels = {"kept"};
    run.clipboard.failNext = true;
    EXPECT_FALSE(run.read(LabelReadMode::toClipboard));
    EXPECT_EQ(run.table.labels, (Lines{"kept"}));
    EXPECT_EQ(run.clipboard.writes, 0);
    EXPECT_EQ(run.log.lines.back(), "Find label 'B'");
}

TEST(LabelListReader, SurvivesBinaryGarbageAndAnOverlongLine)
{
    std::string garbage;
    for (int i = 0; i < 5000; ++i)
        garbage += static_cast<char>((i * 131 + 7) % 256);
    LabelRun run = readLine(garbage);
    EXPECT_EQ(run.log.lines.back(), "The label list has been read.");

    std::string wide = "Date";
    for (int i = 0; i < 3000; ++i)
        wide += ",Channel_" + std::to_string(i);
    run = readLine(wide + "\n");
    ASSERT_EQ(run.state.headerLabels.size(), 3000u);
    EXPECT_EQ(run.state.headerLabels.back(), "Channel_2999");
}

TEST(LabelTemplate, SecondTemplateReadsTheUnionInOrderOfFirstAppearance)
{
    test::TempFolder files;
    LabelRun run;
    HeadlessSettings settings;
    std::string first = files.write("first.csv", "Date,Time,A,B\n");
    std::string second = files.write("second.csv", "Date,Time,B,C\n");
    ASSERT_TRUE(readLabelTemplate(first, run.table, run.state, settings, run.clipboard, run.log));
    EXPECT_EQ(run.log.lines.front(), "Entered file '" + first + "'");
    ASSERT_TRUE(readLabelTemplate(second, run.table, run.state, settings, run.clipboard, run.log));
    EXPECT_EQ(run.table.labels, (Lines{"A", "B", "C"}));
    EXPECT_EQ(run.state.labelFiles, (Lines{first, second}));
    EXPECT_EQ(settings.values.templatePath, second);
    EXPECT_EQ(run.log.selected, static_cast<int>(run.log.lines.size()) - 1);
}

TEST(LabelTemplate, RefusesAMissingOrOverlongName)
{
    LabelRun run;
    HeadlessSettings settings;
    EXPECT_FALSE(readLabelTemplate("", run.table, run.state, settings, run.clipboard, run.log));
    EXPECT_EQ(run.log.lines, (Lines{"ERROR: Label file name not entered."}));
    EXPECT_FALSE(readLabelTemplate(std::string(300, 'a'), run.table, run.state, settings, run.clipboard, run.log));
    EXPECT_TRUE(run.state.labelFiles.empty());
    EXPECT_EQ(run.log.selected, 1);
}

TEST(LabelTemplate, LabelsOnlyDropReadsInPathOrderAndSwitchesTheModeOff)
{
    test::TempFolder files;
    LabelRun run;
    HeadlessSettings settings;
    settings.values.labelsOnly = true;
    std::vector<std::string> dropped{files.write("b.csv", "Date,B1,Shared\n"),
                                     files.write("a.csv", "Date,A1,Shared\n")};
    ASSERT_TRUE(readDroppedLabelFiles(dropped, run.table, run.state, settings, run.clipboard, run.log));
    EXPECT_EQ(run.table.labels, (Lines{"A1", "Shared", "B1"}));
    EXPECT_EQ(run.clipboard.text, "A1, Shared, B1 ");
    EXPECT_TRUE(run.state.labelFiles.empty());
    EXPECT_FALSE(settings.values.labelsOnly);
    EXPECT_EQ(run.log.lines.back(), "Label template mode disabled.");
}

TEST(LabelTemplate, FixtureWithByteOrderMarkAndCrLf)
{
    LabelRun run;
    HeadlessSettings settings;
    ASSERT_TRUE(readLabelTemplate(testing::fixture("bom_crlf_header.csv"), run.table, run.state, settings,
                                  run.clipboard, run.log));
    EXPECT_EQ(run.table.labels, (Lines{"T1", "T2"}));
}

}  // namespace
}  // namespace korvane
