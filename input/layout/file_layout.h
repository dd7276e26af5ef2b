#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_format.h"
#include "datetime/date_time_fields.h"
#include "datetime/time_pattern.h"
#include "datetime/time_start.h"
#include "input/fields/digit_group.h"
#include "input/fields/field_splitter.h"
#include "input/fields/fixed_columns.h"
#include "input/source/text_encoding.h"

namespace korvane {

// How a file's lines are read.
enum class LayoutKind {
    plain,     // labels on line 1, lines that begin with a timestamp in one of the thirteen date formats,
               // read by the date format's own parser
    detected,  // anything else: the timestamp is read with a time pattern
};

// What one field of a data line is.
enum class ColumnRole {
    time,     // a part of the timestamp
    channel,  // a reading
    text,     // text among the readings (event markers, wind directions, ids): read past
    counter,  // a record number or index (RECORD, #, Position): read past
    ignored,  // an empty or unlabelled field: read past
    // A part of another timestamp of the line, or a reading taken at its
    // times (a second logger's columns beside the first's): read past.
    otherTimestamp,
};

// Where the timestamp's wall-clock time stands.
enum class ZoneRule {
    wallClock,    // no zone: local wall-clock time
    fixedOffset,  // every time is at `offset` from UTC (GMT+01:00 in the timestamp's label)
    inTimestamp,  // each timestamp carries its own zone (Z, +01:00, UTC)
};

struct TimeZoneSetting {
    ZoneRule rule = ZoneRule::wallClock;
    std::int32_t offset = 0;  // seconds east of UTC, for fixedOffset

    bool operator==(const TimeZoneSetting&) const = default;
};

struct LayoutColumn {
    ColumnRole role = ColumnRole::channel;
    std::string label;  // UTF-8, as the file writes it (padding trimmed, "" unquoted)
    std::string unit;   // from a units row, the label ("Temp (°C)") or the cells ("13.1 °C"); may be empty
    // What the rows between the labels and the data say of the column
    // besides its unit: a device or group, a type ("Station A, Analog"); may be empty.
    std::string about;

    bool operator==(const LayoutColumn&) const = default;
};

// How the lines of one file become a time and values. Line numbers are
// 1-based and count lines after decoding, where each of LF, CR LF and CR
// ends a line. Field indexes are 0-based.
struct FileLayout {
    LayoutKind kind = LayoutKind::detected;
    // Kind plain: the date format the date format's parser reads with.
    std::optional<DateFormat> plainFormat;

    TextEncoding encoding = TextEncoding::utf8;
    int labelLine = 0;  // the line of labels, 0 for none
    // A label row whose quoted labels hold line ends runs on to this line; 0 when it stands on one.
    int labelLastLine = 0;
    int unitsLine = 0;  // the line of units between labels and data, 0 for none
    int dataLine = 1;   // the first data line; every line before it is read past

    char delimiter = ',';  // ',', ';', '\t', another character, or whitespaceDelimiter
    // With whitespaceDelimiter, the characters each column stands on (one
    // span per column), or none: a data line whose fields do not line up one
    // to one with the columns is read by where its fields stand, a blank
    // stretch under a column being an absent reading.
    std::vector<ColumnSpan> fixedColumns;
    char decimalMark = '.';
    // The mark between groups of three digits of the whole part (1.234,5), if the file groups digits.
    DigitGroup digitGroup = DigitGroup::none;
    // Every data line ends in a delimiter; the empty field after it is not a column.
    bool trailingDelimiter = false;

    // The fields that hold the timestamp, in the order the time pattern reads them.
    std::vector<int> timeColumns;
    // Kind detected: reads the fields of timeColumns. Kind plain: none.
    std::optional<TimePattern> timePattern;
    TimeZoneSetting zone;
    // A time pattern of relative time (ELAPSED): the local time its counts start from.
    std::optional<TimeStart> timeStart;

    // One entry per field of a data line (the empty field after a trailing
    // delimiter not counted). Columns of role time are those of timeColumns.
    std::vector<LayoutColumn> columns;

    bool operator==(const FileLayout&) const = default;
};

// The label of a field in a file without a label row: the file's name
// without folder and extension, a full stop and the field's number, counting
// every field from 1 ("north-wall.3").
std::string defaultColumnLabel(std::string_view fileName, std::size_t field);

// Columns counted from 0, written as the user counts them: "1,2".
std::string columnNumbers(std::span<const int> columns);

}  // namespace korvane
