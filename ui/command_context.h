#pragma once

#include <cstddef>
#include <functional>

#include "core/message_log.h"
#include "core/processing_settings.h"
#include "core/reading_host.h"
#include "core/time_series_table.h"
#include "input/label_list_reader.h"
#include "output/question.h"
#include "output/xml_document.h"
#include "ui/file_dialog_state.h"
#include "ui/user_prompts.h"

namespace korvane {

// What the window's commands work with: the table, the window's settings,
// log, reading state and dialogs, the XML tree and the clipboard.
struct CommandContext {
    TimeSeriesTable& table;
    SettingsProvider& settings;
    ReadingHost& host;
    MessageLog& log;
    UserPrompts& prompts;
    FileDialogState& fileDialog;
    XmlDocument& xml;
    Clipboard& clipboard;
    Question& question;
    // Told before each file of a read command or drop: files done, files in all.
    std::function<void(std::size_t, std::size_t)> filesProgress;
};

}  // namespace korvane
