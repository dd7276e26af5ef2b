#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace korvane {

// The thirteen date and time formats a plain data file can begin with and a
// save can write, in the order the date-format box lists them.
enum class DateFormat {
    dayMonthYear,             // DD/MM/YYYY
    monthDayYear,             // MM/DD/YYYY
    dayMonthShortYear,        // DD/MM/YY
    monthDayShortYear,        // MM/DD/YY
    yearMonthDay,             // YYYY/MM/DD
    compactShortYearColons,   // YYMMDD-hh:mm:ss
    compactColons,            // YYYYMMDD-hh:mm:ss
    compact,                  // YYYYMMDD-hhmmss
    compactTwoColumnsFirst,   // YYYYMMDD-hhmmss(x2-1)
    compactTwoColumnsSecond,  // YYYYMMDD-hhmmss(x2-2)
    isoWithZone,              // YYYY-MM-DDThh:mm:ssZ
    isoCompact,               // YYYYMMDDThhmmssZ
    shortYearCommaTime,       // YYMMDD, HHMMSS
};

// How a format is read: slash formats find their fields by the "/" and ":"
// marks, fixed-layout formats at fixed character positions.
enum class DateFamily { slash, fixedLayout };

struct DateFormatInfo {
    std::string_view item;  // the box's text, quoted by settings messages
    DateFamily family;
    int inputColumns;            // columns a data line's timestamp spans (slash: the time may stand in the next)
    bool separatorBetween;       // the save puts the chosen separator between date and time
    bool turnsTimeDelimiterOff;  // choosing it in the window unticks "Time Delimiter"
};

inline constexpr std::array<DateFormatInfo, 13> dateFormats{{
    {"DD/MM/YYYY", DateFamily::slash, 1, true, false},
    {"MM/DD/YYYY", DateFamily::slash, 1, true, false},
    {"DD/MM/YY", DateFamily::slash, 1, true, false},
    {"MM/DD/YY", DateFamily::slash, 1, true, false},
    {"YYYY/MM/DD", DateFamily::slash, 1, true, false},
    {"YYMMDD-hh:mm:ss", DateFamily::fixedLayout, 1, false, false},
    {"YYYYMMDD-hh:mm:ss", DateFamily::fixedLayout, 1, false, false},
    {"YYYYMMDD-hhmmss", DateFamily::fixedLayout, 1, false, false},
    {"YYYYMMDD-hhmmss(x2-1)", DateFamily::fixedLayout, 2, false, false},
    {"YYYYMMDD-hhmmss(x2-2)", DateFamily::fixedLayout, 2, false, false},
    {"YYYY-MM-DDThh:mm:ssZ", DateFamily::fixedLayout, 1, false, true},
    {"YYYYMMDDThhmmssZ", DateFamily::fixedLayout, 1, false, false},
    {"YYMMDD, HHMMSS", DateFamily::fixedLayout, 2, false, false},
}};

inline constexpr DateFormat defaultDateFormat = DateFormat::monthDayYear;

constexpr const DateFormatInfo& info(DateFormat format)
{
    return dateFormats[static_cast<std::size_t>(format)];
}

constexpr std::size_t indexOf(DateFormat format)
{
    return static_cast<std::size_t>(format);
}

// The format at a box or command-line index, or nothing outside the list.
constexpr std::optional<DateFormat> dateFormatAt(int index)
{
    if (index < 0 || index >= static_cast<int>(dateFormats.size()))
        return std::nullopt;
    return static_cast<DateFormat>(index);
}

// The number the messages give a format: its place in the list, from 1.
constexpr int formatNumber(DateFormat format)
{
    return static_cast<int>(format) + 1;
}

}  // namespace korvane
