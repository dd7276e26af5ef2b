#pragma once

#include <optional>
#include <string_view>

#include "core/message_log.h"
#include "datetime/parse_date_time.h"

namespace korvane::test {

// The parser driven by a format's list index, as a box hands it over: an
// index outside the list selects nothing and reads nothing. A failure's
// message goes to `log`, selected where the parser asks for it.
inline std::optional<std::size_t> parseAt(std::string_view line, int index, DateTimeFields& fields, MemoryLog& log,
                                          DateParseOutcome* outcome = nullptr)
{
    const std::optional<DateFormat> format = dateFormatAt(index);
    const DateParse parse = format ? parseDateTime(line, *format, fields) : DateParse{DateParseOutcome::formatMismatch};
    if (outcome)
        *outcome = parse.outcome;
    if (parse.read())
        return parse.valuesAt;
    const std::string_view message = parseFailureMessage(parse.outcome);
    if (!message.empty())
        log.add(Severity::note, message, parseFailureSelects(parse.outcome));
    return std::nullopt;
}

}  // namespace korvane::test
