#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "datetime/clock_correction.h"
#include "input/layout/file_layout.h"

namespace korvane {

// A file layout as text, for `korvane-cli --detect` to print and `--layout`
// to read back after a user has edited it. One `key = value` per line;
// lines that begin with `#` (after spaces) are comments, blank lines are
// allowed, spaces around keys and values are dropped. Line numbers count from
// 1, column numbers from 1.
//
//   kind = detected            detected (read with time-pattern) or plain (read with plain-format)
//   plain-format = MM/DD/YYYY  kind plain: the date format, as the date-format box names it
//   encoding = utf-8           utf-8, utf-8-bom, latin1 (Windows-1252), utf-16le, utf-16be
//   label-line = 3             the line of labels, or none; 1-3 for labels whose quotes hold line ends
//   units-line = 4             the line of units, or none
//   data-line = 6              the first data line; every line before it is read past
//                              (line numbers up to limits::maxLayoutLine; a data line
//                              past the file's end reads no data)
//   delimiter = ;              , ; tab space (runs of spaces and tabs), or any one character
//   fixed-columns = 1-10,12-19,22-25
//                              delimiter space: the characters each column stands on, counted
//                              from 1 (a tab moves on to the next multiple of 8), one span per
//                              column; a line whose fields do not line up one to one with the
//                              columns is read by where its fields stand
//   decimal = ,                . or ,
//   digit-group = .            the mark between groups of three digits (1.234,5): none, ",", ".",
//                              space (a space, no-break or thin space) or '; never the decimal mark
//   trailing-delimiter = no    yes: every data line ends with a delimiter
//   time-columns = 1,2         the timestamp's columns, in the order the pattern reads them
//                              (column numbers up to limits::maxColumns)
//   time-pattern = DD.MM.YYYY|hh:mm:ss   kind detected: the time pattern (see --help)
//   time-start = 2021-03-14 11:05:30.25  a pattern of relative time (ELAPSED): the local time it counts from
//   zone = wall-clock          wall-clock, in-timestamp, or a fixed offset from UTC: +01:00, -05:00, UTC
//   column.3 = channel "Temp (°C)" unit "°C"
//                              one line per column, numbered 1, 2, 3 ... without gaps: a role
//                              (time, channel, text, counter, ignored), the label in double
//                              quotes, optionally `unit` and the unit in double quotes, and
//                              `about` and what other rows of the header say of the column
//                              (a device or group, a type), in double quotes.
//                              Inside quotes \" is a quote, \\ a backslash, \xHH a byte.
//
// Keys may come in any order. Defaults: kind detected, encoding utf-8, no
// label or units line, data-line 1, delimiter ",", decimal ".", digit-group
// none (written only where digits are grouped), trailing-delimiter no, zone
// wall-clock. A detected layout needs
// time-columns and time-pattern, a plain one plain-format. Every column
// named in time-columns has the role time and no other column has it.
//
// Two keys say how the layout is used rather than how a file is laid out;
// a file without them reads as before:
//
//   clock = -00:02:30          the clock correction of the files, as --clock takes it
//                              (+hh:mm:ss, -hh:mm:ss, standard, UTC, a zone name or none)
//   files = roof-*.csv         the file names the layout was made for, as a glob
struct LayoutExtras {
    std::optional<ClockCorrection> clock;
    std::string files;

    bool operator==(const LayoutExtras&) const = default;
};

std::string layoutText(const FileLayout& layout, const LayoutExtras& extras = {});

struct LayoutTextParse {
    std::optional<FileLayout> layout;
    std::string error;  // "line 7: ..." when the text is not a layout
    LayoutExtras extras;
};

// Reads a layout from its text. layoutText's output reads back to an equal
// layout and equal extras.
LayoutTextParse parseLayoutText(std::string_view text);

}  // namespace korvane
