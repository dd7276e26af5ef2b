#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/message_log.h"

namespace korvane {

// Ids of the main-window controls that the reactions change.
namespace control {
inline constexpr int delimiter = 1017;
inline constexpr int startEval = 1018;
inline constexpr int endEval = 1019;
inline constexpr int labelMask = 1024;
inline constexpr int timeDelimiter = 1033;
inline constexpr int writeStartDate = 1034;
}  // namespace control

// One change the window makes to a control.
struct ControlChange {
    enum class Action { enable, disable, check, uncheck, setText };
    int control = 0;
    Action action = Action::enable;
    std::string text;  // for setText

    bool operator==(const ControlChange&) const = default;
};

// What the window does when the user changes an option: change controls,
// append lines, and possibly select the last line. None of it touches the
// table.
struct SettingsReaction {
    std::vector<ControlChange> changes;
    std::vector<std::string> lines;
    bool selectLast = false;
};

// The line that follows most settings changes.
inline constexpr std::string_view settingsNote = "    -NOTE: this will not affect data already entered.";

// Appends the reaction's lines and selects the last one where it asks to.
void logReaction(const SettingsReaction& reaction, MessageLog& log);

// "Enable" (bracketing) clicked; `on` is the box's new state.
SettingsReaction bracketEnableClicked(bool on);
// "Write date starting at:" clicked.
SettingsReaction writeDateFromClicked(bool on);
// Data interval box: the newly selected index (-1 for none).
SettingsReaction intervalChanged(int index);
// Average/sample box.
SettingsReaction reductionChanged(int index);
// Date format box: turns the time delimiter off for the zone format and back
// on for every other choice.
SettingsReaction dateFormatChanged(int index);
// "Time Delimiter" clicked.
SettingsReaction timeDelimiterClicked(bool on);
// The delimiter box lost the keyboard focus; `text` is its whole text.
SettingsReaction delimiterFocusLost(std::string_view text);
// Split box.
SettingsReaction splitChanged(int index);
// "Line Label" clicked.
SettingsReaction lineLabelClicked(bool on);
// "Labels Only" clicked.
SettingsReaction labelsOnlyClicked(bool on);
// Conversion box: fills the mask box with `proposedMask`.
SettingsReaction conversionChanged(std::string_view proposedMask);

// The line "Labels Only" logs for its state.
std::string_view labelsOnlyLine(bool on);
// The line "Time Delimiter" logs for its state.
std::string_view timeDelimiterLine(bool on);

}  // namespace korvane
