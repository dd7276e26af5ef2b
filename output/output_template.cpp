#include "output/output_template.h"

#include <string>

#include "core/date_time_names.h"
#include "core/quoted_name.h"
#include "core/text_fit.h"
#include "output/first_line.h"

namespace korvane {
namespace {

constexpr std::size_t maxMessage = limits::maxEnteredLineBytes;
constexpr std::size_t maxTemplateLine = limits::maxTemplateLineBytes;
constexpr std::size_t maxTemplateLabel = limits::maxTemplateLabelBytes;

constexpr std::string_view notChanged = "  Output labels were not changed.";

std::size_t skipSpaces(std::string_view line, std::size_t pos)
{
    while (pos < line.size() && line[pos] == ' ')
        ++pos;
    return pos;
}

// Drops one last character below '0' or at 128 and above: the line end of
// the last label, a trailing space, bracket, full stop or percent sign.
std::string_view dropLastCharacter(std::string_view label)
{
    if (!label.empty()) {
        // Just one character goes: "RH%" between commas becomes "RH", while "RH%\n" at the end of
        // the line becomes "RH%".
        auto last = static_cast<unsigned char>(label.back());
        if (last < '0' || last >= 128)
            label.remove_suffix(1);
    }
    return label;
}

TemplateLabels refused(std::string why)
{
    // The labels stay empty and the error is never empty, which is how the caller tells a refusal
    // from an accepted line.
    return {{}, "ERROR: " + std::move(why) + std::string(notChanged)};
}

}  // namespace

TemplateLabels parseOutputTemplateLine(std::string_view line)
{
    std::size_t comma = line.find(',');
    if (comma == std::string_view::npos)
        return refused("Output template line has no comma, so it names no labels.");
    TemplateLabels result;
    std::size_t pos = skipSpaces(line, comma + 1);
    while (pos < line.size()) {
        std::size_t next = line.find(',', pos);
        bool last = next == std::string_view::npos;
        // This also lets a line end in a comma: in "x,Temp,\n" only the "\n" is left after the
        // last comma, and the result is "Temp".
        if (last && line.size() - pos < 2)
            break;  // a single character without a line end is not a label
        std::string_view raw = line.substr(pos, last ? std::string_view::npos : next - pos);
        std::string_view label = dropLastCharacter(raw);
        // Two commas in a row end up here, and so does a field such as "%" whose single character
        // was dropped.
        if (label.empty())
            return refused("Output template line has an empty label.");
        if (label.size() > maxTemplateLabel)
            return refused("Output template label longer than " + std::to_string(maxTemplateLabel) + " characters.");
        // Tested after the drop, so a name at the end of the line is compared without its line
        // end.
        if (!isDateTimeName(label))
            result.labels.emplace_back(label);
        if (last)
            break;
        pos = skipSpaces(line, next + 1);
    }
    return result;
}

TemplateResult setOutputTemplate(TimeSeriesTable& table, std::string_view path, MessageLog& log, Question& question)
{
    if (path.empty()) {
        log.append(Severity::error, "CSV file name not entered");
        log.appendAndSelect(Severity::error, "Error opening CSV file");
        return TemplateResult::failed;
    }
    log.append(Severity::info, fitText("Entered file " + quotedName(path), maxMessage));
    std::optional<FirstLine> first = readFirstLine(std::string(path), maxTemplateLine);
    if (!first) {
        log.appendAndSelect(Severity::error, "Error opening CSV file");
        return TemplateResult::failed;
    }
    log.append(Severity::info, "find labels:");
    TemplateLabels found =
        first->tooLong ? refused("Output template line longer than " + std::to_string(maxTemplateLine) + " characters.")
                       : parseOutputTemplateLine(first->text);
    if (!found.error.empty()) {
        log.appendAndSelect(Severity::error, found.error);
        return TemplateResult::failed;
    }
    if (!table.outputLabels.empty() &&
        question.ask("Output labels already exist- delete before continuing?", "Output labels") == Answer::cancel)
        return TemplateResult::cancelled;
    for (const std::string& label : found.labels)
        log.append(Severity::info, label);
    table.outputLabels = std::move(found.labels);
    return TemplateResult::set;
}

}  // namespace korvane
