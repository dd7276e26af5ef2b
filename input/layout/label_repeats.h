#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "input/layout/layout_sample.h"
#include "input/layout/row_traits.h"

namespace korvane {

// Whether two rows name the same columns: the same words (padding and
// quotes dropped), two at least, in any order.
bool sameLabelWords(std::span<const std::string_view> a, std::span<const std::string_view> b);

// Whether the row of words at head line `row` repeats, in any order, a
// label row above the data lines over it: a logger that restarts writes its
// labels again, and the data runs on under them. Any row above data lines
// (those with a time) that could name columns is compared with it.
bool repeatsLabelRowAbove(const FieldTable& head, const LabelLikeRows& labelLike,
                          const std::vector<std::optional<std::int64_t>>& times, std::size_t row,
                          std::size_t firstLine);

}  // namespace korvane
