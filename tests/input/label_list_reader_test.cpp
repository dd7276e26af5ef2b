#include "input/file_labels.h"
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

// Keeps what one merge leaves behind. A second merge on the same object replaces the labels, but
// its messages go into the same log.
struct LabelRun {
    MemoryLog log;
    std::vector<std::string> labels;
    bool allRead = false;

    void merge(const std::vector<std::string>& paths) { labels = mergeLabelFiles(paths, {}, log, allRead); }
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
    LabelRun run = readLine("Date,Time,T1,T2,T1\n");
    EXPECT_EQ(run.labels, (Lines{"T1", "T2"}));
    // The repeated T1 has no second 'Find label' line and shows up among the rejected ones
    // instead. That list runs from the end of the line to its start: the second T1, then Time,
    // then Date.
    EXPECT_EQ(run.log.lines, (Lines{"Find label 'Date'", "Find label 'Time'", "Find label 'T1'", "Find label 'T2'",
                                    "The following labels were rejected:", "01: T1", "02: Time", "03: Date"}));
}

TEST(LabelListReader, SplitsEveryShapeOfLabelLine)
{
    struct Case {
        std::string line;
        Lines labels;
    };
    // Quotes around a label stay part of it, so a label with a comma inside comes out as it stood
    // in the file. Among the date and time names, DATE, date, TIME and time go while DaTe is kept.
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
        {"Date;Time;T1;T2\n", {"T1", "T2"}},               // a label file split at its own delimiter
        {"T1\tT2,a\tT3\n", {"T1", "T2,a", "T3"}},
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
    // Each file that could not be read is named, with the reason.
    EXPECT_EQ(std::count(run.log.lines.begin(), run.log.lines.end(),
                         "Error opening label file '" + files.file("absent.csv") + "': No such file or directory."),
              1);
    EXPECT_EQ(std::count(run.log.lines.begin(), run.log.lines.end(),
                         "Error opening label file '" + files.file("folder.csv") + "': Is a directory."),
              1);
    EXPECT_EQ(run.log.lines[run.log.lines.size() - 3], "01: A1");
}

TEST(LabelListReader, SurvivesBinaryGarbageAndAnOverlongLine)
{
    std::string garbage;
    // As 131 is odd, any 256 steps in a row go through all byte values, NUL, quotes and both line
    // ends among them, and each run gets the same bytes.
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

// A logger's export: two preamble lines, then labels over a semicolon
// timestamp and two readings with decimal commas.
std::string loggerExport()
{
    std::string text = "Logger: roof-3\nSerial: 4711\nTimestamp;AirT (C);RH (%)\n";
    for (int minute = 0; minute < 12; ++minute)
        text += "2024-03-01 10:" + std::string(minute < 10 ? "0" : "") + std::to_string(minute) + ":00;12," +
                std::to_string(minute) + ";80\n";
    return text;
}

TEST(LabelListReader, TakesADetectedFilesChannelsNotItsFirstLine)
{
    test::TempFolder files;
    LabelRun run;
    // Read as a plain label line, the first file would give "Logger: roof-3" as a channel. The
    // second has no rows under its labels, so its first line is all there is to go by.
    run.merge({files.write("roof.csv", loggerExport()), files.write("plain.csv", "Date,Time,T1\n")});
    EXPECT_TRUE(run.allRead);
    EXPECT_EQ(run.labels, (Lines{"AirT (C)", "RH (%)", "T1"}));
}

TEST(LabelListReader, TakesAPlainFilesChannelsNotTheLabelsOverItsTimestamp)
{
    struct Case {
        const char* what;
        const char* bytes;
        Lines labels;
    };
    // Names alone cannot settle these: "Date/Time" is left out because its column holds the
    // timestamp, and the delimiter at the line end must not add a channel without a name.
    const std::vector<Case> cases{
        {"a timestamp label other than a date or time name",
         "Date/Time,Flow [m3/h],Velocity [m/s]\n2024-04-02 10:01:00,10.5,0.77\n2024-04-02 10:02:00,11.0,0.78\n",
         {"Flow [m3/h]", "Velocity [m/s]"}},
        {"padded labels and a delimiter at the end of every line",
         "Date ;Time ;T;P;\n05/06/2024;09:00:00;22.5;1013.0;\n05/06/2024;09:05:00;22.7;1012.0;\n",
         {"T", "P"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readLine(c.bytes).labels, c.labels);
    }
}

TEST(LabelListReader, PrefixesEveryChannelWithTheFileName)
{
    test::TempFolder files;
    // Both files have an RH (%) channel, and with the file name before it neither is a repeat of
    // the other. The prefix is the name without folder and extension, and the empty last label of
    // wall.dat gets no entry at all.
    const std::vector<std::string> paths{files.write("roof.csv", loggerExport()),
                                         files.write("wall.dat", "Date,Time,RH (%),\n03/01/2024,10:00:00,1\n")};
    MemoryLog log;
    bool allRead = false;
    const SettingsForFile prefixed = [](const std::string&) {
        FileReadSettings settings;
        settings.labelPrefix = true;
        return settings;
    };
    EXPECT_EQ(mergeLabelFiles(paths, prefixed, log, allRead),
              (Lines{"roof.AirT (C)", "roof.RH (%)", "wall.RH (%)"}));
}

}  // namespace
}  // namespace korvane
