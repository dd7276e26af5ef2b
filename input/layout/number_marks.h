#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/log_line.h"
#include "input/fields/digit_group.h"
#include "input/layout/column_roles.h"

namespace korvane {

// How the numbers of a file are written: the decimal mark and the mark that
// groups the digits of their whole parts, if any.
struct NumberMarks {
    char decimal = '.';
    DigitGroup group = DigitGroup::none;
    // Warnings: both decimal marks were seen, or nothing in the sample tells
    // a decimal mark from a group mark (1,250); each names the other reading
    // and the option that takes it.
    std::vector<LogLine> warnings;
};

// What the user said of the marks (--decimal-comma, --digit-group).
struct NumberMarkHints {
    std::optional<char> decimal;
    std::optional<DigitGroup> group;
};

// Decides the marks from every value field of the sample's data lines (the
// timestamp's columns left out), for the file as a whole:
// - A number decides the decimal mark where only one mark reads it: 1,5 and
//   12,3456 (no groups of three) and 1.234,5 (the point groups, the comma is
//   decimal) decide a comma; 12.5, 1,013.2 and 1,234,567 decide a point. The
//   mark most numbers decide is taken; where both are decided, a warning
//   says so.
// - A group mark stands only between groups of exactly three digits after a
//   first group of one to three that does not begin with 0; the mark the
//   numbers group with under the decimal mark taken (the other of comma and
//   point, a space or an apostrophe) is the file's, where any does.
// - Where every mark stands before exactly three digits (1,250 or 12.345)
//   and nothing decides, the look of the columns does: a channel is written
//   with a fixed number of decimals, and whole numbers below a thousand
//   without a group mark, so a column that holds such whole numbers beside
//   its marks (987 beside 1,050) looks grouped and one whose every number
//   carries the mark looks decimal. The reading most columns look like is
//   taken, except that a point in a file delimited by commas is always
//   decimal; where the look leaves it open, a comma in such a file groups
//   digits and any other comma is decimal. Each column of such commas is a
//   close call, and so is each column of such points that looks grouped or
//   is read as grouped: a warning names the columns, the reading taken and
//   the option that takes the other.
// Hints are obeyed; a group hint of a comma or point sets the decimal mark
// to the other.
NumberMarks chooseNumberMarks(const DataLines& data, char delimiter, const std::vector<std::string>& labels,
                              const NumberMarkHints& hints);

}  // namespace korvane
