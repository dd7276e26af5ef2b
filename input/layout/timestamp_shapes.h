#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "input/layout/plain_format.h"

namespace korvane {

// What a field that reads as (part of) a timestamp holds.
enum class ShapeKind {
    dateTime,     // a date and a time
    date,         // a date alone
    time,         // a time of day alone (never a timestamp by itself)
    compactDate,  // six digits that may be a date (YYMMDD): a timestamp only beside a time
};

// A time pattern (of one field) that could read a value.
struct FieldShape {
    std::string pattern;
    ShapeKind kind = ShapeKind::dateTime;

    bool operator==(const FieldShape&) const = default;
};

// The patterns that could read the whole of `value` as a date and time, a
// date or a time, built from what the value holds (digits, separators, month
// names, markers, zones). One- or two-digit parts get the one-letter tokens
// (M, D, h), which read both. Where the value leaves the order of day, month
// and year open (03/04/2021, 03/04/21) every order is given, `preferred`
// first.
std::vector<FieldShape> fieldShapes(std::string_view value, DayMonthOrder preferred);

// Whether a pattern character at `index` of `pattern` is a one-letter token
// (M, D, h, m, s) that has a two-letter form.
bool isWidenableToken(std::string_view pattern, std::size_t index) noexcept;

}  // namespace korvane
