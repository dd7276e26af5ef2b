#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "input/layout/layout_sample.h"

namespace korvane {

// What the rows above a file's data look like, field by field: the tests by
// which labels are told from units, processing rows, separators and data.

// A line of nothing but white space.
bool isBlankLine(std::string_view line) noexcept;

// A field that holds a reading rather than a name: a number (either decimal
// mark, a unit after it allowed), or text that begins with a digit and is
// mostly digits (a date, a time, a serial number). "T1" is a name.
bool looksNumeric(std::string_view field) noexcept;

// A row that separates: every field empty or a run of one of - = _ * ~, or a
// bracketed tag such as [#D].
bool isSeparatorRow(std::span<const std::string_view> fields) noexcept;

// A row of a logger's processing steps: its non-empty fields are words such
// as Avg, Max, Min, Smp, Tot.
bool isProcessingRow(std::span<const std::string_view> fields) noexcept;

// A unit as loggers write it: [m3/h], (°C), Deg C, Volts, %, mm, m/s, TS ...
bool isUnitLike(std::string_view field) noexcept;

// A row of units: most of its non-empty fields are units.
bool isUnitsRow(std::span<const std::string_view> fields) noexcept;

// A line of settings or a comment, never a label row: its first field begins
// with ##, // or * or is a key ending in a colon (Range:), a field holds '='
// (Range = 52.0 m), or a field is a truth value (TRUE, FALSE).
bool isSettingsLine(std::span<const std::string_view> fields) noexcept;

// A row that could name columns: at least half of its fields are non-empty,
// at most a third of those look numeric, and it is neither a separator nor
// a processing row.
bool isLabelLike(std::span<const std::string_view> fields) noexcept;

// Which lines of a table could name the columns of data lines of
// `fieldCount` fields: about as many fields (any number between runs of
// white space) and label-like. Each line is judged when first asked about.
class LabelLikeRows {
public:
    LabelLikeRows(const FieldTable& table, char delimiter, std::size_t fieldCount);
    bool operator[](std::size_t line) const;

private:
    const FieldTable* table_;
    char delimiter_;
    std::size_t fieldCount_;
    mutable std::vector<std::int8_t> known_;  // -1 not judged yet, else 0 or 1
};

// A label that names a date or time (Date, TIME, Timestamp, Datum, Zeit, created_at ...).
bool namesTime(std::string_view label) noexcept;
// Whether a label names a count of time since a start by a word of its own
// ("t [ms]", "Elapsed (s)"; a unit alone names none).
bool namesElapsedTime(std::string_view label) noexcept;

// The part of a date and time a label names alone, for time spread over
// columns: "Hour", "Stunde", "Minute", "Sec", or the time of day ("Time",
// "Uhrzeit", "hhmm") beside a date.
enum class TimePartName { none, timeOfDay, hour, minute, second };
TimePartName timePartOfLabel(std::string_view label) noexcept;

// A label that names a record counter or index (#, RECORD, No., Nr, Index, Position ...).
bool namesCounter(std::string_view label) noexcept;

}  // namespace korvane
