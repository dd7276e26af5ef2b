#include "ui/read_commands.h"

#include <chrono>

#include "input/csv_reader.h"
#include "input/label_template.h"
#include "input/read_path.h"

namespace korvane {

namespace {

long long nowSeconds()
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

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

// Reads one chosen file as the read command does: XML paths into the tree,
// anything else as a data file with its result line.
void readChosenFile(CommandContext& c, const std::string& path)
{
    if (isXmlPath(path)) {
        readXmlPath(c.xml, path, c.log);
        return;
    }
    c.log.append("Reading file " + path);
    switch (readCsvFile(path, c.table, c.settings, c.host, c.log)) {
    case ReadResult::Stopped:
        c.log.append("Data entry stopped by manual command.");
        c.host.state().stopRequested = false;
        break;
    case ReadResult::Failed:
        c.log.append("There was an error while reading data.");
        break;
    case ReadResult::Finished:
        c.log.append("Finished reading file.");
        break;
    }
}

void readDroppedDataFiles(CommandContext& c, const std::vector<std::string>& paths, bool& abandoned)
{
    ReadingState& state = c.host.state();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (state.readBusy) {
            abandoned = true;
            return;
        }
        if (c.filesProgress)
            c.filesProgress(i, paths.size());
        state.readBusy = true;
        ReadResult result = readCsvFile(paths[i], c.table, c.settings, c.host, c.log);
        state.readBusy = false;
        if (result == ReadResult::Stopped) {
            c.log.append("Data entry stopped by manual command.");
            state.stopRequested = false;
        } else if (result == ReadResult::Failed) {
            c.log.append("There was an error while reading data.  Please check that this is a valid data file.");
        } else {
            c.log.append("Finished reading file.");
        }
    }
}

}  // namespace

std::string readElapsedLine(long long seconds)
{
    std::string line = "Elapsed time for read: ";
    line.append(std::to_string(seconds / 60 % 60)).append(":").append(std::to_string(seconds % 60));
    return line;
}

std::string dropElapsedLine(long long seconds)
{
    auto twoDigits = [](long long n) {
        std::string text = std::to_string(n);
        if (text.size() < 2)
            text.insert(text.begin(), '0');
        return text;
    };
    std::string line = "Total elapsed time: ";
    line.append(twoDigits(seconds / 60 % 60)).append(":").append(twoDigits(seconds % 60));
    return line;
}

void onReadCsvData(CommandContext& c)
{
    ReadingState& state = c.host.state();
    if (state.readBusy) {
        if (c.prompts.askYesNo("Are you sure you want to stop data input?", messageBoxTitle))
            state.stopRequested = true;
        return;
    }
    state.readBusy = true;
    prepareDataDialog(c.fileDialog);
    std::vector<std::string> files = c.prompts.chooseFiles(FileDialogKind::open, c.fileDialog);
    if (files.empty()) {
        c.log.appendAndSelect("ERROR- CSV file name not entered");
        state.readBusy = false;
        return;
    }
    std::string shown = files.size() == 1 ? files.front() : folderOf(files.front());
    c.settings.setDataPath(shown);
    c.log.append("Entered file '" + shown + "'");
    c.fileDialog.initialFolder = folderOf(files.front());

    c.host.setReadingState(true);
    long long start = nowSeconds();
    for (std::size_t i = 0; i < files.size() && !state.stopRequested; ++i) {
        if (c.filesProgress)
            c.filesProgress(i, files.size());
        readChosenFile(c, files[i]);
    }
    c.host.setReadingState(false);
    state.readBusy = false;
    c.log.appendAndSelect(readElapsedLine(nowSeconds() - start));
}

void onDropFiles(CommandContext& c, const std::vector<std::string>& paths)
{
    ReadingState& state = c.host.state();
    // A drop while a read runs is turned away before anything changes; in
    // label template mode too, since new labels would rename the columns of
    // the rows being read.
    if (state.readBusy || paths.empty())
        return;
    c.host.setReadingState(true);
    long long start = nowSeconds();
    if (!c.settings.labelsOnly()) {
        bool abandoned = false;
        readDroppedDataFiles(c, paths, abandoned);
        if (abandoned)
            return;
    } else {
        readDroppedLabelFiles(paths, c.table, state, c.settings, c.clipboard, c.log);
    }
    c.fileDialog.initialFolder = folderOf(paths.back());
    c.host.setReadingState(false);
    if (paths.size() > 1)
        c.log.append("Finished reading files");
    long long elapsed = nowSeconds() - start;
    if (elapsed > 15)
        c.log.append(dropElapsedLine(elapsed));
    c.log.selectLast();
}

void onClearCsvData(CommandContext& c)
{
    c.table.clearRows();
    c.table.clearLabels();
    c.log.selectLast();
}

void onReadLabelTemplate(CommandContext& c)
{
    FileDialogState& d = c.fileDialog;
    d.prepareLabelTemplateOpen();
    std::vector<std::string> files = c.prompts.chooseFiles(FileDialogKind::open, d);
    readLabelTemplate(files.empty() ? std::string() : files.front(), c.table, c.host.state(), c.settings, c.clipboard,
                      c.log);
}

}  // namespace korvane
