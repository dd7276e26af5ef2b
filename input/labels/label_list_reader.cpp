#include "input/labels/label_list_reader.h"

#include <algorithm>

#include "core/date_time_names.h"
#include "core/limits.h"
#include "input/labels/label_line.h"
#include "input/source/byte_source.h"
#include "input/source/line_blocks.h"

namespace korvane {

namespace {

// The first line of the file at `path`; nothing when the file cannot be
// opened or read, or its first line is longer than a label line may be.
std::optional<std::string> readFirstLine(const std::string& path)
{
    std::string error;
    std::optional<ByteSource> source = ByteSource::open(path, error);
    if (!source)
        return std::nullopt;
    LineBlockReader reader(*source, limits::maxLabelLineBytes, 64 * 1024);
    std::string_view block;
    if (!reader.next(block))
        return reader.readError() || reader.lineTooLong() ? std::nullopt : std::optional<std::string>(std::string());
    Line line;
    LineCursor(block).next(line);
    return std::string(line.text);
}

}  // namespace

void LabelMerge::addLine(std::string_view line, MessageLog& log, char delimiter)
{
    std::vector<std::string> labels;
    if (splitter_.delimiter() != delimiter && !splitter_.quoteOpen())
        splitter_ = LabelLineSplitter(delimiter);
    splitter_.split(labelLineText(line), labels);
    for (std::string& label : labels)
        take(std::move(label), log);
}

void LabelMerge::addLabels(const std::vector<std::string>& labels, MessageLog& log)
{
    for (const std::string& label : labels)
        take(label, log);
}

void LabelMerge::take(std::string label, MessageLog& log)
{
    if (label.empty() || acceptedSet_.count(label) != 0) {
        reject(std::move(label));
        return;
    }
    log.append(Severity::info, "Find label '" + label + "'");
    acceptedSet_.insert(label);
    accepted_.push_back(std::move(label));
}

void LabelMerge::reject(std::string label)
{
    if (rejectedSet_.insert(label).second)
        rejected_.push_back(std::move(label));
}

std::vector<std::string> LabelMerge::finish(MessageLog& log)
{
    // The date and time names go last to first.
    for (std::size_t i = accepted_.size(); i-- > 0;) {
        if (!isDateTimeName(accepted_[i]))
            continue;
        acceptedSet_.erase(accepted_[i]);
        reject(std::move(accepted_[i]));
        accepted_.erase(accepted_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (!rejected_.empty()) {
        log.append(Severity::info, "The following labels were rejected:");
        for (std::size_t i = 0; i < rejected_.size(); ++i) {
            std::string number = std::to_string(i + 1);
            if (number.size() < 2)
                number.insert(0, 1, '0');
            log.append(Severity::info, number + ": " + rejected_[i]);
        }
    }
    return std::move(accepted_);
}

std::vector<std::string> mergeLabelFiles(std::span<const std::string> paths, MessageLog& log, bool& allRead)
{
    allRead = true;
    LabelMerge merge;
    for (const std::string& path : paths) {
        std::optional<std::string> line = readFirstLine(path);
        if (!line) {
            log.append(Severity::error, "Error opening file.");
            allRead = false;
            continue;
        }
        merge.addLine(*line, log);
    }
    return merge.finish(log);
}

}  // namespace korvane
