#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// The characters one column of a whitespace-aligned file spans: positions
// counted from 0 in characters (a UTF-8 character is one, a tab moves on to
// the next multiple of 8), `to` just past the last one.
struct ColumnSpan {
    std::uint32_t from = 0;
    std::uint32_t to = 0;

    bool operator==(const ColumnSpan&) const = default;
};

// Where tabs stop in a line as the eye sees it.
inline constexpr std::uint32_t tabWidth = 8;

// The character spans of `fields`, views that a whitespace split gave of
// `line`, in order. A quoted field's span holds its quotes; a view that is
// not into the line spans nothing.
std::vector<ColumnSpan> characterSpans(std::string_view line, std::span<const std::string_view> fields);

// How the fields of one line stand under a file's columns.
enum class Placement {
    placed,      // every field stands under a column of its own (or right of the last column)
    unplaceable  // a field stands across a boundary or between columns, or two fields under one column
};

// A field as a whitespace split gives it (a quoted field's text between its quotes).
struct PlacedField {
    std::string_view text;
    bool quoted = false;
};

struct PlacedLine {
    Placement placement = Placement::placed;
    // Placed, one field under every column and none beyond: the line as a whitespace split reads it.
    bool linedUp = false;
    // Per column, the field under it; an empty view (pointing into the line,
    // after the field before it) where none stands.
    std::vector<PlacedField> columns;
    // Fields right of the last column, in order.
    std::vector<PlacedField> beyond;
};

// Whether the fields of a line split at runs of white space stand one
// under each of `columns`, in order, and none beyond: the quick look that
// spares most lines of a whitespace-aligned file the placement below. A line
// with a quoted field is left to placeFields.
bool linesUpWithColumns(std::string_view line, std::span<const ColumnSpan> columns) noexcept;

// Places the fields of a line split at runs of white space under `columns`
// by the characters they stand on: a field belongs to the one column it
// overlaps; one that overlaps none lies right of the last column (beyond)
// or between two (unplaceable).
void placeFields(std::string_view line, std::span<const ColumnSpan> columns, PlacedLine& out);

// A line's fields as one text of fields split at `separator`, for a reader
// that splits at one character: quoted fields are written quoted again.
// False when a field holds the separator itself.
bool joinPlacedFields(const PlacedLine& placed, char separator, std::string& out);

// The separator joinPlacedFields writes between fields: a control
// character that text files do not hold.
inline constexpr char placedFieldSeparator = '\x1f';

// The column a word of a header row (a label, a unit) belongs to: the one
// it overlaps most; one it overlaps none of, the next column to its right
// (labels and units are written from the left, numbers from the right), or
// the last. `columns` is not empty.
std::size_t columnOfWord(ColumnSpan word, std::span<const ColumnSpan> columns) noexcept;

// Whether a row of words holds a label of two words: neighbours one space
// apart that belong to one column, where other words of the row stand
// further apart ("Time (sec)  Temp  RH").
bool holdsLabelOfWords(std::string_view line, std::span<const ColumnSpan> columns);

// The words of a row of labels placed over `columns` by columnOfWord, the
// words under one column joined with a space, quotes dropped; one per column.
std::vector<std::string> wordsUnderColumns(std::string_view line, std::span<const ColumnSpan> columns);

// "1-10,12-19" (positions from 1, both ends counted) and back; nothing from
// text that is not a list of rising, separate spans.
std::string columnSpansText(std::span<const ColumnSpan> columns);
bool parseColumnSpans(std::string_view text, std::vector<ColumnSpan>& out);

}  // namespace korvane
