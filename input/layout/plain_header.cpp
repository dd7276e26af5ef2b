/*
 * Picks a plain file's date format by parsing one data line with the selected format and then, if
 * that fails, with the others in list order until one reads it. Messages go through Transcript
 * straight into the decision being built, so each return hands back what was said so far. The
 * label-line checks are separate and stateless, looking only at delimiters.
 */
#include "input/layout/plain_header.h"

#include <algorithm>
#include <string>

#include "core/limits.h"
#include "core/text_fit.h"
#include "datetime/parse_date_time.h"

namespace korvane {

namespace {

// Adds text and select flag together, so index i means the same line in both vectors. It holds a
// reference, so the decision must outlive it.
class Transcript {
public:
    explicit Transcript(FormatDecision& d) : d_(d) {}
    void add(Severity severity, std::string text, bool select = false)
    {
        d_.transcript.push_back({severity, std::move(text)});
        d_.selects.push_back(select);
    }
    void failure(DateParseOutcome outcome)
    {
        std::string_view message = parseFailureMessage(outcome);
        if (!message.empty())
            add(Severity::note, std::string(message), parseFailureSelects(outcome));
    }
    // Once nothing is found, what was said along the way is an error.
    void raiseTo(Severity severity)
    {
        // Raises only: a line already more severe than the argument keeps its severity.
        for (LogLine& line : d_.transcript)
            line.severity = std::max(line.severity, severity);
    }

private:
    FormatDecision& d_;
};

}  // namespace

FormatDecision decideFormat(std::optional<std::string_view> line, std::optional<DateFormat> selected)
{
    FormatDecision decision;
    decision.format = selected;
    if (!line)
        return decision;
    DateTimeFields fields;
    Transcript said(decision);
    if (selected) {
        const DateParse parse = parseDateTime(*line, *selected, fields);
        if (parse.read())
            return decision;
        said.failure(parse.outcome);
    } else {
        said.failure(DateParseOutcome::formatMismatch);
    }
    decision.searched = true;
    // The result stays empty unless the loop finds a format; selected is a separate copy, still
    // needed to skip the one already tried.
    decision.format.reset();
    said.add(Severity::note, "Error- could not read date using specified format. Searching formats...");
    for (std::size_t i = 0; i < dateFormats.size(); ++i) {
        const auto format = static_cast<DateFormat>(i);
        // With nothing selected this is never true, so the whole list is tried.
        if (format == selected)
            continue;
        const DateParse parse = parseDateTime(*line, format, fields);
        if (parse.read()) {
            decision.format = format;
            said.add(Severity::note,
                     fitText("NOTE- find matching time format in format # " + std::to_string(formatNumber(format)),
                             limits::maxNoteBytes));
            return decision;
        }
        said.failure(parse.outcome);
        said.add(Severity::note,
                 "NOTE- Type " + std::to_string(formatNumber(format)) + " does not match the format in the file.");
    }
    said.raiseTo(Severity::error);
    said.add(Severity::error, "ERROR- could not read date from file.  Check correct format is selected.", true);
    return decision;
}

std::optional<char> labelLineDelimiter(std::string_view labelLine)
{
    // Candidate order decides, not position in the line: "a;b,c" gives a comma.
    for (char candidate : {',', ';', '\t'})
        if (labelLine.find(candidate) != std::string_view::npos)
            return candidate;
    return std::nullopt;
}

bool labelLineFitsFormat(std::string_view labelLine, char delimiter, std::optional<DateFormat> selected)
{
    const bool oneColumn =
        selected && info(*selected).family == DateFamily::fixedLayout && info(*selected).inputColumns == 1;
    // Two delimiters mean three fields: "Date,Time,Temp" passes, "Date,Temp" passes only for a
    // one-column format.
    return oneColumn || std::count(labelLine.begin(), labelLine.end(), delimiter) >= 2;
}

}  // namespace korvane
