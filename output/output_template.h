#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/limits.h"
#include "core/message_log.h"
#include "core/question.h"
#include "core/time_series_table.h"

namespace korvane {

// The labels of an output template line, or the reason it was refused.
struct TemplateLabels {
    std::vector<std::string> labels;
    std::string error;  // empty when the line was accepted
};

// Collects the output labels of one template line (`line` is the first line
// of the file with its line end "\n" when it had one). The first field is
// skipped, date and time names are skipped.
TemplateLabels parseOutputTemplateLine(std::string_view line);

enum class TemplateResult { set, cancelled, failed };

// The "Set Output Template" command after the file dialog: `path` is the
// chosen file (empty when none was chosen). Replaces table.outputLabels as a
// whole; asks `question` before dropping existing output labels, and leaves
// them unchanged on Cancel or on any error.
TemplateResult setOutputTemplate(TimeSeriesTable& table, std::string_view path, MessageLog& log, Question& question);

}  // namespace korvane
