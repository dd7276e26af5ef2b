#include "ui/save_commands.h"

#include "session/database_walk.h"

namespace korvane {

namespace {

// A save dialog: no overwrite question, no existence checks.
void prepareSaveDialog(FileDialogState& d, std::string title, bool resizable)
{
    // The state outlives the command, so these fields are set anew each time; filters and default
    // extension are left to the caller.
    d.title = std::move(title);
    d.mustExist = false;
    d.multiSelect = false;
    d.hideReadOnly = false;
    d.resizable = resizable;
    d.fileNames.clear();
}

std::string firstOf(const std::vector<std::string>& files)
{
    return files.empty() ? std::string() : files.front();
}

}  // namespace

void onSaveCsv(CommandContext& c)
{
    FileDialogState& d = c.fileDialog;
    prepareSaveDialog(d, c.settings.splitting() ? "Enter CSV file mask:" : "Enter CSV file name:", false);
    d.useCsvFilters();
    d.defaultExtension = "CSV";
    std::string path = firstOf(c.prompts.chooseFiles(FileDialogKind::save, d));
    if (path.empty()) {
        c.log.appendAndSelect(Severity::error, "ERROR: CSV save file name not entered.  No data was saved.");
        return;
    }
    // The save runs on the working thread, so that the window keeps painting
    // and shows how far it has come; the table does not change meanwhile.
    c.reader.startJob([&session = c.session, path,
                       settings = c.settings.saveSettings()](MessageLog& log, const ReadWorker::Progress& progress) {
        // The job holds its own path and the settings taken at the click, so later changes to the
        // controls do not reach a running save. The session is held by reference and must outlive
        // the job. The result becomes the flag of the worker's finished event.
        return session.saveCsv(path, settings, log, progress);
    });
}

void onSetOutputTemplate(CommandContext& c)
{
    FileDialogState& d = c.fileDialog;
    d.prepareLabelTemplateOpen();
    std::string path = firstOf(c.prompts.chooseFiles(FileDialogKind::open, d));
    if (!path.empty())
        c.settings.setTemplatePath(path);
    // Called even when no file was chosen; the path kept in the settings is then left as it was.
    c.session.setOutputTemplate(path, c.question, c.log);
}

void onSaveXml(CommandContext& c)
{
    FileDialogState& d = c.fileDialog;
    prepareSaveDialog(d, "Enter name of XML file to save data to:", true);
    d.filters = {{"XML Files *.xml", "*.xml"}, {"All Files *.*", "*.*"}};
    d.defaultExtension = "XML";
    std::string path = firstOf(c.prompts.chooseFiles(FileDialogKind::save, d));
    if (path.empty()) {
        c.log.appendAndSelect(Severity::error, "ERROR- XML save file name not entered");
        return;
    }
    c.session.saveXml(path, c.log);
}

void onFillDatabase(CommandContext& c)
{
    if (const std::optional<std::string> error = fillDatabase())
        c.prompts.inform(*error, messageBoxTitle);
}

}  // namespace korvane
