#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datetime/clock_correction.h"
#include "input/fields/fixed_columns.h"
#include "input/layout/detect_layout.h"
#include "input/layout/file_layout.h"

namespace korvane {

// The parts of a file's layout a user settles: by an option of korvane-cli,
// a box of the File Layout dialog or a line of a layout file. Each field has
// one reading of its text, one way of writing it and one text that says what
// it holds, so that a value means the same wherever it is given.
enum class LayoutField {
    encoding,      // utf-8, latin1, utf-16le ...
    skipLines,     // lines before the label row (or the data)
    delimiter,     // one character, tab or space
    fixedColumns,  // 1-10,12-19: the characters of whitespace-aligned columns (delimiter space), or none
    decimal,       // . or ,
    digitGroup,    // the mark between groups of three digits: none , . space '
    timeColumns,   // 1,2
    timePattern,   // DD.MM.YYYY|hh:mm:ss
    timeStart,     // 2021-03-14 11:05:30.25: where relative times (ELAPSED) count from
    zone,          // wall-clock, in-timestamp, +01:00
    clock,         // the clock correction: none, +00:02:30, standard, a zone name
};

inline constexpr LayoutField layoutFields[] = {
    LayoutField::encoding,  LayoutField::skipLines,  LayoutField::delimiter,   LayoutField::fixedColumns,
    LayoutField::decimal,   LayoutField::digitGroup, LayoutField::timeColumns, LayoutField::timePattern,
    LayoutField::timeStart, LayoutField::zone,       LayoutField::clock,
};

// What the user says of one file's layout: the fields set are settled, the
// others are detected.
struct LayoutChoice {
    LayoutHints hints;
    // Put on the layout found rather than given to detection: the zone, and
    // the columns of a whitespace-aligned file (empty: split at white space).
    std::optional<TimeZoneSetting> zone;
    std::optional<std::vector<ColumnSpan>> fixedColumns;
    std::optional<ClockCorrection> clock;
};

// The field's name in layout text and in messages of the engine ("time-pattern").
std::string_view layoutFieldKey(LayoutField field) noexcept;

// What a value of the field is, for the message that refuses one: "one
// character other than a digit, '"' or a line end; tab; or space".
std::string_view layoutFieldValues(LayoutField field) noexcept;

// Why a text is no value of a field: what the field holds, and for a time
// pattern or a clock correction what is wrong with this text in particular.
struct LayoutFieldRefusal {
    LayoutField field;
    std::string detail;  // may be empty

    // What the field holds, with the detail after it: "a time pattern: no token begins with Y at character 1".
    std::string message() const;
};

// Reads `text` (spaces around it aside) as a value of `field` into
// `choice`. A comma or a point as the digit group mark makes the other the
// decimal mark where the user gave none, and a decimal mark that is the
// group mark undoes it. Nothing changes, and the refusal says why, when the
// text is no value of the field.
std::optional<LayoutFieldRefusal> setLayoutField(LayoutChoice& choice, LayoutField field, std::string_view text);

// The text of `field` as `layout` holds it (the clock correction: as
// `clock` does), which setLayoutField reads back as the same value.
std::string layoutFieldText(const FileLayout& layout, const ClockCorrection& clock, LayoutField field);

}  // namespace korvane
