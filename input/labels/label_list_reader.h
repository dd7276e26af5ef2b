#pragma once

#include <span>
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
    // continues on the next line merged.
    void addLine(std::string_view line, MessageLog& log, char delimiter = ',');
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
};

// Reads the first line of every file in `paths`, in order, and merges their
// labels. A file that cannot be read is reported ("Error opening file.") and
// passed over; `allRead` tells whether every file was read.
std::vector<std::string> mergeLabelFiles(std::span<const std::string> paths, MessageLog& log, bool& allRead);

}  // namespace korvane
