#include "datetime/date_time_parsers.h"

namespace korvane {

namespace {

// A line longer than this holding a ":" at or beyond it starts its date here.
constexpr std::size_t lateStart = 21;
// The farthest the time separator may lie from where the year begins.
constexpr std::size_t separatorReach = 15;

void assignDate(DateFormat format, std::int32_t a, std::int32_t b, std::int32_t c, DateTimeFields& fields)
{
    switch (format) {
    case DateFormat::dayMonthYear:
    case DateFormat::dayMonthShortYear:
        fields.day = a;
        fields.month = b;
        fields.year = expandTwoDigitYear(c);
        break;
    case DateFormat::monthDayYear:
    case DateFormat::monthDayShortYear:
        fields.month = a;
        fields.day = b;
        fields.year = expandTwoDigitYear(c);
        break;
    default:  // the year first, taken as written
        fields.year = a;
        fields.month = b;
        fields.day = c;
        break;
    }
}

// The character before the time: a space followed somewhere by ":", else the
// line delimiter, else the character after a four-digit year.
std::size_t timeSeparator(LineText line, char delimiter, std::size_t yearStart)
{
    std::size_t separator = LineText::npos;
    const std::size_t space = line.find(' ', yearStart);
    if (space != LineText::npos && line.find(':', space + 1) != LineText::npos)
        separator = space;
    else if (delimiter != '\0')
        separator = line.find(delimiter, yearStart);
    if (separator == LineText::npos || separator - yearStart > separatorReach)
        separator = yearStart + 4;
    return separator;
}

}  // namespace

DateParse parseSlashDateTime(LineText line, char delimiter, DateFormat format, DateTimeFields& fields) noexcept
{
    std::size_t start = 0;
    if (line.size() > lateStart && line.find(':', lateStart) != LineText::npos)
        start = lateStart;
    while (line.holds(start, ' '))
        ++start;

    // A date without both slashes or a time without its ":" cannot be read.
    const std::size_t firstSlash = line.find('/', start);
    const std::size_t secondSlash = firstSlash == LineText::npos ? LineText::npos : line.find('/', firstSlash + 1);
    if (secondSlash == LineText::npos)
        return {DateParseOutcome::formatMismatch};
    const std::size_t yearStart = secondSlash + 1;
    assignDate(format, line.leadingInteger(start), line.leadingInteger(firstSlash + 1), line.leadingInteger(yearStart),
               fields);

    const std::size_t separator = timeSeparator(line, delimiter, yearStart);
    const std::size_t minuteColon = line.find(':', separator + 1);
    if (minuteColon == LineText::npos)
        return {DateParseOutcome::formatMismatch};
    fields.hour = line.leadingInteger(separator + 1);
    fields.minute = line.leadingInteger(minuteColon + 1);
    std::size_t lastColon = minuteColon;
    const std::size_t secondColon = line.find(':', minuteColon + 1);
    if (secondColon != LineText::npos) {
        fields.second = line.leadingInteger(secondColon + 1);
        lastColon = secondColon;
    } else {
        fields.second = 0;
    }

    const std::size_t end = delimiter == '\0' ? LineText::npos : line.find(delimiter, lastColon + 1);
    if (end == LineText::npos)
        return {DateParseOutcome::noDelimiterAfterDate};
    return checkDateRange(fields, end + 1);
}

}  // namespace korvane
