#pragma once

#include "ui/command_context.h"

namespace korvane {

// "Save to CSV": asks for the output path (a mask when splitting) and writes
// the table on the working thread.
void onSaveCsv(CommandContext& c);

// "Set Output Template": asks for a template file whose first line chooses
// the columns written, and their order.
void onSetOutputTemplate(CommandContext& c);

// "Save to XML": asks for a path and writes the XML tree there.
void onSaveXml(CommandContext& c);

// "Fill Database": walks the metadata of the database; a failure is shown in
// a message box.
void onFillDatabase(CommandContext& c);

}  // namespace korvane
