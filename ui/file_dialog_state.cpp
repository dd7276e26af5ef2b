#include "ui/file_dialog_state.h"

#include <QDir>
#include <QFile>

namespace korvane {

void FileDialogState::useCsvFilters()
{
    filters = {{"CSV Files *.csv", "*.csv"}, {"All Files *.*", "*.*"}};
}

FileDialogState FileDialogState::initial()
{
    FileDialogState state;
    QDir zelvo(QStringLiteral("c:\\zelvo"));
    state.initialFolder = QFile::encodeName(zelvo.exists() ? zelvo.absolutePath() : QDir::homePath()).toStdString();
    return state;
}

std::string folderOf(const std::string& path)
{
    auto slash = path.find_last_of("/\\");
    if (slash == std::string::npos)
        return {};
    if (slash == 0)
        return path.substr(0, 1);
    return path.substr(0, slash);
}

} // namespace korvane
