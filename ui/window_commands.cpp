/*
 * Runs commands of the main window against what the caller passes in. Filling blanks and saving
 * messages ask first and do nothing more on a cancel; copying goes straight to the clipboard. A
 * bad gap length or a failed save becomes an error line in the log, the latter with the reason
 * that writeWholeFile returns.
 */
#include "ui/window_commands.h"

#include <QFile>
#include <QSaveFile>

#include "ui/max_gap_choice.h"

namespace korvane {

void onFillBlanks(CommandContext& c, std::string& remembered)
{
    std::optional<std::string> answer =
        c.prompts.askText("Longest gap to fill, such as 10m, 2h or 1d (empty: no limit):", "Fill Blanks", remembered);
    if (!answer)
        return;
    // Kept before it is checked, so a mistyped answer comes back in the next prompt to be
    // corrected.
    remembered = *answer;
    const MaxGapChoice choice = readMaxGap(*answer);
    if (!choice.valid) {
        c.log.appendAndSelect(Severity::error, "ERROR- " + choice.problem + ".  Nothing was filled.");
        return;
    }
    c.session.fillBlanks(c.log, choice.maxGap);
    // The callback is optional; when set, it runs after the fill, so it sees the new values.
    if (c.tableChanged)
        c.tableChanged();
}

void onReportGaps(CommandContext& c)
{
    c.session.reportGaps(c.settings.readSettings().interval, c.log);
    c.log.selectLast();
}

void onCopyMessages(const ListBoxLog& messages, Clipboard& clipboard)
{
    std::string text;
    for (const std::string& line : messages.selectedLines()) {
        if (!text.empty())
            text += '\n';
        text += line;
    }
    // With nothing selected the clipboard keeps what it had.
    if (!text.empty())
        clipboard.setText(text);
}

std::string writeWholeFile(const std::string& path, const std::string& text)
{
    // Writes go to a temporary file that replaces the target only in commit, so an early return
    // leaves an existing file as it was.
    QSaveFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString().toStdString();
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        file.cancelWriting();
        return file.errorString().toStdString();
    }
    if (!file.commit())
        return file.errorString().toStdString();
    return {};
}

void onSaveMessages(CommandContext& c, const ListBoxLog& messages, FileDialogState& dialog)
{
    dialog.title = "Save the messages as";
    dialog.filters = {{"Text Files *.txt", "*.txt"}, {"All Files *.*", "*.*"}};
    dialog.defaultExtension = "txt";
    dialog.mustExist = false;
    dialog.multiSelect = false;
    dialog.fileNames.clear();
    const std::vector<std::string> files = c.prompts.chooseFiles(FileDialogKind::save, dialog);
    if (files.empty())
        return;
    const std::string& path = files.front();
    const std::string error = writeWholeFile(path, logFileText(messages.lines()));
    if (error.empty())
        c.log.appendAndSelect(Severity::info, "Saved the messages to '" + path + "'.");
    else
        c.log.appendAndSelect(Severity::error,
                              "ERROR- The messages could not be saved to '" + path + "': " + error + ".");
}

}  // namespace korvane
