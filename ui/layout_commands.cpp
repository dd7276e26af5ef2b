#include "ui/layout_commands.h"

#include <fstream>
#include <iterator>

#include "core/text.h"
#include "ui/file_layout_dlg.h"
#include "ui/read_commands.h"
#include "ui/window_commands.h"

namespace korvane {

namespace {

// Prepares the dialog state for layout files. An existing file is demanded when opening, while a
// save may name a new one.
void useLayoutFilters(FileDialogState& d, FileDialogKind kind)
{
    d.filters = {{"Layout Files *.layout", "*.layout"}, {"All Files *.*", "*.*"}};
    d.defaultExtension = "layout";
    d.mustExist = kind == FileDialogKind::open;
    d.multiSelect = false;
    d.fileNames.clear();
}

std::optional<std::string> readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // A layout is a few lines; a huge file is no layout.
    std::string text;
    // Reads at most 1048576 bytes and cuts off the rest. gcount() then gives the true length, so a
    // 300-byte file ends as 300 characters.
    text.resize(1 << 20);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

}  // namespace

void onFileLayout(CommandContext& c, QWidget* parent)
{
    FileDialogState& d = c.fileDialog;
    d.title = "Choose a data file to show its layout";
    d.useCsvFilters();
    d.defaultExtension = "CSV";
    d.multiSelect = false;
    d.mustExist = true;
    d.fileNames.clear();
    const std::vector<std::string> files = c.prompts.chooseFiles(FileDialogKind::open, d);
    if (files.empty())
        return;
    const std::string path = files.front();
    d.initialFolder = folderOf(path);
    c.session.setReadSettings(c.settings.readSettings());
    LayoutDraft editor = c.session.draftLayout(path);
    FileDialogState layoutDialog = d;
    FileLayoutDlg dialog(
        editor, {[&] { onSaveLayout(c, editor, layoutDialog); }, [&] { onLoadLayout(c, editor, layoutDialog); }},
        parent);
    if (dialog.exec() != QDialog::Accepted || !editor.layout() || c.reader.running())
        return;
    readFileWith(c, path, editor.readOverride(), "Reading with the layout set in the File Layout dialog.");
}

void onSaveLayout(CommandContext& c, const LayoutDraft& editor, FileDialogState& d)
{
    const std::string text = editor.saveText();
    if (text.empty())
        return;
    d.title = "Save the layout as";
    useLayoutFilters(d, FileDialogKind::save);
    const std::vector<std::string> files = c.prompts.chooseFiles(FileDialogKind::save, d);
    if (files.empty())
        return;
    const std::string error = writeWholeFile(files.front(), text);
    if (error.empty())
        c.log.appendAndSelect(Severity::info, "Saved the layout to '" + files.front() + "'.");
    else
        c.log.appendAndSelect(Severity::error,
                              "ERROR- The layout could not be saved to '" + files.front() + "': " + error + ".");
}

void onLoadLayout(CommandContext& c, LayoutDraft& editor, FileDialogState& d)
{
    d.title = "Load a layout";
    useLayoutFilters(d, FileDialogKind::open);
    const std::vector<std::string> files = c.prompts.chooseFiles(FileDialogKind::open, d);
    if (files.empty())
        return;
    const std::string& path = files.front();
    const std::optional<std::string> text = readText(path);
    if (!text) {
        c.log.appendAndSelect(Severity::error, "ERROR- The layout file '" + path + "' could not be read.");
        return;
    }
    if (!editor.load(*text)) {
        c.log.appendAndSelect(Severity::error, "ERROR- '" + path + "': " + editor.problem());
        return;
    }
    const std::optional<std::string> glob =
        c.prompts.askText("Use this layout from now on for the files named (a pattern such as roof-*.csv; * for every "
                          "file):",
                          "Load Layout", editor.filesGlob());
    if (!glob || glob->empty())
        return;
    const std::string source(baseName(path));
    c.session.loadLayout(editor.loadedOverride(source, *glob));
    c.log.appendAndSelect(Severity::info, "Layout '" + source + "' loaded for the files " + *glob +
                                              "; it is used for them until Clear Layout.");
}

void onClearLayout(CommandContext& c)
{
    if (!c.session.clearLoadedLayouts())
        return;
    c.log.appendAndSelect(Severity::info, "Loaded layouts cleared: files are read with their detected layouts.");
}

}  // namespace korvane
