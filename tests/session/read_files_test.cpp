#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "session/session.h"
#include "tests/support/temp_folder.h"
#include "tests/support/time_zone.h"

namespace korvane {
namespace {

using Lines = std::vector<std::string>;

const std::string xmlData = std::string(KORVANE_TESTS_ROOT) + "/input/data/xml/";

class ReadFiles : public ::testing::Test {
protected:
    // Times are compared as seconds since the epoch, so the zone must not depend on the machine.
    void SetUp() override { test::ZoneScope::use("UTC"); }

    bool read(const std::vector<std::string>& paths, ReadOrigin origin = ReadOrigin::command)
    {
        session.setReadPlan(readPlanOf(settings));
        return session.readFiles(paths, origin, control, log).allRead;
    }
    long count(std::string_view line) const { return std::count(log.lines.begin(), log.lines.end(), line); }
    std::ptrdiff_t position(std::string_view line) const
    {
        return std::find(log.lines.begin(), log.lines.end(), line) - log.lines.begin();
    }

    test::TempFolder files;
    Session session;
    ReadSettings settings;
    FilesReadControl control;
    MemoryLog log;
};

TEST(XmlPath, OnlyFileNamesEndingInDotXmlAreXml)
{
    // Letter case does not matter, but the ending must belong to the file name itself: a folder
    // containing ".xml" does not count, nor does a name that is nothing but the extension.
    const struct {
        const char* path;
        bool xml;
    } cases[] = {
        {"a/data.xml", true},
        {"DATA.XML", true},
        {"data.Xml", true},
        {"data.xml.csv", false},
        {"site.xmlexports/a.csv", false},
        {"data.csv", false},
        {"dataxml", false},
        {".xml", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isXmlPath(c.path), c.xml) << c.path;
}

TEST_F(ReadFiles, XmlFilesGoToTheTreeAndSayHowManyElementsTheyHeld)
{
    EXPECT_TRUE(read({xmlData + "round_trip.xml"}));
    EXPECT_FALSE(read({xmlData + "missing.xml", xmlData + "cut_comment.xml"}));
    // Each file is named with the reason its read stopped.
    const std::string missing = "Problem reading XML file '" + xmlData + "missing.xml': No such file or directory.";
    EXPECT_EQ(count(missing), 1);
    EXPECT_EQ(
        count("Problem reading XML file '" + xmlData + "cut_comment.xml': a comment has no end (\"-->\") (line 2)."),
        1);
    EXPECT_EQ(log.lines[position(missing) + 1], "Read 0 XML elements from '" + xmlData + "missing.xml'.");
    EXPECT_EQ(session.table().rowCount(), 0u);
    // The cut comment's node and the one before it stay after the first file's nodes.
    std::vector<std::string> topLevel;
    for (const XmlNode* node = session.xml().root().firstChild.get(); node; node = node->nextSibling.get())
        topLevel.push_back(node->name);
    EXPECT_EQ(topLevel, (Lines{"?xml", "root", "?target", "second", "kept", "!--"}));
}

// Text among the children of mixed content is not counted as elements, and
// what the reader passed over is a warning naming the file, before the count.
TEST_F(ReadFiles, XmlWarningsNameTheFileAndTextIsNoElement)
{
    const std::string path = files.write("mixed.xml", "junk\n<p>Hello <b>big</b> world<!-- c --></p>\n");
    EXPECT_TRUE(read({path}));
    const std::string warning = "XML file '" + path + "': text outside any element was passed over (line 1).";
    ASSERT_EQ(count(warning), 1);
    const auto at = static_cast<std::size_t>(position(warning));
    EXPECT_EQ(log.severities[at], Severity::warning);
    EXPECT_EQ(log.lines[at + 1], "Read 3 XML elements from '" + path + "'.");
}

TEST_F(ReadFiles, AFailingFirstFileIsReportedAndTheSecondIsStillRead)
{
    const std::string bad = files.write("bad.csv", "");
    const std::string good = files.write("good.csv", "Date,Time,T1\n03/25/2015,14:00:00,1\n");
    EXPECT_FALSE(read({bad, good}));
    // The failed file gets an error line and no "Finished reading file.", and the next file starts
    // directly after it.
    const Lines expected{"Reading file " + bad,
                         "Start Read File " + bad,
                         "Column label template not found- will use current file as template.",
                         "Error reading input data file: the file is empty. Data was not imported",
                         "There was an error while reading data.",
                         "Reading file " + good,
                         "Start Read File " + good};
    EXPECT_EQ(Lines(log.lines.begin(), log.lines.begin() + expected.size()), expected);
    EXPECT_EQ(log.lines[log.lines.size() - 2], "Finished reading file.");
    EXPECT_EQ(log.lines.back(), "Elapsed time for read: 0:0");
    EXPECT_EQ(log.selected, static_cast<int>(log.lines.size()) - 1);
    EXPECT_EQ(session.table().rowCount(), 1u);
}

TEST_F(ReadFiles, ASaveOverAFileReadIsRefusedUntilTheTableIsCleared)
{
    const std::string raw = "Date,Time,T1\n03/25/2015,14:00:10,1\n03/26/2015,14:00:10,2\n";
    const std::string input = files.write("raw.csv", raw);
    ASSERT_TRUE(read({input}));
    const SaveSettings single;
    const std::string refusal = "ERROR: The output file '" + input + "' is the input file '" + input +
                                "'; nothing was written, so that the input keeps its data.";
    EXPECT_FALSE(session.saveCsv(input, single, log));
    EXPECT_EQ(log.lines.back(), refusal);
    EXPECT_EQ(log.selected, static_cast<int>(log.lines.size()) - 1);
    EXPECT_FALSE(session.saveXml(input, log));
    EXPECT_EQ(log.lines.back(), refusal);
    EXPECT_EQ(test::readBytes(input), raw);

    // A split save whose dated name is the input's writes none of its files.
    const std::string dated = files.write("out 150325.csv", raw);
    ASSERT_TRUE(read({dated}));
    SaveSettings split;
    split.split = SplitOutput::oneDay;
    EXPECT_FALSE(session.saveCsv(files.file("out.csv"), split, log));
    EXPECT_EQ(log.lines.back(), "ERROR: The output file '" + dated + "' is the input file '" + dated +
                                    "'; nothing was written, so that the input keeps its data.");
    EXPECT_EQ(files.names(), (std::set<std::string>{"raw.csv", "out 150325.csv"}));

    EXPECT_TRUE(session.saveCsv(files.file("other.csv"), single, log));
    // Once the table is cleared its files may be written again.
    session.clearData();
    EXPECT_TRUE(session.saveCsv(input, single, log));
    EXPECT_TRUE(session.saveCsv(dated, single, log));
}

TEST_F(ReadFiles, ADropSaysItsResultsInItsOwnWords)
{
    const std::string bad = files.write("bad.csv", "no delimiter here\n");
    const std::string good = files.write("good.csv", "Date,Time,T1\n03/25/2015,14:00:00,1\n");
    EXPECT_FALSE(read({bad, good}, ReadOrigin::drop));
    EXPECT_EQ(count("There was an error while reading data.  Please check that this is a valid data file."), 1);
    // A drop leaves out the line that announces each file, and one closing line covers the whole
    // batch.
    EXPECT_EQ(count("Reading file " + bad), 0);
    EXPECT_EQ(log.lines.back(), "Finished reading files");
}

TEST_F(ReadFiles, AFoundFormatIsCarriedToTheNextFile)
{
    // The dates are not in the format set at the start, so this file triggers a search. The second
    // file has the same format and must not log another one.
    const std::string first = files.write("a.csv", "Date,Time,T1\n20150325-14:00:00,1\n");
    const std::string second = files.write("b.csv", "Date,Time,T2\n20150325-14:01:00,2\n");
    std::vector<ReadReport> reports;
    control.fileRead = [&](const ReadReport& r) { reports.push_back(r); };
    ASSERT_TRUE(read({first, second}));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].formatFound, DateFormat::compactColons);
    EXPECT_FALSE(reports[1].formatFound) << "the second file is read in the format found, without a search";
    EXPECT_EQ(count("Error- could not read date using specified format. Searching formats..."), 1);
}

TEST_F(ReadFiles, ThePlanIsTakenWhenEachFileStarts)
{
    const std::string first = files.write("a.csv", "Date,Time,T1\n03/25/2015,14:00:20,1\n");
    const std::string second = files.write("b.csv", "Date,Time,T1\n03/25/2015,15:00:20,2\n");
    ReadPlan plan;
    plan.read.interval = Interval::oneMinute;
    session.setReadPlan(plan);
    // The user changes the interval while the first file is read.
    std::size_t reports = 0;
    control.fileRead = [&](const ReadReport&) {
        if (reports++ == 0) {
            ReadSettings changed;
            changed.interval = Interval::none;
            session.setReadSettings(changed);
        }
    };
    ASSERT_TRUE(session.readFiles(std::vector<std::string>{first, second}, ReadOrigin::command, control, log).allRead);
    EXPECT_EQ(reports, 2u);
    std::vector<TimeValue> times;
    for (const DataRow& row : std::as_const(session.table()))
        times.push_back(row.time);
    EXPECT_EQ(times, (std::vector<TimeValue>{1427292000, 1427295620}));  // 14:00:00 snapped, 15:00:20 as read
}

TEST_F(ReadFiles, AStoppedFileEndsAndTheNextIsRead)
{
    const std::string first = files.write("a.csv", "Date,Time,T1\n03/25/2015,14:00:00,1\n");
    const std::string second = files.write("b.csv", "Date,Time,T1\n03/25/2015,15:00:00,2\n");
    std::vector<std::stop_source> sources(2);
    // Stop is requested before reading begins, and just for file 0; file 1 has its own source and
    // runs to the end.
    sources[0].request_stop();
    control.stopFor = [&](std::size_t file) { return sources[file].get_token(); };
    // A stop by the user is not an error, so the read still reports success.
    EXPECT_TRUE(read({first, second}));
    EXPECT_EQ(count("Data entry stopped by manual command."), 1);
    EXPECT_EQ(count("Finished reading file."), 1);
    EXPECT_EQ(log.lines[position("Data entry stopped by manual command.") + 1], "Reading file " + second);
}

TEST_F(ReadFiles, ACancelledReadStartsNoFurtherFile)
{
    const std::string first = files.write("a.csv", "Date,Time,T1\n03/25/2015,14:00:00,1\n");
    std::stop_source cancel;
    cancel.request_stop();
    // Unlike the per-file stop, this token covers the whole batch: no file is announced, no row is
    // added, and the result is still true.
    control.cancel = cancel.get_token();
    EXPECT_TRUE(read({first}));
    EXPECT_EQ(count("Reading file " + first), 0);
    EXPECT_EQ(session.table().rowCount(), 0u);
}

}  // namespace
}  // namespace korvane
