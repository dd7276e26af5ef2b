/*
 * Fills the table's labels from label files, either one chosen path or a set of dropped ones. Both
 * ways add to the shared state.labelFiles and let readLabelList merge every file in it; the first
 * leaves the list filled for the next call, the second empties it.
 */
#include "input/label_template.h"

#include <algorithm>

namespace korvane {

namespace {

// The window shows "Entered file '...'" in a line of at most this many characters.
constexpr std::size_t maxEnteredLine = 199;

}  // namespace

bool readLabelTemplate(std::string_view path, TimeSeriesTable& table, ReadingState& state, SettingsProvider& settings,
                       Clipboard& clipboard, MessageLog& log)
{
    if (path.empty()) {
        log.append("ERROR: Label file name not entered.");
        log.selectLast();
        return false;
    }
    if (path.size() > maxLabelPath) {
        // A longer name would not fit the label file list; cutting it would name another file.
        log.append("ERROR: Label file name too long.");
        log.selectLast();
        return false;
    }
    settings.setTemplatePath(path);
    std::string entered = "Entered file '" + std::string(path) + "'";
    // The wording adds 15 bytes, so a path over 184 bytes loses its end in the log only;
    // labelFiles gets it whole.
    log.append(std::string_view(entered).substr(0, maxEnteredLine));
    state.labelFiles.emplace_back(path);
    bool ok = readLabelList(LabelReadMode::toTable, table, state, clipboard, log);
    log.selectLast();
    return ok;
}

bool readDroppedLabelFiles(std::span<const std::string> paths, TimeSeriesTable& table, ReadingState& state,
                           SettingsProvider& settings, Clipboard& clipboard, MessageLog& log)
{
    for (const std::string& path : paths) {
        if (path.size() > maxLabelPath) {
            log.append("ERROR: Label file name too long.");
            continue;
        }
        state.labelFiles.push_back(path);
    }
    // Paths left by earlier templates are sorted in and read as well.
    std::sort(state.labelFiles.begin(), state.labelFiles.end());
    bool ok = readLabelList(LabelReadMode::toClipboard, table, state, clipboard, log);
    // Done even when the clipboard refused the text, so the next drop starts with an empty list.
    state.labelFiles.clear();
    settings.setLabelsOnly(false);
    log.append(settings.labelsOnly() ? "Label template mode enabled." : "Label template mode disabled.");
    return ok;
}

}  // namespace korvane
