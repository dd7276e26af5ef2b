#pragma once

#include <span>
#include <string>

#include "cli/progress_bar.h"
#include "core/message_log.h"
#include "core/processing_settings.h"
#include "core/reading_host.h"
#include "core/time_series_table.h"
#include "input/label_list_reader.h"
#include "output/xml_document.h"

namespace korvane {

// What the read step works on.
struct ReadTargets {
    TimeSeriesTable& table;
    XmlDocument& xml;
    SettingsProvider& settings;
    ReadingHost& host;
    MessageLog& log;
};

// Reads the files in order as the window's read command does: a path
// containing ".xml" into the XML tree, every other path with the CSV reader,
// each with its result line, then the elapsed time. A file that fails does
// not stop the others. Returns false when any file failed.
bool readDataFiles(std::span<const std::string> paths, const ReadTargets& targets, ProgressBar& bar);

// Builds the table's labels from the files' label lines as a drop in label
// template mode does, and returns the clipboard text in `labelText`.
// Returns false when a file could not be read or the list could not be built.
bool readLabelsOnly(std::span<const std::string> paths, const ReadTargets& targets, std::string& labelText);

}  // namespace korvane
