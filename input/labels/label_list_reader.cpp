#include "input/labels/label_list_reader.h"

#include <algorithm>

#include "core/date_time_names.h"
#include "core/limits.h"
#include "core/text_fit.h"
#include "input/labels/label_line.h"

namespace korvane {
namespace {

// A label as a log line shows it, between `quote`s: whole when short, else
// its first bytes (never cut inside a UTF-8 character) and its length.
std::string shownLabel(std::string_view label, std::string_view quote = {})
{
    const std::string quoted = std::string(quote) + fitText(label, limits::maxQuotedLineBytes);
    if (label.size() <= limits::maxQuotedLineBytes)
        return quoted + std::string(quote);
    return quoted + "..." + std::string(quote) + " (" + std::to_string(label.size()) + " bytes)";
}

}  // namespace

void LabelMerge::addLine(std::string_view line, MessageLog& log, char delimiter, std::string_view prefix)
{
    std::vector<std::string> labels;
    // A new splitter would lose a quoted label begun on an earlier line, so while one is open the
    // old delimiter stays in force.
    if (splitter_.delimiter() != delimiter && !splitter_.quoteOpen())
        splitter_ = LabelLineSplitter(delimiter);
    splitter_.split(labelLineText(line), labels);
    for (std::string& label : labels) {
        if (!prefix.empty() && !label.empty() && !isDateTimeName(label))
            label.insert(0, prefix);
        take(std::move(label), log);
    }
}

void LabelMerge::addTimestampLabels(const std::vector<std::string>& labels)
{
    timestampLabels_.insert(labels.begin(), labels.end());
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
    log.append(Severity::info, "Find label " + shownLabel(label, "'"));
    acceptedSet_.insert(label);
    accepted_.push_back(std::move(label));
}

void LabelMerge::reject(std::string label)
{
    // A label is listed once however often it is turned down; one met twice is both accepted and
    // listed as rejected.
    if (rejectedSet_.insert(label).second)
        rejected_.push_back(std::move(label));
}

std::vector<std::string> LabelMerge::finish(MessageLog& log)
{
    // The date and time names go last to first.
    for (std::size_t i = accepted_.size(); i-- > 0;) {
        if (!isDateTimeName(accepted_[i]) && timestampLabels_.count(accepted_[i]) == 0)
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
            log.append(Severity::info, number + ": " + shownLabel(rejected_[i]));
        }
    }
    return std::move(accepted_);
}

}  // namespace korvane
