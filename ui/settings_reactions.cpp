/*
 * Turns each change of an option into a SettingsReaction, a plain value naming the controls to
 * change and the lines to log. No control is touched here: applying the changes is left to the
 * caller, and logReaction writes the lines. The functions that take an index look it up first, and
 * each has its own answer for an index without an entry.
 */
#include "ui/settings_reactions.h"

#include <array>

#include "core/date_format.h"
#include "core/interval.h"
#include "core/reduction.h"
#include "core/split_output.h"
#include "core/text_fit.h"

namespace korvane {

namespace {

using Action = ControlChange::Action;

ControlChange change(int id, bool on)
{
    return {id, on ? Action::enable : Action::disable, {}};
}

}  // namespace

void logReaction(const SettingsReaction& reaction, MessageLog& log)
{
    for (const std::string& line : reaction.lines)
        log.append(Severity::info, line);
    // Comes after the loop, so that the selection lands on the newest of the lines just added.
    if (reaction.selectLast)
        log.selectLast();
}

SettingsReaction bracketEnableClicked(bool on)
{
    SettingsReaction r;
    r.changes = {change(control::startEval, on), change(control::endEval, on)};
    // A string_view does not turn into a std::string implicitly, so the note is converted by hand
    // in this list.
    r.lines = {on ? "SETTINGS CHANGE: Time bracketing is ENABLED" : "SETTINGS CHANGE: Time bracketing is DISABLED",
               std::string(settingsNote)};
    r.selectLast = true;
    return r;
}

SettingsReaction writeDateFromClicked(bool on)
{
    SettingsReaction r;
    // The reaction has no lines, so this click leaves no trace in the log.
    r.changes = {change(control::writeStartDate, on)};
    return r;
}

SettingsReaction intervalChanged(int index)
{
    SettingsReaction r;
    if (auto interval = intervalAt(index))
        r.lines.emplace_back(info(*interval).changed);
    // Stands outside the condition: an index without an interval still logs the note and selects
    // it, and only the line naming the interval is missing.
    r.lines.emplace_back(settingsNote);
    r.selectLast = true;
    return r;
}

// Unlike the interval box, an index without an entry gives an empty reaction, with neither the
// change nor the note logged.
SettingsReaction reductionChanged(int index)
{
    SettingsReaction r;
    if (auto reduction = reductionAt(index))
        r.lines = {std::string(info(*reduction).changed), std::string(settingsNote)};
    return r;
}

SettingsReaction dateFormatChanged(int index)
{
    const std::optional<DateFormat> format = dateFormatAt(index);
    // Without a format the name stays empty, and the logged line ends in "-> .".
    std::string_view item = format ? info(*format).item : std::string_view();
    SettingsReaction r;
    r.lines.push_back("SETTINGS CHANGE: CSV Output Date/Time format changed to -> " + std::string(item) + ".");
    // The box is ticked unless the format turns it off, so an index without a format ticks it as
    // well.
    bool delimiterOn = !format || !info(*format).turnsTimeDelimiterOff;
    r.changes = {{control::timeDelimiter, delimiterOn ? Action::check : Action::uncheck, {}}};
    // Only switching the delimiter off is logged; ticking the box again adds no line.
    if (!delimiterOn)
        r.lines.emplace_back(timeDelimiterLine(false));
    return r;
}

// A click and a format change both take their line from here, so they log the same words. The view
// points at a string literal and stays valid.
std::string_view timeDelimiterLine(bool on)
{
    return on ? "SETTINGS CHANGE: CSV Output uses delimiter between date and time."
              : "SETTINGS CHANGE: CSV Output does not use delimiter between date and time.";
}

SettingsReaction timeDelimiterClicked(bool on)
{
    SettingsReaction r;
    r.lines.emplace_back(timeDelimiterLine(on));
    return r;
}

SettingsReaction delimiterFocusLost(std::string_view text)
{
    SettingsReaction r;
    // Only the start of the text is named: ",;" is logged as ",".
    r.lines.push_back("SETTINGS CHANGE: Delimiter changed to -> " + firstCharacters(text, 1));
    return r;
}

SettingsReaction splitChanged(int index)
{
    SettingsReaction r;
    // Entries other than the three named below log the index itself as the number of days, so the
    // position in the box has to equal the day count: index 3 gives "every 3 days."
    const std::optional<SplitOutput> split = splitAt(index);
    if (split == SplitOutput::none)
        r.lines.emplace_back("SETTINGS CHANGE: CSV Output files are now not split by day");
    else if (split == SplitOutput::oneDay)
        r.lines.emplace_back("SETTINGS CHANGE: CSV Output files are now split every 1 day.");
    else if (split == SplitOutput::month)
        r.lines.emplace_back("SETTINGS CHANGE: CSV Output files are now split every 1 month.");
    else
        r.lines.push_back("SETTINGS CHANGE: CSV Output files are now split every " + std::to_string(index) + " days.");
    return r;
}

SettingsReaction lineLabelClicked(bool on)
{
    SettingsReaction r;
    r.lines.emplace_back(on ? "SETTINGS CHANGE: Use line labelled data.  Each line begins with one label, and no "
                              "header line."
                            : "SETTINGS CHANGE: Not using line labelled data.");
    return r;
}

std::string_view labelsOnlyLine(bool on)
{
    return on ? "Label template mode enabled." : "Label template mode disabled.";
}

SettingsReaction labelsOnlyClicked(bool on)
{
    SettingsReaction r;
    r.lines.emplace_back(labelsOnlyLine(on));
    return r;
}

SettingsReaction conversionChanged(std::string_view proposedMask)
{
    SettingsReaction r;
    // The proposed mask replaces whatever the box holds. The reaction owns a copy, so it may
    // outlive the caller's text.
    r.changes = {{control::labelMask, Action::setText, std::string(proposedMask)}};
    return r;
}

}  // namespace korvane
