/*
 * Puts the window's questions to the user in modal Qt dialogs and turns the answers into plain C++
 * values. Texts come in through toQt, and file paths go through QFile's encoding both ways. For a
 * file dialog, FileDialogState carries both the request and the result: its fields set the dialog
 * up, and an accepted choice is written back into it. Cancelling yields an empty list, false,
 * Answer::cancel or no text.
 */
#include "ui/user_prompts.h"

#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "ui/qt_text.h"

namespace korvane {

namespace {

// "CSV Files *.csv" with "*.csv" becomes "CSV Files *.csv (*.csv)"; the
// dialog is told to hide the part in brackets. "*.*" matches every file.
QStringList nameFilters(const FileDialogState& state)
{
    QStringList list;
    for (const FileFilter& f : state.filters) {
        QString pattern = f.pattern == "*.*" ? QStringLiteral("*") : toQt(f.pattern);
        list << toQt(f.description) + QStringLiteral(" (") + pattern + QStringLiteral(")");
    }
    return list;
}

}  // namespace

std::vector<std::string> SystemPrompts::chooseFiles(FileDialogKind kind, FileDialogState& state)
{
    QFileDialog dialog(parent_, toQt(state.title), QFile::decodeName(state.initialFolder.c_str()));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // The dialog accepts the name of an existing file without asking; what happens to that file is
    // left to the caller.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::ReadOnly, false);
    QStringList filters = nameFilters(state);
    dialog.setNameFilters(filters);
    // selectedFilter counts from 1: with 2 the second filter is preselected, and a number outside
    // the list leaves the dialog's own choice.
    if (state.selectedFilter >= 1 && state.selectedFilter <= filters.size())
        dialog.selectNameFilter(filters[state.selectedFilter - 1]);
    dialog.setDefaultSuffix(toQt(dialogSuffix(state)));
    if (kind == FileDialogKind::save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        if (state.multiSelect)
            dialog.setFileMode(state.mustExist ? QFileDialog::ExistingFiles : QFileDialog::AnyFile);
        else
            dialog.setFileMode(state.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    }
    // Cleared before the dialog runs, so after a cancel no earlier choice remains, while
    // selectedFilter keeps its value.
    state.fileNames.clear();
    if (dialog.exec() != QDialog::Accepted)
        return {};
    state.selectedFilter = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    for (const QString& path : dialog.selectedFiles())
        state.fileNames.push_back(QFile::encodeName(path).toStdString());
    return state.fileNames;
}

bool SystemPrompts::askYesNo(std::string_view text, std::string_view title)
{
    return QMessageBox::question(parent_, toQt(title), toQt(text), QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

Answer SystemPrompts::askOkCancel(std::string_view text, std::string_view title)
{
    auto button = QMessageBox::question(parent_, toQt(title), toQt(text), QMessageBox::Ok | QMessageBox::Cancel);
    return button == QMessageBox::Ok ? Answer::ok : Answer::cancel;
}

void SystemPrompts::inform(std::string_view text, std::string_view title)
{
    QMessageBox::warning(parent_, toQt(title), toQt(text), QMessageBox::Ok);
}

bool SystemPrompts::askDiscard(std::string_view text, std::string_view title)
{
    QMessageBox box(QMessageBox::Question, toQt(title), toQt(text), QMessageBox::Discard | QMessageBox::Cancel,
                    parent_);
    // Pressing Enter straight away picks Cancel, so discarding takes a deliberate choice.
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Discard;
}

std::optional<std::string> SystemPrompts::askText(std::string_view label, std::string_view title,
                                                  std::string_view initial)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent_, toQt(title), toQt(label), QLineEdit::Normal, toQt(initial), &ok);
    // The flag tells a cancel from a confirmed empty line, which is still an answer.
    if (!ok)
        return std::nullopt;
    return toLocal(text);
}

std::string dialogSuffix(const FileDialogState& state)
{
    std::string suffix = state.defaultExtension;
    // Changes the letters A to Z only, whatever the locale; digits and other bytes stay as they
    // are.
    for (char& c : suffix)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return suffix;
}

}  // namespace korvane
