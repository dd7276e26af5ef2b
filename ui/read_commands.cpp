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
    // command starts; every later file with the options when it starts. The
    // layouts loaded when the read starts are used for the files they match.
    ControlSettings& settings = c.settings;
    MessageLog& log = c.reader.workLog();
    auto first = std::make_shared<std::optional<ReadSettings>>(settings.readSettings());
    c.reader.start(c.session, std::move(paths), origin,
                   [&settings, &log, first, layouts = c.layouts](const std::string& path) {
                       auto taken = std::exchange(*first, std::nullopt);
                       const ReadSettings read = taken ? *taken : settings.latestReadSettings();
                       LoadedLayouts::Use use = layouts.settingsFor(path, read);
                       if (!use.source.empty())
                           log.append(Severity::info, layoutUsedLine(use.source, use.glob));
                       return use.settings;
                   });
}

// The settings label files are read with: the loaded layouts that match them.
SettingsForFile labelFileSettings(CommandContext& c)
{
    return [read = c.settings.readSettings(), layouts = c.layouts](const std::string& path) {
        return layouts.settingsFor(path, read).settings;
    };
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

void readFileWith(CommandContext& c, std::string path, FileReadSettings settings, std::string used)
{
    if (c.reader.running())
        return;
    settings.read = c.settings.readSettings();
    MessageLog& log = c.reader.workLog();
    c.reader.start(c.session, {std::move(path)}, ReadOrigin::command,
                   [&log, settings, used = std::move(used)](const std::string&) {
                       log.append(Severity::info, used);
                       return settings;
                   });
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
    c.session.readLabelsOnly(paths, c.clipboard, c.log, labelFileSettings(c));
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
    c.session.readLabelTemplate(path, c.log, labelFileSettings(c));
    c.log.selectLast();
    if (c.tableChanged)
        c.tableChanged();
}

}  // namespace korvane
