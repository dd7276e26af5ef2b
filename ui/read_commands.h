#pragma once

#include <string>
#include <vector>

#include "ui/command_context.h"

namespace korvane {

// "Read CSV Data": asks for data files and starts reading them in the
// dialog's order; while a read runs the same button asks whether to stop
// the file being read.
void onReadCsvData(CommandContext& c);

// Files dropped onto the window: read as data files, or with "Labels Only"
// ticked merged into a label template. Turned away while a read runs.
void onDropFiles(CommandContext& c, const std::vector<std::string>& paths);

// Reads one file with `layout` (its read options are taken from the
// controls when the read starts); `used` names in the log where the layout
// came from.
void readFileWith(CommandContext& c, std::string path, LayoutOverride layout, std::string used);

// "Clear CSV Data": the table loses its rows and labels; the output template stays.
void onClearCsvData(CommandContext& c);

// "Read Label Template": asks for a template file and adds its labels.
void onReadLabelTemplate(CommandContext& c);

}  // namespace korvane
