#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "session/session.h"
#include "tests/support/temp_folder.h"

namespace korvane {
namespace {

using Lines = std::vector<std::string>;

class LabelCommands : public ::testing::Test {
protected:
    test::TempFolder files;
    Session session;
    MemoryClipboard clipboard;
    MemoryLog log;
};

TEST_F(LabelCommands, SecondTemplateReadsTheUnionInOrderOfFirstAppearance)
{
    std::string first = files.write("first.csv", "Date,Time,A,B\n");
    std::string second = files.write("second.csv", "Date,Time,B,C\n");
    ASSERT_TRUE(session.readLabelTemplate(first, log));
    EXPECT_EQ(log.lines.front(), "Entered file '" + first + "'");
    ASSERT_TRUE(session.readLabelTemplate(second, log));
    // "B" occurs in both files and keeps the position it got from the first.
    EXPECT_EQ(session.table().labels, (Lines{"A", "B", "C"}));
    EXPECT_EQ(log.lines.back(), "The label list has been saved.");
    EXPECT_EQ(log.selected, static_cast<int>(log.lines.size()) - 1);
}

TEST_F(LabelCommands, ATemplateFromADataFileTakesTheLabelsItsReadTakes)
{
    // The label row is written with commas, the data with semicolons.
    const std::string data =
        files.write("semicolons.csv", "Date,Time,T1,T2\n03/25/2015;14:00:00;1;2\n03/25/2015;14:01:00;3;4\n");
    ASSERT_TRUE(session.readLabelTemplate(data, log));
    EXPECT_EQ(session.table().labels, (Lines{"T1", "T2"}));
}

TEST_F(LabelCommands, TemplateRefusesAMissingOrOverlongName)
{
    EXPECT_FALSE(session.readLabelTemplate("", log));
    EXPECT_EQ(log.lines, (Lines{"ERROR: Label file name not entered."}));
    EXPECT_FALSE(session.readLabelTemplate(std::string(300, 'a'), log));
    EXPECT_EQ(log.lines.back(), "ERROR: Label file name too long.");
    // The log still holds the line from the empty name, so the second error has index 1.
    EXPECT_EQ(log.selected, 1);
    EXPECT_EQ(log.severities.back(), Severity::error);
}

TEST_F(LabelCommands, TemplateFixtureWithByteOrderMarkAndCrLf)
{
    ASSERT_TRUE(session.readLabelTemplate(std::string(KORVANE_TESTS_ROOT) + "/input/data/bom_crlf_header.csv", log));
    EXPECT_EQ(session.table().labels, (Lines{"T1", "T2"}));
}

TEST_F(LabelCommands, LabelsOnlyReadsInPathOrderSendsTheTextAndSetsTheLabels)
{
    // Dropped in the order b, a but read as a, b. Reading them as dropped would give B1, Shared,
    // A1 instead.
    std::vector<std::string> dropped{files.write("b.csv", "Date,B1,Shared\n"),
                                     files.write("a.csv", "Date,A1,Shared\n")};
    ASSERT_TRUE(session.readLabelsOnly(dropped, clipboard, log));
    EXPECT_EQ(session.table().labels, (Lines{"A1", "Shared", "B1"}));
    EXPECT_EQ(clipboard.text, "A1, Shared, B1 ");
    // Lines logged while the files are read come before these four and are not compared.
    EXPECT_EQ(Lines(log.lines.end() - 4, log.lines.end()),
              (Lines{"The label list has been sent to the clipboard.",
                     "The label list has been saved. The KVN is ready to receive data files.",
                     "Label template mode disabled.", "Finished reading files"}));
}

TEST_F(LabelCommands, ALabelListSavedAsATemplateGivesItsLabelsBack)
{
    std::vector<std::string> dropped{files.write("a.csv", "Date,Time,T1,T2\n03/05/2024,00:00:00,1,2\n")};
    ASSERT_TRUE(session.readLabelsOnly(dropped, clipboard, log));
    // The template is "T1, T2 " and a line end, with no date column in front. T1 must still be
    // taken as a label, and the space after T2 must not become part of its name.
    const std::string tpl = files.write("tpl.txt", clipboard.text + "\n");
    Session fresh;
    ASSERT_TRUE(fresh.readLabelTemplate(tpl, log));
    EXPECT_EQ(fresh.table().labels, (Lines{"T1", "T2"}));
}

TEST_F(LabelCommands, LabelsOnlyWithoutClipboardMemoryChangesNothing)
{
    session.table().labels = {"kept"};
    // The clipboard is filled before the table is changed, so a failed copy leaves the old labels
    // in place.
    clipboard.failNext = true;
    EXPECT_FALSE(session.readLabelsOnly(std::vector<std::string>{files.write("a.csv", "A,B\n")}, clipboard, log));
    EXPECT_EQ(session.table().labels, (Lines{"kept"}));
    EXPECT_EQ(clipboard.writes, 0);
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(),
                        "The label list could not be sent to the clipboard; no labels were taken."),
              log.lines.end());
    // Template mode must end after a failure too, or the session would stay in it.
    EXPECT_EQ(log.lines.back(), "Label template mode disabled.");
}

TEST_F(LabelCommands, TemplateReadAfterADataFileIncludesItsLabels)
{
    std::string data = files.write("data.csv", "Date,Time,D1,D2\n03/25/2015,14:00:00,1,2\n");
    std::string tmpl = files.write("template.csv", "Date,Time,T1\n");
    ASSERT_TRUE(session.readFiles(std::vector<std::string>{data}, ReadOrigin::command, {}, log).allRead);
    ASSERT_TRUE(session.readLabelTemplate(tmpl, log));
    EXPECT_EQ(session.table().labels, (Lines{"D1", "D2", "T1"}));
}

}  // namespace
}  // namespace korvane
