#pragma once

#include <cstddef>
#include <string_view>

#include "core/date_format.h"
#include "datetime/date_time_fields.h"

namespace korvane {

// How reading the date and time at the front of a plain data line ended.
enum class DateParseOutcome {
    read,                  // fields and the start of the values are set
    formatMismatch,        // the line's marks do not fit the format
    slashFormatMismatch,   // a "/" in the line, and a format without slashes
    noDelimiterAfterDate,  // no delimiter where the values should begin
    dayOutOfRange,
    monthOutOfRange,
    yearOutOfRange,
    noSecondColumn,  // a two-column format on a line of one column (says nothing)
    invalidTime,     // a zone offset applied to fields that form no local time
};

struct DateParse {
    DateParseOutcome outcome = DateParseOutcome::formatMismatch;
    std::size_t valuesAt = 0;  // where the line's values begin, when read

    bool read() const noexcept { return outcome == DateParseOutcome::read; }
};

// Reads the date and time at the front of one data line (line end included
// or not) in `format`. Only day, month and year are range-checked (all six
// where a zone offset is applied); hour, minute and second are passed on as
// read. Never reads outside `line`; keeps no state between calls.
DateParse parseDateTime(std::string_view line, DateFormat format, DateTimeFields& fields) noexcept;

// What a failed parse reports, word for word; empty for a failure that says
// nothing. The two mismatch messages are shown selected.
std::string_view parseFailureMessage(DateParseOutcome outcome) noexcept;
bool parseFailureSelects(DateParseOutcome outcome) noexcept;

}  // namespace korvane
