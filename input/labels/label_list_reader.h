#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/message_log.h"
#include "input/labels/label_line.h"

namespace korvane {

// The label lines of files merged into one list: every label announced as it
// is found ("Find label '...'"), repeats, empty labels and the date and time
// names left out and listed as rejected.
class LabelMerge {
public:
    // Merges the labels of one label line (as labelLineText gives it), split
    // at `delimiter`. A quoted label still open at the end of the line
    // continues on the next line merged. A non-empty `prefix` goes before
    // every label that is not empty or a date or time name.
    void addLine(std::string_view line, MessageLog& log, char delimiter = ',', std::string_view prefix = {});
    // Labels that name a file's timestamp: dropped at the end with the date
    // and time names, unless a channel of another file carries them too.
    void addTimestampLabels(const std::vector<std::string>& labels);
    // Merges labels that are already split (a detected label row).
    void addLabels(const std::vector<std::string>& labels, MessageLog& log);
    // Drops the date and time names, reports every rejected label and
    // returns the list.
    std::vector<std::string> finish(MessageLog& log);

private:
    void take(std::string label, MessageLog& log);
    void reject(std::string label);

    LabelLineSplitter splitter_;
    std::vector<std::string> accepted_;
    std::vector<std::string> rejected_;
    std::unordered_set<std::string> acceptedSet_;
    std::unordered_set<std::string> rejectedSet_;
    std::unordered_set<std::string> timestampLabels_;
};

}  // namespace korvane
