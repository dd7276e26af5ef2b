/*
 * Works out what the window should do when an option changes, without touching a control or the
 * log. Each handler builds a SettingsReaction from its argument alone: control changes to apply,
 * lines to log, and whether to select the last line. logReaction() then writes the lines, while
 * the control changes are left to the caller. Handlers hold no state, so they can be called in any
 * order.
 */
#include "core/settings_reactions.h"

#include <array>

#include "core/processing_settings.h"

namespace korvane {

namespace {

using Action = ControlChange::Action;

// The text stays empty, as only setText changes carry one.
ControlChange change(int id, bool on)
{
    return {id, on ? Action::enable : Action::disable, {}};
}

// The first character of 8-bit text: its first byte and the continuation
// bytes that follow it, so that a multi-byte character is never cut in half.
std::string_view firstCharacter(std::string_view text)
{
    if (text.empty())
        return text;
    // Continuation bytes have 10 as their top two bits, which the mask tests. For the bytes E2 82
    // AC 3B, end moves from 1 to 3, so the three-byte character is returned without the semicolon
    // after it.
    std::size_t end = 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        ++end;
    return text.substr(0, end);
}

}  // namespace

void logReaction(const SettingsReaction& reaction, MessageLog& log)
{
    // The lines go in before the selection, so that the last line selected is one of this
    // reaction's own.
    for (const std::string& line : reaction.lines)
        log.append(line);
    if (reaction.selectLast)
        log.selectLast();
}

SettingsReaction bracketEnableClicked(bool on)
{
    SettingsReaction r;
    // Both ends of the evaluation window follow the one switch, so they are enabled or disabled
    // together.
    r.changes = {change(control::startEval, on), change(control::endEval, on)};
    r.lines = {on ? "SETTINGS CHANGE: Time bracketing is ENABLED" : "SETTINGS CHANGE: Time bracketing is DISABLED",
               std::string(settingsNote)};
    r.selectLast = true;
    return r;
}

SettingsReaction writeDateFromClicked(bool on)
{
    SettingsReaction r;
    r.changes = {change(control::writeStartDate, on)};
    return r;
}

SettingsReaction intervalChanged(int index)
{
    static constexpr std::array<std::string_view, 7> lines{
        "SETTINGS CHANGE: Data interval set to NONE.",      "SETTINGS CHANGE: Data interval set to 10 SECONDS.",
        "SETTINGS CHANGE: Data interval set to 1 MINUTE.",  "SETTINGS CHANGE: Data interval set to 2 MINUTES.",
        "SETTINGS CHANGE: Data interval set to 5 MINUTES.", "SETTINGS CHANGE: Data interval set to 10 MINUTES.",
        "SETTINGS CHANGE: Data interval set to 15 MINUTES."};
    SettingsReaction r;
    // The lines stand in the order of intervalItems, so index 2 logs 1 MINUTE. An index outside
    // the list, such as -1 for no selection, logs the note alone.
    if (index >= 0 && index < static_cast<int>(lines.size()))
        r.lines.emplace_back(lines[static_cast<std::size_t>(index)]);
    r.lines.emplace_back(settingsNote);
    r.selectLast = true;
    return r;
}

SettingsReaction reductionChanged(int index)
{
    // Any other index, such as -1, gives an empty reaction, without even the note.
    SettingsReaction r;
    if (index == averageData)
        r.lines = {"SETTINGS CHANGE: Reduce Data by AVERAGING.", std::string(settingsNote)};
    else if (index == sampleData)
        r.lines = {"SETTINGS CHANGE: Reduce Data by SAMPLING.", std::string(settingsNote)};
    return r;
}

SettingsReaction dateFormatChanged(int index)
{
    // Stays empty for an index outside the list; the line is logged all the same.
    std::string_view item;
    if (index >= 0 && index < static_cast<int>(dateFormatItems.size()))
        item = dateFormatItems[static_cast<std::size_t>(index)];
    SettingsReaction r;
    r.lines.push_back("SETTINGS CHANGE: CSV Output Date/Time format changed to -> " + std::string(item) + ".");
    // Choosing a format sets the delimiter box both ways: index 10 unchecks it, and any other
    // index checks it, even if the user had cleared it before. Only the unchecking is logged.
    bool delimiterOn = index != isoZoneFormat;
    r.changes = {{control::timeDelimiter, delimiterOn ? Action::check : Action::uncheck, {}}};
    if (!delimiterOn)
        r.lines.emplace_back(timeDelimiterLine(false));
    return r;
}

// Shared by the click on the box and the change of date format, so that both log the same words.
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
    // Only the first character is reported, since that is the part of the box's text used as the
    // delimiter. Empty text leaves nothing after the arrow.
    r.lines.push_back("SETTINGS CHANGE: Delimiter changed to -> " + std::string(firstCharacter(text)));
    return r;
}

SettingsReaction splitChanged(int index)
{
    SettingsReaction r;
    // From 2 to 7 the index is itself the number of days, so index 3 logs "every 3 days". Items 0,
    // 1 and splitMonthly (8) need wording of their own.
    if (index == 0)
        r.lines.emplace_back("SETTINGS CHANGE: CSV Output files are now not split by day");
    else if (index == 1)
        r.lines.emplace_back("SETTINGS CHANGE: CSV Output files are now split every 1 day.");
    else if (index == splitMonthly)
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
    // The mask is passed in ready-made and only put into its box; nothing is logged.
    r.changes = {{control::labelMask, Action::setText, std::string(proposedMask)}};
    return r;
}

}  // namespace korvane
