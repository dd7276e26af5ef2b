#include "ui/read_commands.h"

#include "core/limits.h"

#include <memory>
#include <optional>
#include <utility>

namespace korvane {

namespace {

void prepareDataDialog(FileDialogState& d)
{
    d.title = "Find CSV Datafile";
    d.useCsvFilters();
    d.defaultExtension = "CSV";
    d.multiSelect = true;
    d.mustExist = true;
    d.hideReadOnly = true;
    d.resizable = false;
    d.fileNames.clear();
}

void startReading(CommandContext& c, std::vector<std::string> paths, ReadOrigin origin)
{
    // The first file is read with the options as they stand when the
    // command starts; every later file with the options when it starts,
    // which the controls tell the session's plan as they change. The
    // layouts loaded are in the plan too.
    c.session.setReadSettings(c.settings.readSettings());
    c.reader.start(c.session, std::move(paths), origin);
}

}  // namespace

void onReadCsvData(CommandContext& c)
{
    if (c.reader.running()) {
        if (c.prompts.askYesNo("Are you sure you want to stop data input?", messageBoxTitle))
            c.reader.stopCurrentFile();
        return;
    }
    prepareDataDialog(c.fileDialog);
    std::vector<std::string> files = c.prompts.chooseFiles(FileDialogKind::open, c.fileDialog);
    if (files.empty()) {
        c.log.appendAndSelect(Severity::error, "ERROR- CSV file name not entered");
        return;
    }
    std::string shown = files.size() == 1 ? files.front() : folderOf(files.front());
    c.settings.setDataPath(shown);
    c.log.append(Severity::info, "Entered file '" + shown + "'");
    c.fileDialog.initialFolder = folderOf(files.front());
    startReading(c, std::move(files), ReadOrigin::command);
}

void readFileWith(CommandContext& c, std::string path, LayoutOverride layout, std::string used)
{
    if (c.reader.running())
        return;
    c.session.setReadSettings(c.settings.readSettings());
    c.log.append(Severity::info, used);
    c.reader.start(c.session, {std::move(path)}, ReadOrigin::command, std::move(layout));
}

void onDropFiles(CommandContext& c, const std::vector<std::string>& paths)
{
    // A drop while a read runs is turned away before anything changes; in
    // label template mode too, since new labels would rename the columns of
    // the rows being read.
    if (c.reader.running() || paths.empty())
        return;
    c.fileDialog.initialFolder = folderOf(paths.back());
    if (!c.settings.labelsOnly()) {
        startReading(c, paths, ReadOrigin::drop);
        return;
    }
    c.session.setReadSettings(c.settings.readSettings());
    c.session.readLabelsOnly(paths, c.clipboard, c.log);
    c.settings.setLabelsOnly(false);
    if (c.tableChanged)
        c.tableChanged();
}

void onClearCsvData(CommandContext& c)
{
    c.session.clearData();
    c.log.selectLast();
    if (c.tableChanged)
        c.tableChanged();
}

void onReadLabelTemplate(CommandContext& c)
{
    FileDialogState& d = c.fileDialog;
    d.prepareLabelTemplateOpen();
    std::vector<std::string> files = c.prompts.chooseFiles(FileDialogKind::open, d);
    const std::string path = files.empty() ? std::string() : files.front();
    if (!path.empty() && path.size() <= limits::maxPathBytes)
        c.settings.setTemplatePath(path);
    c.session.setReadSettings(c.settings.readSettings());
    c.session.readLabelTemplate(path, c.log);
    c.log.selectLast();
    if (c.tableChanged)
        c.tableChanged();
}

}  // namespace korvane
