/*
 * Prepares the shared file dialog record and splits folders from paths.
 */
#include "ui/file_dialog_state.h"

#include <QDir>
#include <QFile>

namespace korvane {

void FileDialogState::useCsvFilters()
{
    filters = {{"CSV Files *.csv", "*.csv"}, {"All Files *.*", "*.*"}};
}

// selectedFilter and initialFolder keep what the previous command left.
void FileDialogState::prepareLabelTemplateOpen()
{
    useCsvFilters();
    defaultExtension = "CSV";
    mustExist = true;
    multiSelect = false;
    hideReadOnly = false;
    resizable = false;
    title = "Find Label Template File";
    fileNames.clear();
}

FileDialogState FileDialogState::initial()
{
    FileDialogState state;
    QString folder = QDir::homePath();
#ifdef Q_OS_WIN
    if (QDir zelvo(QStringLiteral("c:\\zelvo")); zelvo.exists())
        folder = zelvo.absolutePath();
#endif
    state.initialFolder = QFile::encodeName(folder).toStdString();
    return state;
}

std::string folderOf(const std::string& path)
{
    // Either separator counts, so "c:\data/a.csv" gives "c:\data".
    auto slash = path.find_last_of("/\\");
    if (slash == std::string::npos)
        return {};
    // The root keeps its separator: "/a.csv" gives "/", since "" would mean no folder.
    if (slash == 0)
        return path.substr(0, 1);
    return path.substr(0, slash);
}

}  // namespace korvane
