#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_format.h"
#include "core/log_line.h"
#include "datetime/date_time_fields.h"
#include "datetime/time_pattern.h"
#include "datetime/time_start.h"
#include "input/layout/file_layout.h"
#include "input/source/text_encoding.h"

namespace korvane {

// How much of a file's start (and end) detection looks at.
inline constexpr std::size_t layoutSampleBytes = std::size_t{64} * 1024;

// What the user says about a file's layout. Each hint that is set is obeyed.
struct LayoutHints {
    std::optional<int> skipLines;                 // lines read past before the label row (or the data)
    std::optional<char> delimiter;                // ',', ';', '\t', whitespaceDelimiter ...
    std::optional<char> decimalMark;              // ',' for --decimal-comma
    std::optional<DigitGroup> digitGroup;         // --digit-group: the mark between groups of three digits
    std::optional<TextEncoding> encoding;         // a UTF-16 hint takes its byte order from a byte-order mark
    std::optional<std::vector<int>> timeColumns;  // 0-based, in the order the pattern reads them
    std::optional<TimePattern> timePattern;
    // The start that relative times count from.
    std::optional<TimeStart> timeStart;
    // The user chose the selected date format: a plain file whose every
    // line it reads is read with it, whatever order of day and month the
    // steps of the times suggest.
    bool dateFormatNamed = false;
};

// The start of a file and what is known about it.
struct LayoutSample {
    std::string_view head;         // the first layoutSampleBytes of the file (or all of it)
    std::string_view tail;         // the last layoutSampleBytes, for a file longer than the head; may be empty
    bool headIsWholeFile = false;  // `head` is all of the file
    std::string_view fileName;     // names the columns of a file without labels
    std::optional<DateFormat> selectedFormat = defaultDateFormat;  // the date format selected for plain files
    LayoutHints hints;
};

// Why a file's layout could not be found, and what would settle it.
struct LayoutRefusal {
    std::string reason;  // "no column reads as a timestamp in the first 64 KiB"
    std::string option;  // "name it with " and references to the time-columns and time-pattern options; may be empty

    // The reason and the option as one message.
    std::string message() const { return option.empty() ? reason : reason + "; " + option; }
    bool operator==(const LayoutRefusal&) const = default;
};

struct LayoutDetection {
    std::optional<FileLayout> layout;  // the layout, or nothing with `refusal` saying why
    LayoutRefusal refusal;
    // Notes and warnings about a detected layout (day/month order undecided,
    // decimal mark undecided, lines read past). For a plain file only the
    // one that day and month read either way round when the selected date
    // format names no order.
    std::vector<LogLine> notes;
    // For a plain file whose selected date format does not fit: the format
    // search's messages as the reader has always logged them (the parser's
    // reasons, "Error- could not read date using specified format.
    // Searching formats...", "NOTE- Type %d does not match the format in the
    // file.", "NOTE- find matching time format in format # %d"), as notes.
    // The format found is layout->plainFormat; the front end keeps it
    // selected for the next files, as before.
    std::vector<LogLine> formatSearch;
};

// Finds how a file's lines become a time and values, from its first bytes
// (and its last, where given, for the order of day and month and to check
// the timestamp far from the start). Decides, in this order: the encoding;
// the line ends; the delimiter and quoting; the timestamp's columns and
// pattern, and with them where the data begins; the day/month order and
// two-digit years; the label row; the rows between labels and data (units,
// processing rows, separators); the decimal mark; each column's role; the
// zone. A file whose labels stand on line 1 and whose lines begin with a
// timestamp one of the thirteen date formats reads consistently is plain.
// Never throws; survives any bytes.
LayoutDetection detectLayout(const LayoutSample& sample);

}  // namespace korvane
