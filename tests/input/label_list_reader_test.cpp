#include "input/labels/label_list_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "reader_test_support.h"

namespace korvane {
namespace {

using Lines = std::vector<std::string>;

struct LabelRun {
    MemoryLog log;
    std::vector<std::string> labels;
    bool allRead = false;

    void merge(const std::vector<std::string>& paths) { labels = mergeLabelFiles(paths, log, allRead); }
};

// Merges the label line of one file.
LabelRun readLine(std::string_view bytes)
{
    test::TempFolder files;
    LabelRun run;
    run.merge({files.write("labels.csv", bytes)});
    EXPECT_TRUE(run.allRead);
    return run;
}

TEST(LabelListReader, RejectsRepeatsThenDateAndTimeNamesFromTheEnd)
{
    LabelRun run = readLine("Date,Time,T1,T2,T1\n3/4/2020,1,2,3\n");
    EXPECT_EQ(run.labels, (Lines{"T1", "T2"}));
    EXPECT_EQ(run.log.lines, (Lines{"Find label 'Date'", "Find label 'Time'", "Find label 'T1'", "Find label 'T2'",
                                    "The following labels were rejected:", "01: T1", "02: Time", "03: Date"}));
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
        {"T1,T2\rT3\r", {"T1", "T2"}},      // CR alone ends a line too
        {"\xEF\xBB\xBF"
         "Date,T1\n",
         {"T1"}},                                        // byte-order mark skipped
        {std::string("T1,T\0X,T3\n", 10), {"T1", "T"}},  // the line ends at a NUL
        {"Date;Time;T1;T2\n", {"Date;Time;T1;T2"}},      // commas only
        {"T1,,T2, ,T3\n", {"T1", "T2", "T3"}},           // empty labels rejected
    };
    for (const auto& c : cases)
        EXPECT_EQ(readLine(c.line).labels, c.labels) << c.line;
}

TEST(LabelListReader, EmptyLabelsAreListedAsRejected)
{
    LabelRun run = readLine("T1,,T2\n");
    EXPECT_EQ(run.log.lines,
              (Lines{"Find label 'T1'", "Find label 'T2'", "The following labels were rejected:", "01: "}));
}

TEST(LabelListReader, MergesFilesInListOrderAndReportsUnreadableOnes)
{
    test::TempFolder files;
    LabelRun run;
    std::filesystem::create_directories(files.file("folder.csv"));  // opens, but cannot be read
    run.merge({files.write("a.csv", "Date,Time,A1,\"q,1\n"), files.file("absent.csv"), files.file("folder.csv"),
               files.write("b.csv", "x\",A2,A1,B1\n")});
    EXPECT_FALSE(run.allRead);
    // A quoted label open at the end of one file's line carries over into the next.
    EXPECT_EQ(run.labels, (Lines{"A1", "\"q,1,x\"", "A2", "B1"}));
    EXPECT_EQ(std::count(run.log.lines.begin(), run.log.lines.end(), "Error opening file."), 2);
    EXPECT_EQ(run.log.lines[run.log.lines.size() - 3], "01: A1");
}

TEST(LabelListReader, SurvivesBinaryGarbageAndAnOverlongLine)
{
    std::string garbage;
    for (int i = 0; i < 5000; ++i)
        garbage += static_cast<char>((i * 131 + 7) % 256);
    LabelRun run = readLine(garbage);
    EXPECT_TRUE(run.allRead);

    std::string wide = "Date";
    for (int i = 0; i < 3000; ++i)
        wide += ",Channel_" + std::to_string(i);
    run = readLine(wide + "\n");
    ASSERT_EQ(run.labels.size(), 3000u);
    EXPECT_EQ(run.labels.back(), "Channel_2999");
}

}  // namespace
}  // namespace korvane
