#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "session/session.h"
#include "tests/support/temp_folder.h"
#include "tests/support/time_zone.h"

namespace korvane {
namespace {

// Files of several blocks each, read and written with one thread and with
// several: the table, the output bytes, the log and the progress must not
// depend on the number of threads.

constexpr int linesPerFile = 40000;  // about ten blocks of lines

// "MM/DD/YYYY,hh:mm:ss" of second `s` after 1 March 2015 00:00:00.
std::string slashTimestamp(int s)
{
    char text[32];
    // Second 90061 gives "03/02/2015,01:01:01". Days are not carried into the next month, so `s`
    // must stay below 31 days; the longest file here ends on day 14.
    std::snprintf(text, sizeof text, "03/%02d/2015,%02d:%02d:%02d", 1 + s / 86400, s / 3600 % 24, s / 60 % 60, s % 60);
    return text;
}

// A reading every `step` seconds from second `first` on; values vary from line to line.
std::string plainLogger(std::string_view labels, int first, int step)
{
    std::string text = "Date,Time," + std::string(labels) + "\n";
    for (int i = 0; i < linesPerFile; ++i) {
        const int s = first + i * step;
        text += slashTimestamp(s) + "," + std::to_string(i % 997) + "." + std::to_string(i % 8) + "," +
                std::to_string(-(i % 13)) + ".25\n";
    }
    return text;
}

// Lines without readings throughout, a step back in time, CR LF line ends
// and no line end after the last line.
std::string loggerWithSkippedLines()
{
    std::string text = "Date,Time,T1,T2\r\n";
    for (int i = 0; i < linesPerFile; ++i) {
        const int s = i * 30 - (i % 500 == 499 ? 45 : 0);
        text += slashTimestamp(s) + "," + std::to_string(i % 50) + ",";
        if (i % 7 != 0)
            text += "1.5";
        text += "\r\n";
        switch (i % 311) {
        case 17:
            text += "# logger status: battery low\r\n";
            break;
        case 53:
            // The length is given because the literal holds a zero byte, at which a string built
            // from the pointer alone would end.
            text += std::string("\x01garbage\0\xff bytes,,\r\n", 21);
            break;
        case 97:
            text += "\r\n";
            break;
        case 151:
            text += "03/01/1980,00:00:00,1,2\r\n";
            break;
        case 203:
            text += "13/45/2015,99:00:00,1,2\r\n";
            break;
        case 257:
            text += "x\r\n";
            break;
        default:
            break;
        }
    }
    text += slashTimestamp(linesPerFile * 30) + ",9,9";
    return text;
}

// Quoted fields, a semicolon delimiter and decimal commas: read through a
// detected layout.
std::string quotedDecimalCommaLogger()
{
    std::string text = "\"Datum\";\"Pegel\";\"Temp\"\n";
    for (int i = 0; i < linesPerFile; ++i) {
        const int s = i * 15;
        char line[96];
        std::snprintf(line, sizeof line, "\"%02d.03.2015 %02d:%02d:%02d\";\"%d,%02d\";\"-%d,5\"\n", 1 + s / 86400,
                      s / 3600 % 24, s / 60 % 60, s % 60, 1800 + i % 40, i % 100, i % 9);
        text += line;
    }
    return text;
}

// `count` files of one reading each, a minute apart, then one of a few
// blocks after them in time: most files fit in the start a layout is
// decided from, the last does not.
std::vector<std::string> manySmallFiles(int count)
{
    std::vector<std::string> files;
    for (int k = 0; k < count; ++k)
        files.push_back("Date,Time,T1,T2\r\n" + slashTimestamp(k * 60 + k % 7) + "," + std::to_string(k % 97) + ".5,-" +
                        std::to_string(k % 5) + "\r\n");
    std::string last = "Date,Time,T1,T2\r\n";
    for (int i = 0; i < linesPerFile / 4; ++i)
        last += slashTimestamp(count * 60 + i * 10) + "," + std::to_string(i % 50) + ",1.25\r\n";
    files.push_back(std::move(last));
    return files;
}

// The default of each member lets a case name just what it changes; designated initializers must
// keep the order of declaration.
struct Case {
    const char* name = "";
    std::vector<std::string> files = {};               // contents, read in order
    std::optional<std::string> labels = std::nullopt;  // a label template read first
    Interval interval = Interval::oneMinute;
    // The first file is stopped when it has told this much progress.
    std::optional<int> stopAfterProgress = std::nullopt;
    SplitOutput split = SplitOutput::none;
};

// GoogleTest finds this by argument-dependent lookup; without it, it would print the raw bytes of
// the struct.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// What one read and save left: every byte written, the log, the progress told.
struct Outcome {
    std::map<std::string, std::string> written;
    std::vector<std::string> log;
    std::vector<std::size_t> rowsTold;
    std::vector<std::uint64_t> bytesTold;
    bool read = false;
    bool saved = false;
};

// Durations differ from run to run, so these lines are left out before logs are compared.
bool tellsElapsedTime(const std::string& line)
{
    return line.starts_with("Elapsed time") || line.starts_with("Total elapsed time");
}

class ThreadCount : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        test::ZoneScope::use("UTC");
        for (std::size_t i = 0; i < GetParam().files.size(); ++i)
            paths.push_back(files.write("logger" + std::to_string(i) + ".csv", GetParam().files[i]));
        if (GetParam().labels)
            labelPath = files.write("labels.csv", *GetParam().labels);
        std::filesystem::create_directory(files.file("out"));
    }

    Outcome run(unsigned threads)
    {
        const Case& c = GetParam();
        Session session;
        MemoryLog log;
        Outcome outcome;
        if (labelPath)
            session.readLabelTemplate(*labelPath, log);

        ReadSettings settings;
        settings.interval = c.interval;
        settings.threads = threads;
        std::stop_source stop;
        FilesReadControl control;
        control.stopFor = [&](std::size_t file) { return file == 0 ? stop.get_token() : std::stop_token(); };
        control.progress = [&](std::size_t file, std::size_t, const ReadProgress& p) {
            outcome.rowsTold.push_back(p.rowsInTable);
            outcome.bytesTold.push_back(p.bytesDone);
            if (file == 0 && c.stopAfterProgress && outcome.rowsTold.size() == std::size_t(*c.stopAfterProgress))
                stop.request_stop();
        };
        session.setReadPlan(readPlanOf(settings));
        outcome.read = session.readFiles(paths, ReadOrigin::command, control, log).allRead;

        SaveSettings save;
        save.split = c.split;
        save.threads = threads;
        outcome.saved = session.saveCsv(files.file("out/aligned.csv"), save, log);

        for (const auto& entry : std::filesystem::directory_iterator(files.file("out"))) {
            outcome.written[entry.path().filename().string()] = test::readBytes(entry.path().string());
            std::filesystem::remove(entry.path());
        }
        for (const std::string& line : log.lines)
            if (!tellsElapsedTime(line))
                outcome.log.push_back(line);
        return outcome;
    }

    test::TempFolder files;
    std::vector<std::string> paths;
    std::optional<std::string> labelPath;
};

TEST_P(ThreadCount, OneThreadAndSeveralGiveTheSameTableBytesAndLog)
{
    const Outcome one = run(1);
    // These checks keep the comparisons below from passing on two runs that both wrote nothing.
    ASSERT_TRUE(one.saved);
    ASSERT_FALSE(one.written.empty());
    ASSERT_GT(one.rowsTold.size(), 4u) << "the files should take several blocks";
    if (GetParam().stopAfterProgress) {
        EXPECT_NE(std::find(one.log.begin(), one.log.end(), "Data entry stopped by manual command."), one.log.end());
    }

    for (unsigned threads : {2u, 5u}) {
        const Outcome several = run(threads);
        EXPECT_EQ(several.read, one.read) << threads << " threads";
        EXPECT_EQ(several.saved, one.saved) << threads << " threads";
        EXPECT_EQ(several.log, one.log) << threads << " threads";
        EXPECT_EQ(several.rowsTold, one.rowsTold) << threads << " threads";
        EXPECT_EQ(several.bytesTold, one.bytesTold) << threads << " threads";
        ASSERT_EQ(several.written.size(), one.written.size()) << threads << " threads";
        // With equal sizes, finding each reference name proves the same set of files; at() throws
        // on a missing name, which fails the test. Comparing inside EXPECT_TRUE keeps whole files
        // out of the failure message.
        for (const auto& [name, bytes] : one.written)
            EXPECT_TRUE(several.written.at(name) == bytes) << name << " differs with " << threads << " threads";
    }
}

std::size_t threadsOfThisProcess()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

// A file whose whole text is in the start its layout is decided from has one
// block: it is read on the calling thread alone, whatever the threads asked
// for, so that many small files cost no more than with one thread.
TEST(ThreadsOfARead, AFileOfOneBlockStartsNoThread)
{
    test::ZoneScope::use("UTC");
    test::TempFolder files;
    std::vector<std::string> paths;
    const std::vector<std::string> contents = manySmallFiles(3);
    for (std::size_t i = 0; i < contents.size(); ++i)
        paths.push_back(files.write("logger" + std::to_string(i) + ".csv", contents[i]));
    Session session;
    MemoryLog log;
    ReadSettings settings;
    settings.threads = 8;
    const std::size_t before = threadsOfThisProcess();
    std::vector<std::size_t> threadsSeen(paths.size(), 0);
    FilesReadControl control;
    control.progress = [&](std::size_t file, std::size_t, const ReadProgress&) {
        threadsSeen[file] = std::max(threadsSeen[file], threadsOfThisProcess());
    };
    session.setReadPlan(readPlanOf(settings));
    ASSERT_TRUE(session.readFiles(paths, ReadOrigin::command, control, log).allRead);
    EXPECT_EQ(threadsSeen[0], before);
    EXPECT_EQ(threadsSeen[1], before);
    EXPECT_EQ(threadsSeen[2], before);
    EXPECT_GT(threadsSeen[3], before) << "a file of several blocks is still read on several threads";
    ASSERT_FALSE(session.table().empty());
    EXPECT_EQ(session.table().firstRow().value(0), 0.5) << "the first file's reading";
}

INSTANTIATE_TEST_SUITE_P(Files, ThreadCount,
                         ::testing::Values(Case{.name = "plain", .files = {plainLogger("T1,T2", 0, 10)}},
                                           Case{.name = "interleaved",
                                                .files = {plainLogger("T1,T2", 0, 20), plainLogger("H1,H2", 10, 20)},
                                                .labels = "Date,Time,T1,T2,H1,H2\n",
                                                .interval = Interval::none},
                                           Case{.name = "skipped_lines", .files = {loggerWithSkippedLines()}},
                                           Case{.name = "quoted_decimal_comma", .files = {quotedDecimalCommaLogger()}},
                                           Case{.name = "stopped_then_next_file",
                                                .files = {plainLogger("T1,T2", 0, 10), plainLogger("T1,T2", 7, 10)},
                                                .interval = Interval::none,
                                                .stopAfterProgress = 3},
                                           Case{.name = "many_small_files", .files = manySmallFiles(200)},
                                           Case{.name = "split_by_day",
                                                .files = {plainLogger("T1,T2", 0, 10)},
                                                .interval = Interval::tenSeconds,
                                                .split = SplitOutput::oneDay}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvane
