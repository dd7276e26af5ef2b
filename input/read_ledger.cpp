#include "input/read_ledger.h"

#include "core/limits.h"

namespace korvane {

namespace {

std::string fieldName(std::size_t field, std::span<const FieldRole> fields)
{
    // Fields count from 0 and columns in messages from 1: field 2 labelled Usage reads as column 3
    // "Usage". A field without a role or label gets its number alone.
    std::string name = "column " + std::to_string(field + 1);
    if (field < fields.size() && !fields[field].label.empty())
        name += " \"" + fields[field].label + "\"";
    return name;
}

std::string numbers(std::uint64_t count)
{
    return std::to_string(count) + (count == 1 ? " number" : " numbers");
}

// Why numbers in fields of one fate were read past.
const char* reasonOf(FieldFate fate)
{
    switch (fate) {
    case FieldFate::text:
        return "it is read as a column of text";
    case FieldFate::notInTable:
        return "the table has no column for its label";
    case FieldFate::unlabelled:
        return "it has no label of its own";
    case FieldFate::timeLabel:
        return "its label names a date or time, never a channel";
    case FieldFate::otherTimestamp:
        return "it was taken at the times of another timestamp of the line";
    case FieldFate::taken:
    case FieldFate::time:
    case FieldFate::index:
        break;
    }
    return "it is not a channel";
}

}  // namespace

// Moves the numbers of index fields from passedColumns to passedIndex, leaving the sum of the two
// unchanged. With passedInField {0, 40, 2} and field 1 an index, 40 moves over and the 2 in the
// last slot stays out of it. Each call moves the counts again, so call it once per report.
void settleIndexNumbers(ReadReport& report, std::span<const FieldRole> fields)
{
    const std::vector<std::uint64_t>& passed = report.passedInField;
    // Written as f + 1 < size because size - 1 would wrap around for an empty vector.
    for (std::size_t f = 0; f < fields.size() && f + 1 < passed.size(); ++f) {
        if (fields[f].fate != FieldFate::index)
            continue;
        report.fieldLedger.passedIndex += passed[f];
        report.fieldLedger.passedColumns -= passed[f];
    }
}

std::vector<LogLine> passedNumberLines(const ReadReport& report, std::span<const FieldRole> fields)
{
    std::vector<LogLine> lines;
    const std::vector<std::uint64_t>& passed = report.passedInField;
    if (passed.empty())
        return lines;
    const std::size_t columns = passed.size() - 1;
    std::size_t named = 0;
    for (std::size_t f = 0; f < columns; ++f) {
        if (passed[f] == 0)
            continue;
        const FieldFate fate = f < fields.size() ? fields[f].fate : FieldFate::unlabelled;
        if (fate == FieldFate::index) {
            lines.push_back({Severity::note, fieldName(f, fields) + " counts the lines (an index); its " +
                                                 numbers(passed[f]) + " are not readings."});
            continue;
        }
        if (named++ >= limits::maxQuotedLinesPerKind)
            continue;
        lines.push_back({Severity::warning, numbers(passed[f]) + " in " + fieldName(f, fields) +
                                                (passed[f] == 1 ? " was" : " were") + " read past: " + reasonOf(fate) +
                                                "."});
    }
    if (named > limits::maxQuotedLinesPerKind)
        lines.push_back({Severity::warning, std::to_string(named - limits::maxQuotedLinesPerKind) +
                                                " more columns held numbers that were read past."});
    if (const std::uint64_t beyond = passed.back(); beyond > 0) {
        const LineLedger& l = report.lineLedger;
        lines.push_back({Severity::warning, numbers(beyond) + " stood" + " in fields beyond the file's " +
                                                std::to_string(columns) + " columns, on " +
                                                std::to_string(l.beyondColumns) +
                                                (l.beyondColumns == 1 ? " line" : " lines") + " (the first is line " +
                                                std::to_string(l.firstBeyondColumns) + "), and " +
                                                (beyond == 1 ? "was" : "were") + " read past."});
    }
    return lines;
}

std::string textColumnNames(const ReadReport& report, std::span<const FieldRole> fields)
{
    std::string names;
    std::size_t named = 0;
    for (std::size_t f = 0; f < report.textInField.size(); ++f) {
        if (report.textInField[f] == 0)
            continue;
        if (named++ < limits::maxQuotedLinesPerKind)
            names += (names.empty() ? "" : ", ") + fieldName(f, fields);
    }
    if (named > limits::maxQuotedLinesPerKind)
        names += " and " + std::to_string(named - limits::maxQuotedLinesPerKind) + " more";
    return names;
}

std::vector<std::string> ledgerLines(const ReadReport& report)
{
    const LineLedger& l = report.lineLedger;
    const LinesReadPast& past = report.readPast;
    const FieldLedger& f = report.fieldLedger;
    std::vector<std::string> lines;
    auto rows = [](std::uint64_t count, const char* what) {
        return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
    };
    lines.push_back("lines: " + std::to_string(l.preamble) + " preamble, " + rows(l.labels, "label row") + ", " +
                    rows(l.units, "units row") + ", " + rows(l.otherHeader, "other header row") + ", " +
                    std::to_string(l.data) + " data, " + std::to_string(past.total() - past.outsideWindow) +
                    " read past" +
                    (l.continued > 0 ? ", " + std::to_string(l.continued) + " continuing a quoted field" : ""));
    if (past.total() > past.outsideWindow)
        lines.push_back("lines read past: " + std::to_string(past.blank) + " blank, " + std::to_string(past.marked) +
                        " notes, " + std::to_string(past.tooShort) + " too short, " + std::to_string(past.noDelimiter) +
                        " without a delimiter, " + std::to_string(past.beforeEarliestYear) + " dated too early, " +
                        std::to_string(past.unreadable) + " without a readable time, " +
                        std::to_string(past.invalidTime) + " with an impossible time" +
                        (past.tooLong > 0 ? ", " + std::to_string(past.tooLong) + " too long" : std::string()) +
                        (past.offColumns > 0 ? ", " + std::to_string(past.offColumns) + " across the columns" : "") +
                        (past.openQuote > 0 ? ", " + std::to_string(past.openQuote) + " with an open quote" : "") +
                        (past.labelRows > 0 ? ", " + std::to_string(past.labelRows) + " label rows" : ""));
    lines.push_back("fields of data lines: " + std::to_string(f.total()) + " = " + std::to_string(f.time) + " time, " +
                    std::to_string(f.readings) + " readings, " + std::to_string(f.absent) + " absent, " +
                    std::to_string(f.blank) + " blank, " + std::to_string(f.text) + " text, " +
                    std::to_string(f.passed()) + " numbers read past");
    if (f.passed() > 0)
        lines.push_back("numbers read past: " + std::to_string(f.passedIndex) + " in an index column, " +
                        std::to_string(f.passedColumns) + " in other columns, " +
                        std::to_string(f.passedOutsideWindow) + " outside the evaluation window");
    return lines;
}

}  // namespace korvane
