/*
 * Checks the functions that turn a changed setting into a SettingsReaction: the lines to log, the
 * changes to make to other controls, and whether the last line is to be selected. Nearly
 * everything is compared on the returned value, without a window; the interval and bracket tests
 * also pass the reaction through logReaction into a MemoryLog to see what arrives there. The table
 * tests include indexes outside the choices, because the functions do not all treat those alike.
 * The last test covers the banner, which is written to a log directly.
 */
#include "ui/settings_reactions.h"

#include <gtest/gtest.h>

#include "ui/banner.h"
#include "core/message_log.h"

namespace korvane {
namespace {

using Action = ControlChange::Action;
// Taken from settingsNote, so these tests follow a change of its wording. The window tests in
// start_and_reactions_test.cpp spell the note out and have to be changed with it.
const std::string note(settingsNote);

struct IndexCase {
    int index;
    std::vector<std::string> lines;
};

TEST(SettingsReactions, IntervalLogsItsLineThenTheNoteAndSelectsIt)
{
    // Indexes 0 to 6 are the choices. For -1 and 7 there is no interval to name, but the note is
    // still logged.
    const std::vector<IndexCase> cases{
        {0, {"SETTINGS CHANGE: Data interval set to NONE.", note}},
        {1, {"SETTINGS CHANGE: Data interval set to 10 SECONDS.", note}},
        {2, {"SETTINGS CHANGE: Data interval set to 1 MINUTE.", note}},
        {3, {"SETTINGS CHANGE: Data interval set to 2 MINUTES.", note}},
        {4, {"SETTINGS CHANGE: Data interval set to 5 MINUTES.", note}},
        {5, {"SETTINGS CHANGE: Data interval set to 10 MINUTES.", note}},
        {6, {"SETTINGS CHANGE: Data interval set to 15 MINUTES.", note}},
        {-1, {note}},
        {7, {note}},
    };
    for (const auto& c : cases) {
        MemoryLog log;
        // A line already in the log shows that the selected row counts from the top of the whole
        // log. Index 0 gives three lines and row 2; index -1 gives two lines and row 1.
        log.append(Severity::info, "earlier");
        logReaction(intervalChanged(c.index), log);
        std::vector<std::string> expected{"earlier"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(log.lines, expected) << c.index;
        EXPECT_EQ(log.selected, static_cast<int>(expected.size()) - 1) << c.index;
        EXPECT_TRUE(intervalChanged(c.index).changes.empty());
    }
}

TEST(SettingsReactions, ReductionLogsWithoutSelecting)
{
    // Unlike the interval, an index outside the two choices logs nothing at all, not even the
    // note.
    const std::vector<IndexCase> cases{
        {0, {"SETTINGS CHANGE: Reduce Data by AVERAGING.", note}},
        {1, {"SETTINGS CHANGE: Reduce Data by SAMPLING.", note}},
        {-1, {}},
        {2, {}},
    };
    for (const auto& c : cases) {
        SettingsReaction r = reductionChanged(c.index);
        EXPECT_EQ(r.lines, c.lines) << c.index;
        EXPECT_FALSE(r.selectLast);
    }
}

TEST(SettingsReactions, SplitHasOwnWordingForOneDayAndOneMonth)
{
    // From 1 to 7 the index is itself the number of days, with a singular for 1, while 0 and 8
    // have their own sentences. An index of -1 takes the general wording, number included.
    const std::vector<IndexCase> cases{
        {0, {"SETTINGS CHANGE: CSV Output files are now not split by day"}},
        {1, {"SETTINGS CHANGE: CSV Output files are now split every 1 day."}},
        {2, {"SETTINGS CHANGE: CSV Output files are now split every 2 days."}},
        {7, {"SETTINGS CHANGE: CSV Output files are now split every 7 days."}},
        {8, {"SETTINGS CHANGE: CSV Output files are now split every 1 month."}},
        {-1, {"SETTINGS CHANGE: CSV Output files are now split every -1 days."}},
    };
    for (const auto& c : cases) {
        SettingsReaction r = splitChanged(c.index);
        EXPECT_EQ(r.lines, c.lines) << c.index;
        EXPECT_FALSE(r.selectLast);
    }
}

TEST(SettingsReactions, ZoneFormatTurnsTimeDelimiterOffAndOthersBackOn)
{
    // Format 10 joins date and time with a T, so the reaction unchecks the separate delimiter. It
    // brings the line for that itself, with the same text as timeDelimiterClicked(false).
    SettingsReaction zone = dateFormatChanged(10);
    EXPECT_EQ(zone.lines, (std::vector<std::string>{
                              "SETTINGS CHANGE: CSV Output Date/Time format changed to -> YYYY-MM-DDThh:mm:ssZ.",
                              "SETTINGS CHANGE: CSV Output does not use delimiter between date and time."}));
    EXPECT_EQ(zone.changes, (std::vector<ControlChange>{{control::timeDelimiter, Action::uncheck, {}}}));
    EXPECT_FALSE(zone.selectLast);

    SettingsReaction compact = dateFormatChanged(11);
    EXPECT_EQ(compact.lines, (std::vector<std::string>{
                                 "SETTINGS CHANGE: CSV Output Date/Time format changed to -> YYYYMMDDThhmmssZ."}));
    // The box is checked again without a line of its own, although this format has a T as well.
    // Only the format line is logged, so a test of the log alone would miss the change.
    EXPECT_EQ(compact.changes, (std::vector<ControlChange>{{control::timeDelimiter, Action::check, {}}}));

    // With no format selected the name in the line is empty, and the delimiter still goes back on.
    SettingsReaction none = dateFormatChanged(-1);
    EXPECT_EQ(none.lines, (std::vector<std::string>{"SETTINGS CHANGE: CSV Output Date/Time format changed to -> ."}));
    EXPECT_EQ(none.changes, (std::vector<ControlChange>{{control::timeDelimiter, Action::check, {}}}));
}

TEST(SettingsReactions, BracketEnableTogglesBothPickersLogsAndSelects)
{
    for (bool on : {true, false}) {
        MemoryLog log;
        SettingsReaction r = bracketEnableClicked(on);
        logReaction(r, log);
        Action a = on ? Action::enable : Action::disable;
        EXPECT_EQ(r.changes, (std::vector<ControlChange>{{control::startEval, a, {}}, {control::endEval, a, {}}}));
        EXPECT_EQ(log.lines, (std::vector<std::string>{on ? "SETTINGS CHANGE: Time bracketing is ENABLED"
                                                          : "SETTINGS CHANGE: Time bracketing is DISABLED",
                                                       note}));
        // The log was empty, so the state line is row 0 and the selected note is row 1.
        EXPECT_EQ(log.selected, 1);
    }
}

TEST(SettingsReactions, WriteDateFromTogglesItsPickerSilently)
{
    EXPECT_EQ(writeDateFromClicked(true).changes,
              (std::vector<ControlChange>{{control::writeStartDate, Action::enable, {}}}));
    EXPECT_EQ(writeDateFromClicked(false).changes,
              (std::vector<ControlChange>{{control::writeStartDate, Action::disable, {}}}));
    // The picker is enabled or disabled through the control change alone; no line tells of it.
    EXPECT_TRUE(writeDateFromClicked(true).lines.empty());
}

TEST(SettingsReactions, DelimiterLossOfFocusNamesTheFirstCharacterOnly)
{
    EXPECT_EQ(delimiterFocusLost(",").lines, std::vector<std::string>{"SETTINGS CHANGE: Delimiter changed to -> ,"});
    EXPECT_EQ(delimiterFocusLost(";|").lines, std::vector<std::string>{"SETTINGS CHANGE: Delimiter changed to -> ;"});
    EXPECT_EQ(delimiterFocusLost("").lines, std::vector<std::string>{"SETTINGS CHANGE: Delimiter changed to -> "});
    // The section sign takes two bytes in UTF-8. Both must come through and the semicolon must
    // not, so the function has to cut after a character, not after a byte.
    EXPECT_EQ(delimiterFocusLost("\xC2\xA7;").lines,
              std::vector<std::string>{"SETTINGS CHANGE: Delimiter changed to -> \xC2\xA7"});
}

TEST(SettingsReactions, CheckBoxesLogTheirNewState)
{
    EXPECT_EQ(timeDelimiterClicked(true).lines,
              std::vector<std::string>{"SETTINGS CHANGE: CSV Output uses delimiter between date and time."});
    EXPECT_EQ(timeDelimiterClicked(false).lines,
              std::vector<std::string>{"SETTINGS CHANGE: CSV Output does not use delimiter between date and time."});
    EXPECT_EQ(lineLabelClicked(true).lines,
              std::vector<std::string>{"SETTINGS CHANGE: Use line labelled data.  Each line begins with one label, "
                                       "and no header line."});
    EXPECT_EQ(lineLabelClicked(false).lines,
              std::vector<std::string>{"SETTINGS CHANGE: Not using line labelled data."});
    // These two lines do not start with "SETTINGS CHANGE:" as the others in this test do.
    EXPECT_EQ(labelsOnlyClicked(true).lines, std::vector<std::string>{"Label template mode enabled."});
    EXPECT_EQ(labelsOnlyClicked(false).lines, std::vector<std::string>{"Label template mode disabled."});
}

TEST(SettingsReactions, ConversionFillsTheMaskBoxWithoutLogging)
{
    SettingsReaction r = conversionChanged("FLOW");
    EXPECT_EQ(r.changes, (std::vector<ControlChange>{{control::labelMask, Action::setText, "FLOW"}}));
    EXPECT_TRUE(r.lines.empty());
}

TEST(Banner, ThirteenLinesNothingSelected)
{
    MemoryLog log;
    writeBanner(log);
    ASSERT_EQ(log.lines.size(), 13u);
    EXPECT_EQ(log.lines.front(), "Brimholt: Korvane (KVN) v1.4.");
    EXPECT_EQ(log.lines[3], "Enter a headings file or a data file to begin.");
    EXPECT_EQ(log.lines[9], "- CSV delimiter for output is -> ,");
    EXPECT_EQ(log.lines.back(), "KVN is ready to read template file or data.");
    // Writing the banner selects nothing, so -1 stays until a reaction asks for a selection.
    EXPECT_EQ(log.selected, -1);
}

}  // namespace
}  // namespace korvane
