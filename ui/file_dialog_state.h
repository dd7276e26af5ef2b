#pragma once

#include <string>
#include <vector>

namespace korvane {

// One entry of a file dialog's type list: what the user reads, and the
// pattern it stands for.
struct FileFilter {
    std::string description;
    std::string pattern;

    bool operator==(const FileFilter&) const = default;
};

// The record every open and save dialog of the main window shares. It keeps
// its contents from one command to the next; each command sets the title,
// filters, default extension and flags it needs before showing a dialog.
struct FileDialogState {
    std::vector<FileFilter> filters{{"CSV Files *.csv", "*.csv"}, {"All Files *.*", "*.*"}};
    int selectedFilter = 1;              // 1 for the first filter
    std::vector<std::string> fileNames;  // what the last dialog returned; emptied before a dialog opens
    std::string initialFolder;           // where the next dialog opens
    std::string title;
    bool mustExist = true;
    bool multiSelect = true;
    bool hideReadOnly = true;
    bool resizable = false;
    std::string defaultExtension = "CSV";

    // Filters for CSV files, then all files.
    void useCsvFilters();
    // One existing CSV file whose first line is a label template (the label
    // and output template commands).
    void prepareLabelTemplateOpen();
    // The initial contents: the folder "c:\zelvo" where it exists, else the
    // user's home folder.
    static FileDialogState initial();
};

// The folder part of a path (without the final separator), or "" when the
// path names no folder.
std::string folderOf(const std::string& path);

}  // namespace korvane
