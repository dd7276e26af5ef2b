#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/log_line.h"
#include "core/date_format.h"
#include "input/layout/time_steps.h"

namespace korvane {

// The thirteen date formats of plain files, as far as layout detection needs them.

// The format's name as the date-format box shows it ("MM/DD/YYYY"); empty for no format.
std::string_view plainFormatName(std::optional<DateFormat> format) noexcept;
std::optional<DateFormat> plainFormatFromName(std::string_view name) noexcept;

// Which of day and month a date written with both as numbers puts first.
enum class DayMonthOrder { dayFirst, monthFirst };

// The order a date format implies for dates that do not decide it themselves.
struct FormatOrder {
    DayMonthOrder order;
    bool named;  // the format itself names the order (DD/MM/... or MM/DD/...)
};
FormatOrder formatDayMonthOrder(std::optional<DateFormat> format) noexcept;

// Whether a header line suits a date format the way the reader of plain
// files has always checked it: formats that read date and time from one
// column take any header, the others need the delimiter in it twice.
bool headerSuitsFormat(std::string_view header, char delimiter, std::optional<DateFormat> format) noexcept;

// Whether the reader of plain files splits each of `lines` at `delimiter`:
// it splits a line at the first of comma, semicolon and tab the line holds
// ("1,234.5" in a line of semicolons would split it at the comma).
bool plainReaderSplitsAt(std::span<const std::string_view> lines, char delimiter) noexcept;

// The outcome of looking for the date format that reads a plain file's sample lines.
struct PlainFormatSearch {
    std::optional<DateFormat> format;  // the format that fits, or nothing
    // The fields before the values (date and time in one or two columns).
    std::size_t timeFields = 0;
    // Empty when the selected format fits; otherwise the messages of the
    // search, as the reader has always logged them, as notes.
    std::vector<LogLine> transcript;
};

// Looks for the date format that reads every one of `lines` (data lines
// without their line ends, in file order; the blocks that `blockStarts` lists
// begin anew, as the head and the tail of a file do) consistently: each line
// parses, names a real date and clock time from 1990 on, the value fields
// begin after the same number of fields on every line, the times do not run
// back and forth (unless `order` is LineOrder::any), and where `expected` holds a wall-clock time (seconds, as
// wallClockSeconds counts them) for a line, the format reads that time. The
// selected format is tried first; when it does not fit, the formats are tried
// in box order. Lines that the reader passes over (marked lines, short lines)
// are left out.
PlainFormatSearch searchPlainFormat(std::span<const std::string_view> lines, std::span<const std::size_t> blockStarts,
                                    std::span<const std::optional<std::int64_t>> expected,
                                    std::optional<DateFormat> selected, LineOrder order = LineOrder::steady);

}  // namespace korvane
