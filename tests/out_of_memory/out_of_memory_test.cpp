// Reads and saves that run out of memory, through the real reading lanes and
// the save's threads: memory is capped (see MemoryCap) at shares of what the
// same job took uncapped, so that it runs out at many places along the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "session/session.h"
#include "tests/out_of_memory/memory_cap.h"
#include "tests/support/temp_folder.h"
#include "tests/support/time_zone.h"

namespace korvane {
namespace {

using test::MemoryCap;

constexpr int columns = 40;
constexpr int secondsPerFile = 12000;  // a few blocks of lines, and tens of row chunks
// The table and the stages keep 1 March 2015 00:00:00 UTC as second 0.
constexpr TimeValue start = 1425168000;

// The reading of column c in the r-th line of second s, and the mean the
// table holds of `lines` such lines.
double reading(int s, int c, int r)
{
    return s % 997 + c + r;
}

double mean(int s, int c, int lines)
{
    return s % 997 + c + (lines - 1) / 2.0;
}

// `count` seconds from `first` on, `step` apart, each on `lines` lines;
// `swapped` writes each pair of seconds latest first, so that the lines do
// not run in order of time.
std::string loggerFile(int first, int step, int lines, bool swapped = false)
{
    std::string text = "Date,Time";
    for (int c = 0; c < columns; ++c)
        text += ",C" + std::to_string(c);
    text += "\r\n";
    for (int i = 0; i < secondsPerFile; ++i) {
        const int s = first + step * (swapped ? (i ^ 1) : i);
        char timestamp[32];
        std::snprintf(timestamp, sizeof timestamp, "03/%02d/2015,%02d:%02d:%02d", 1 + s / 86400, s / 3600 % 24,
                      s / 60 % 60, s % 60);
        for (int r = 0; r < lines; ++r) {
            text += timestamp;
            for (int c = 0; c < columns; ++c)
                text += "," + std::to_string(static_cast<int>(reading(s, c, r)));
            text += "\r\n";
        }
    }
    return text;
}

// Every row of the table is whole: the times rise; each is a second of one
// of the files; its values are the mean of that second's readings (or, for
// at most one second, the first of them: memory ran out between its lines).
::testing::AssertionResult rowsAreWhole(const TimeSeriesTable& table, int lines)
{
    std::optional<TimeValue> previous;
    std::size_t firstReadingsOnly = 0;
    for (const DataRow& row : table) {
        const int s = static_cast<int>(row.time - start);
        if (previous && row.time <= *previous)
            return ::testing::AssertionFailure() << "second " << s << " does not follow the row before it";
        previous = row.time;
        if (row.size() < columns)
            return ::testing::AssertionFailure() << "second " << s << " holds " << row.size() << " values";
        const int linesOfSecond = s % 2 == 0 ? 1 : lines;
        bool first = false;
        for (int c = 0; c < columns; ++c) {
            if (!row.present(c))
                return ::testing::AssertionFailure() << "second " << s << " lacks column " << c;
            if (row.value(c) == mean(s, c, linesOfSecond))
                continue;
            if (row.value(c) != reading(s, c, 0))
                return ::testing::AssertionFailure() << "second " << s << " column " << c << " holds " << row.value(c)
                                                     << ", not the mean " << mean(s, c, linesOfSecond);
            first = true;
        }
        firstReadingsOnly += first;
    }
    if (firstReadingsOnly > 1)
        return ::testing::AssertionFailure() << firstReadingsOnly << " rows hold only their first reading";
    return ::testing::AssertionSuccess();
}

bool contains(const MemoryLog& log, const std::string& line)
{
    return std::find(log.lines.begin(), log.lines.end(), line) != log.lines.end();
}

class OutOfMemory : public ::testing::TestWithParam<unsigned> {
protected:
    OutOfMemory() : zone_("UTC") {}

    bool read(Session& session, const std::string& path, MemoryLog& log)
    {
        ReadSettings settings;
        settings.interval = Interval::none;
        settings.threads = GetParam();
        const std::vector<std::string> paths{path};
        session.setReadPlan(readPlanOf(settings));
        return session.readFiles(paths, ReadOrigin::command, {}, log).allRead;
    }

    SaveSettings saveSettings() const
    {
        SaveSettings settings;
        settings.threads = GetParam();
        return settings;
    }

    // The memory the read of `second` took beyond what the table held
    // after reading `first` (where given).
    std::size_t memoryToRead(const std::string& second, const std::string& first = {})
    {
        Session session;
        MemoryLog log;
        if (!first.empty()) {
            EXPECT_TRUE(read(session, first, log));
        }
        const std::size_t before = MemoryCap::held();
        MemoryCap::resetPeak();
        EXPECT_TRUE(read(session, second, log));
        return MemoryCap::peak() - before;
    }

    // Reads `second` (after `first`, where given) with memory capped at
    // shares of what it takes: each read that runs out says so with the
    // table's rows, leaves every row whole, and the table can still be
    // saved. Returns the rows the capped reads of `second` left.
    std::vector<std::size_t> readRunningOut(const std::string& second, int lines, const std::string& first = {})
    {
        const std::size_t needed = memoryToRead(second, first);
        std::vector<std::size_t> rowsLeft;
        for (const double share : {0.25, 0.5, 0.75}) {
            SCOPED_TRACE("memory capped at " + std::to_string(share) + " of what the read takes");
            Session session;
            MemoryLog log;
            if (!first.empty()) {
                EXPECT_TRUE(read(session, first, log));
            }
            const std::size_t rowsBefore = session.table().rowCount();
            const std::size_t refusedBefore = MemoryCap::refusals();
            bool readWhole = true;
            {
                const MemoryCap cap(static_cast<std::size_t>(static_cast<double>(needed) * share));
                readWhole = read(session, second, log);
            }
            EXPECT_FALSE(readWhole);
            EXPECT_GT(MemoryCap::refusals(), refusedBefore);
            const std::size_t rows = session.table().rowCount();
            EXPECT_TRUE(contains(log, "ERROR reading input data file- memory ran out with " + std::to_string(rows) +
                                          " rows in the table; the rows read before it stay, and the rest of the "
                                          "file was not read."))
                << log.lines.back();
            EXPECT_TRUE(rowsAreWhole(session.table(), lines));
            rowsLeft.push_back(rows - rowsBefore);

            const std::string out = files.file("out.csv");
            EXPECT_TRUE(session.saveCsv(out, saveSettings(), log)) << log.lines.back();
            const std::string written = test::readBytes(out);
            EXPECT_EQ(static_cast<std::size_t>(std::count(written.begin(), written.end(), '\n')), rows + 1);
        }
        return rowsLeft;
    }

    test::TempFolder files;

private:
    test::ZoneScope zone_;
};

// Rows that share a second (averaged without an interval) in one file.
TEST_P(OutOfMemory, AReadThatRunsOutKeepsTheRowsBeforeItEachWholeAndAveraged)
{
    const std::string path = files.write("logger.csv", loggerFile(1, 2, 2));
    const std::vector<std::size_t> rows = readRunningOut(path, 2);
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](std::size_t n) { return n > 0; }))
        << "memory should run out once rows are stored";
}

// A second file whose rows fall between those of the first: every chunk of
// the table is rebuilt with the new rows, or (lines out of order) split as
// rows are put in one by one.
TEST_P(OutOfMemory, AReadBetweenTheRowsOfTheTableLeavesItWhole)
{
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "lines out of order" : "lines in order");
        const std::string first = files.write("even.csv", loggerFile(0, 2, 1));
        const std::string second = files.write("odd.csv", loggerFile(1, 2, 2, swapped));
        const std::vector<std::size_t> rows = readRunningOut(second, 2, first);
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](std::size_t n) { return n > 0; }))
            << "memory should run out once rows are stored";
    }
}

// A save that runs out of memory leaves no temporary file, and the file it
// was to replace keeps what it held; one that runs out on several threads
// starts again on one, which needs less. The next save, with memory, is whole.
TEST_P(OutOfMemory, ASaveThatRunsOutLeavesTheTargetAsItWas)
{
    Session session;
    MemoryLog log;
    ASSERT_TRUE(read(session, files.write("logger.csv", loggerFile(0, 1, 1)), log));
    std::filesystem::create_directory(files.file("out"));
    const std::string target = files.file("out/aligned.csv");
    auto memoryToSave = [&](unsigned threads) {
        SaveSettings settings = saveSettings();
        settings.threads = threads;
        const std::size_t before = MemoryCap::held();
        MemoryCap::resetPeak();
        EXPECT_TRUE(session.saveCsv(target, settings, log));
        return MemoryCap::peak() - before;
    };
    const std::size_t needed = memoryToSave(GetParam());
    const std::size_t neededOnOne = memoryToSave(1);
    const std::string whole = test::readBytes(target);
    auto saveCapped = [&](std::size_t more) {
        files.write("out/aligned.csv", "old content\r\n");
        const MemoryCap cap(more);
        return session.saveCsv(target, saveSettings(), log);
    };
    for (const double share : {0.25, 0.5, 0.75}) {
        SCOPED_TRACE("memory capped at " + std::to_string(share) + " of what the save takes on one thread");
        EXPECT_FALSE(saveCapped(static_cast<std::size_t>(static_cast<double>(neededOnOne) * share)));
        EXPECT_TRUE(log.lines.back().starts_with("ERROR: Memory ran out while writing CSV output file "))
            << log.lines.back();
        EXPECT_TRUE(log.lines.back().ends_with(" of " + std::to_string(secondsPerFile) +
                                               " rows.  The file was not saved; what it held before is kept."))
            << log.lines.back();
        EXPECT_EQ(test::readBytes(target), "old content\r\n");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files.file("out")),
                                std::filesystem::directory_iterator{}),
                  1)
            << "the temporary file is removed";
    }
    if (GetParam() > 1) {
        ASSERT_GT(needed, neededOnOne * 3 / 2) << "the save's threads should take more memory than one";
        EXPECT_TRUE(saveCapped(neededOnOne + (needed - neededOnOne) / 2));
        EXPECT_TRUE(contains(log, "Memory ran out with the lines formatted on " + std::to_string(GetParam()) +
                                      " threads; the save starts again on one thread."));
        EXPECT_EQ(test::readBytes(target), whole);
    }
    ASSERT_TRUE(session.saveCsv(target, saveSettings(), log));
    EXPECT_EQ(test::readBytes(target), whole);
}

INSTANTIATE_TEST_SUITE_P(Threads, OutOfMemory, ::testing::Values(1u, 4u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return std::to_string(info.param) + "Threads";
                         });

}  // namespace
}  // namespace korvane
