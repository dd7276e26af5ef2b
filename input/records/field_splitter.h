#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korvane {

// The delimiter that stands for runs of white space (whitespace-aligned columns).
inline constexpr char whitespaceDelimiter = ' ';

// Splits one line into its fields, the way a layout's delimiter says.
//
// - `line` is one line; a final LF or CR (line end) is dropped.
// - With a delimiter other than whitespaceDelimiter, every delimiter starts a
//   new field: "a,,b," has four fields, the last one empty. Spaces around a
//   field are padding and are dropped (tabs too, unless the tab is the
//   delimiter).
// - With whitespaceDelimiter, any run of spaces and tabs separates fields;
//   white space at the start or end of the line makes no field.
// - A field that begins with a double quote (after padding) runs to the
//   closing quote; a delimiter inside it is part of it, and "" inside it
//   stands for one quote. The field's view is the text between the quotes,
//   with "" left as it is (unquoteField turns it into one quote; only labels
//   need that). Text between the closing quote and the next delimiter is
//   dropped. A quote never closed runs to the end of the line.
// - An empty line (or one of white space only with whitespaceDelimiter) has no
//   fields.
//
// Stores the first fields.size() fields in `fields` and returns how many
// fields the line has, which may be more. Allocates nothing; the views point
// into `line`.
std::size_t splitFields(std::string_view line, char delimiter, std::span<std::string_view> fields) noexcept;

// The text of `line` after the field `field` (a view splitFields gave of
// `line`) and the delimiter that ends it; nothing when no field follows.
std::optional<std::string_view> textAfterField(std::string_view line, std::string_view field, char delimiter) noexcept;

// The text of a quoted field with each "" turned into one quote.
std::string unquoteField(std::string_view field);

}  // namespace korvane
