#pragma once

#include "session/layout_draft.h"
#include "ui/command_context.h"

class QWidget;

namespace korvane {

// "File Layout…": asks for a data file and shows its layout in the layout
// dialog; "Read With This Layout" there reads the file with the layout.
void onFileLayout(CommandContext& c, QWidget* parent);

// "Save Layout…" in the layout dialog: writes the layout, with its clock
// correction and the file names it is for, as a layout file.
void onSaveLayout(CommandContext& c, const LayoutDraft& draft, FileDialogState& dialog);

// "Load Layout…" in the layout dialog: reads a layout file into the dialog,
// and asks which files it is used for from now on (every read until "Clear
// Layout"); cancelling that question shows the layout without keeping it.
void onLoadLayout(CommandContext& c, LayoutDraft& draft, FileDialogState& dialog);

// "Clear Layout": the loaded layouts are no longer used.
void onClearLayout(CommandContext& c);

}  // namespace korvane
