/*
 * Works out how one data line should be read and hands it to the matching reader. parseDateTime
 * finds the delimiter, then lets a "/" in the line choose the slash reader and its absence the
 * fixed reader, returning that reader's result unchanged. Failures travel as a DateParseOutcome,
 * which the last two functions turn into a message and a selection flag.
 */
#include "datetime/date_time_parsers.h"

namespace korvane {

// The order of the candidates settles a mixed line: "a;b,c" gives the comma. '\0' means that none
// of the three occurs.
char lineDelimiter(LineText line) noexcept
{
    for (char candidate : {',', ';', '\t'}) {
        if (line.contains(candidate))
            return candidate;
    }
    return '\0';
}

// The first part out of range decides the outcome, day before month before year, so 32/13 reports
// the day.
DateParse checkDateRange(const DateTimeFields& fields, std::size_t valuesAt) noexcept
{
    if (fields.day < 1 || fields.day > 31)
        return {DateParseOutcome::dayOutOfRange};
    if (fields.month < 1 || fields.month > 12)
        return {DateParseOutcome::monthOutOfRange};
    if (fields.year < 1900 || fields.year > 2050)
        return {DateParseOutcome::yearOutOfRange};
    return {DateParseOutcome::read, valuesAt};
}

DateParse parseDateTime(std::string_view text, DateFormat format, DateTimeFields& fields) noexcept
{
    const LineText line(text);
    const char delimiter = lineDelimiter(line);
    const bool slashFormat = info(format).family == DateFamily::slash;
    if (line.contains('/')) {
        if (!slashFormat)
            return {DateParseOutcome::slashFormatMismatch};
        return parseSlashDateTime(line, delimiter, format, fields);
    }
    // Formats up to the zone format separate date and time by a "-" or "T"
    // after a "-"; the two compact zone-free layouts need none.
    const bool needsHyphen = format <= DateFormat::isoWithZone;
    // A slash format that gets here met a line without "/". The hyphen test depends on the order
    // of DateFormat's enumerators, so a new format's place in the enum matters.
    if (slashFormat || (needsHyphen && !line.contains('-')))
        return {DateParseOutcome::formatMismatch};
    return parseFixedDateTime(line, delimiter, format, fields);
}

std::string_view parseFailureMessage(DateParseOutcome outcome) noexcept
{
    switch (outcome) {
    case DateParseOutcome::formatMismatch:
        return "ERROR-Date/Time format mismatch.";
    case DateParseOutcome::slashFormatMismatch:
        return "ERROR- Date/Time format mismatch.";
    case DateParseOutcome::noDelimiterAfterDate:
        return "FORMAT ERROR: No delmiters found after date.  Check file format.";
    case DateParseOutcome::dayOutOfRange:
        return "DATE ERROR: day out of range.";
    case DateParseOutcome::monthOutOfRange:
        return "DATE ERROR: month out of range.";
    case DateParseOutcome::yearOutOfRange:
        return "DATE ERROR: year out of range.";
    case DateParseOutcome::read:
    case DateParseOutcome::noSecondColumn:
    case DateParseOutcome::invalidTime:
        break;
    }
    return {};
}

bool parseFailureSelects(DateParseOutcome outcome) noexcept
{
    return outcome == DateParseOutcome::formatMismatch || outcome == DateParseOutcome::slashFormatMismatch;
}

}  // namespace korvane
