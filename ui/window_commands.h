#pragma once

#include <string>

#include "ui/command_context.h"
#include "ui/list_box_log.h"

namespace korvane {

// "Fill Blanks": asks for the longest gap to fill, starting from the answer
// given last (`remembered`, empty for no limit), and carries values forward
// into the gaps no longer than it.
void onFillBlanks(CommandContext& c, std::string& remembered);

// "Report Gaps": logs each column's gaps, measured against the selected interval.
void onReportGaps(CommandContext& c);

// Ctrl+C on the messages: the selected lines go to the clipboard.
void onCopyMessages(const ListBoxLog& messages, Clipboard& clipboard);

// "Save Messages…": asks for a file and writes every line of the log to it.
void onSaveMessages(CommandContext& c, const ListBoxLog& messages, FileDialogState& dialog);

// Writes `text` to `path` whole or not at all; returns the reason it failed,
// or an empty string.
std::string writeWholeFile(const std::string& path, const std::string& text);

}  // namespace korvane
