#include "datetime/date_time_parsers.h"

namespace korvane {

char lineDelimiter(LineText line) noexcept
{
    for (char candidate : {',', ';', '\t'}) {
        if (line.contains(candidate))
            return candidate;
    }
    return '\0';
}

void reportDateRange(const DateTimeFields& fields, MessageLog& log)
{
    if (fields.day < 1 || fields.day > 31)
        log.append(dayRangeMessage);
    else if (fields.month < 1 || fields.month > 12)
        log.append(monthRangeMessage);
    else
        log.append(yearRangeMessage);
}

std::optional<std::size_t> parseDateTime(std::string_view text, DateTimeFormat format, DateTimeFields& fields,
                                         MessageLog& log)
{
    const LineText line(text);
    if (format < 0 || format > 12) {
        log.appendAndSelect(mismatchMessage);
        return std::nullopt;
    }
    const char delimiter = lineDelimiter(line);
    if (line.contains('/')) {
        if (format >= 5) {
            log.appendAndSelect(slashMismatchMessage);
            return std::nullopt;
        }
        return parseSlashDateTime(line, delimiter, format, fields, log);
    }
    if (format <= 4 || (format <= 10 && !line.contains('-'))) {
        log.appendAndSelect(mismatchMessage);
        return std::nullopt;
    }
    return parseFixedDateTime(line, delimiter, format, fields, log);
}

}  // namespace korvane
