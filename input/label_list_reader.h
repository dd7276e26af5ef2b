#pragma once

#include <string>
#include <string_view>

#include "core/message_log.h"
#include "core/reading_host.h"
#include "core/time_series_table.h"

namespace korvane {

// Where readLabelList puts the merged label list.
enum class LabelReadMode {
    toClipboard = 0,     // the clipboard as text, then the table's labels (labels-only drop)
    toTable = 1,         // the table's labels (label template)
    toHeaderLabels = 2,  // the reading state's headerLabels (a data file's header)
};

// The system clipboard, holding plain 8-bit text. The window gives the real
// one; MemoryClipboard serves tests and the batch front end.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Replaces the clipboard's content. False when no memory for the text
    // could be had; the clipboard is then left as it was.
    virtual bool setText(std::string_view text) = 0;
};

class MemoryClipboard : public Clipboard {
public:
    bool setText(std::string_view newText) override
    {
        if (failNext) {
            failNext = false;
            return false;
        }
        text.assign(newText);
        ++writes;
        return true;
    }

    std::string text;
    int writes = 0;
    bool failNext = false;  // lets a test simulate a clipboard without memory
};

// Reads the first line of every file in state.labelFiles, in list order, and
// merges their labels into one list without repeats, empty labels and the
// date and time names; reports every label found and every one rejected, and
// stores the list as `mode` says. Returns false only when the clipboard
// refuses the text (mode toClipboard); nothing is changed then. A file that
// cannot be opened is reported and passed over.
bool readLabelList(LabelReadMode mode, TimeSeriesTable& table, ReadingState& state, Clipboard& clipboard,
                   MessageLog& log);

}  // namespace korvane
