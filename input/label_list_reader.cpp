#include "input/label_list_reader.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unordered_set>

#include "core/date_time_names.h"
#include "input/label_line.h"
#include "input/line_reader.h"

namespace korvane {

namespace {

// The first line of the file at `path`, at most maxLabelLine bytes of it;
// nothing when the file cannot be opened or read (a folder opens but cannot
// be read, and an empty line would silently clear the label list).
std::optional<std::string> readFirstLine(const std::string& path)
{
    FileHandle file = openForReading(path);
    if (!file)
        return std::nullopt;
    std::string line;
    char block[4096];
    while (line.size() < maxLabelLine) {
        std::size_t want = std::min(sizeof block, maxLabelLine - line.size());
        std::size_t got = std::fread(block, 1, want, file.get());
        if (got == 0)
            break;
        std::string_view text(block, got);
        std::size_t lf = text.find('\n');
        line.append(text.substr(0, lf == std::string_view::npos ? got : lf + 1));
        if (lf != std::string_view::npos)
            break;
    }
    if (std::ferror(file.get()) != 0)
        return std::nullopt;
    return line;
}

// The accepted and rejected lists of one call, each without repeats.
class LabelLists {
public:
    void take(std::string label, MessageLog& log)
    {
        if (label.empty() || accepted_.count(label) != 0) {
            reject(std::move(label));
            return;
        }
        log.append("Find label '" + label + "'");
        accepted_.insert(label);
        acceptedOrder_.push_back(std::move(label));
    }

    // Moves the date and time names to the rejected list, last one first.
    void dropDateTimeNames()
    {
        for (std::size_t i = acceptedOrder_.size(); i-- > 0;) {
            if (!isDateTimeName(acceptedOrder_[i]))
                continue;
            accepted_.erase(acceptedOrder_[i]);
            reject(std::move(acceptedOrder_[i]));
            acceptedOrder_.erase(acceptedOrder_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    void reportRejected(MessageLog& log) const
    {
        if (rejectedOrder_.empty())
            return;
        log.append("The following labels were rejected:");
        for (std::size_t i = 0; i < rejectedOrder_.size(); ++i) {
            std::string number = std::to_string(i + 1);
            if (number.size() < 2)
                number.insert(0, 1, '0');
            log.append(number + ": " + rejectedOrder_[i]);
        }
    }

    std::vector<std::string>& accepted() { return acceptedOrder_; }

private:
    void reject(std::string label)
    {
        if (rejected_.insert(label).second)
            rejectedOrder_.push_back(std::move(label));
    }

    std::vector<std::string> acceptedOrder_;
    std::unordered_set<std::string> accepted_;
    std::vector<std::string> rejectedOrder_;
    std::unordered_set<std::string> rejected_;
};

// The clipboard text: the labels separated by a comma and a space, the last
// one followed by a space.
std::string clipboardText(const std::vector<std::string>& labels)
{
    std::string text;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        text += labels[i];
        text += i + 1 < labels.size() ? ", " : " ";
    }
    return text;
}

}  // namespace

bool readLabelList(LabelReadMode mode, TimeSeriesTable& table, ReadingState& state, Clipboard& clipboard,
                   MessageLog& log)
{
    LabelLists lists;
    LabelLineSplitter splitter;
    std::vector<std::string> labels;
    for (const std::string& path : state.labelFiles) {
        std::optional<std::string> line = readFirstLine(path);
        if (!line) {
            log.append("Error opening file.");
            continue;
        }
        labels.clear();
        splitter.split(labelLineText(*line), labels);
        for (std::string& label : labels)
            lists.take(std::move(label), log);
    }
    lists.dropDateTimeNames();
    lists.reportRejected(log);

    switch (mode) {
    case LabelReadMode::toHeaderLabels:
        state.headerLabels = std::move(lists.accepted());
        log.appendAndSelect("The label list has been read.");
        return true;
    case LabelReadMode::toTable:
        table.labels = std::move(lists.accepted());
        log.appendAndSelect("The label list has been saved.");
        return true;
    case LabelReadMode::toClipboard:
        if (!clipboard.setText(clipboardText(lists.accepted())))
            return false;
        log.append("The label list has been sent to the clipboard.");
        table.labels = std::move(lists.accepted());
        log.appendAndSelect("The label list has been saved. The KVN is ready to receive data files.");
        return true;
    }
    return false;
}

}  // namespace korvane
