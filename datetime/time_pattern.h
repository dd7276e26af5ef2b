#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datetime/date_time_fields.h"

namespace korvane {

// Time patterns: how the text of one or more fields is read as a date and
// time. A pattern is a sequence of tokens and literal characters; `|` separates
// the pattern of one field from the next, so `DD.MM.YYYY|hh:mm:ss` reads a
// date field followed by a time field. Tokens (case matters):
//
//   YYYY  four-digit year                YY   two-digit year: 00-89 are 2000-2089,
//                                                  90-99 are 1990-1999
//   MM    two-digit month                M    month, one or two digits
//   Mon   English month name, any case, at least its first three letters (Jan, MARCH, Sept)
//   DD    two-digit day of month         D    day, one or two digits
//   JJJ   day of the year, 1 to 3 digits (1 is 1 January)
//   hh    two-digit hour                 h    hour, one or two digits
//   mm    two-digit minute               m    minute, one or two digits
//   ss    two-digit second               s    second, one or two digits
//   HHMM  hour and minute as one number, 1 to 4 digits: 30 is 00:30, 1800 is 18:00
//   .f    an optional fraction of a second after a point (`,f` after a comma); any
//         number of digits, read and dropped: 15:00:04.9 is 15:00:04. `.fff` is the same
//   AM    a 12-hour clock's marker: AM, PM, am, pm, A, P, a or p (12 AM is midnight,
//         12 PM noon); the hour is then 1 to 12
//   AM    (also) a.m. and p.m., with points
//   Www   an English weekday name or its first three letters or more (Sun, Monday),
//         read and passed over
//   Z     a zone: Z, UTC or GMT (offset 0), +01:00, +0100, +01, -05:00 ..., or a
//         zone's abbreviation that names one offset (CET, CEST, EST, PDT ...);
//         spaces before it are allowed
//   EPOCH    seconds since 1970-01-01 00:00 UTC; EPOCHms milliseconds since then.
//            Either stands alone for the whole date and time, read as UTC; a
//            fraction after the seconds (.f) may follow EPOCH
//   ELAPSED  seconds since the file's start (0, 12.5); ELAPSEDms milliseconds since
//            then. Either stands alone for the whole date and time; the read
//            gives the count, which the start makes a time
//   |     the end of one field and the start of the next
//   \c    the character c itself (\h is a letter h, \| a bar)
//
// Any other character stands for itself; a space stands for one or more spaces.
// A pattern names a year and either a month and a day or a day of the year;
// the time is optional (a date alone is midnight). An hour of 24 with zero
// minutes and seconds is midnight of the next day. A field matches only when
// the whole of it (padding spaces aside) is read and the date exists (no
// 31 April, no 29 February 2027).
//
// Examples: `YYYY-MM-DD hh:mm:ss`, `DD.MM.YYYY|hh:mm:ss`, `hh:mm:ss|DD.MM.YYYY`,
// `M/D/YY h:mm:ss AM`, `DD-Mon-YY`, `YYYY-MM-DDThh:mm:ss.fZ`, `YYYY|M|D|h|m|s`,
// `YYYY|JJJ|HHMM`, `YYYYMMDD`.

// The date and time that a pattern read: wall-clock fields (month 1 to 12,
// full year), plus the zone offset when the text carried one.
struct PatternTime {
    DateTimeFields fields;
    bool hasZone = false;
    std::int32_t zoneOffset = 0;  // seconds east of UTC: +01:00 is 3600
    // A pattern of relative time read a count of seconds since the file's
    // start (a fraction kept); the fields are then unset.
    std::optional<double> elapsedSeconds;

    friend bool operator==(const PatternTime& a, const PatternTime& b) noexcept
    {
        const DateTimeFields& x = a.fields;
        const DateTimeFields& y = b.fields;
        return x.year == y.year && x.month == y.month && x.day == y.day && x.hour == y.hour && x.minute == y.minute &&
               x.second == y.second && a.hasZone == b.hasZone && a.zoneOffset == b.zoneOffset &&
               a.elapsedSeconds == b.elapsedSeconds;
    }
};

// The pieces a pattern is made of.
enum class PatternToken : std::uint8_t {
    literal,              // one character, exactly
    spaces,               // one or more spaces
    nextField,            // `|`
    year4,                // YYYY
    year2,                // YY
    month2,               // MM
    month,                // M
    monthName,            // Mon
    day2,                 // DD
    day,                  // D
    dayOfYear,            // JJJ
    hour2,                // hh
    hour,                 // h
    minute2,              // mm
    minute,               // m
    second2,              // ss
    second,               // s
    hourMinute,           // HHMM
    fraction,             // .f or ,f
    meridiem,             // AM
    weekday,              // Www
    zone,                 // Z
    epochSeconds,         // EPOCH
    epochMilliseconds,    // EPOCHms
    elapsedSeconds,       // ELAPSED
    elapsedMilliseconds,  // ELAPSEDms
};

struct TimePatternParse;

class TimePattern {
public:
    // Reads a pattern; on failure `error` says what is wrong with it.
    static TimePatternParse parse(std::string_view text);

    // The text the pattern was read from.
    const std::string& text() const noexcept { return text_; }
    // How many fields the pattern reads (one more than its `|`).
    std::size_t fieldCount() const noexcept { return fieldCount_; }
    bool readsZone() const noexcept { return has(PatternToken::zone) || readsEpoch(); }
    // Whether the pattern reads a time of day at all (not a date alone).
    bool readsTime() const noexcept
    {
        return has(PatternToken::hour2) || has(PatternToken::hour) || has(PatternToken::hourMinute) || readsEpoch() ||
               readsElapsed();
    }
    bool readsSeconds() const noexcept
    {
        return has(PatternToken::second2) || has(PatternToken::second) || readsEpoch() || readsElapsed();
    }
    // Whether the pattern reads a count of seconds or milliseconds since 1970 (in UTC).
    // Whether the pattern reads a count of seconds or milliseconds since the file's start.
    bool readsElapsed() const noexcept
    {
        return has(PatternToken::elapsedSeconds) || has(PatternToken::elapsedMilliseconds);
    }
    bool readsEpoch() const noexcept { return has(PatternToken::epochSeconds) || has(PatternToken::epochMilliseconds); }

    // Reads one field per pattern field (fields.size() must equal
    // fieldCount(), else nothing). Spaces around each field are ignored.
    // Nothing when a field does not match or the date or time does not exist.
    // Allocates nothing.
    std::optional<PatternTime> read(std::span<const std::string_view> fields) const noexcept;
    std::optional<PatternTime> read(std::string_view field) const noexcept
    {
        return read(std::span<const std::string_view>(&field, 1));
    }

    friend bool operator==(const TimePattern& a, const TimePattern& b) noexcept { return a.steps_ == b.steps_; }

private:
    struct Step {
        PatternToken token;
        char literal;  // the character of a literal step; the mark of a fraction
        bool operator==(const Step&) const = default;
    };

    bool has(PatternToken token) const noexcept;

    std::vector<Step> steps_;
    std::string text_;
    std::size_t fieldCount_ = 1;
};

// The outcome of reading a pattern's text: the pattern, or why it is not one.
struct TimePatternParse {
    std::optional<TimePattern> pattern;
    std::string error;
};

// The same pattern read from one field: the fields it reads, joined by a
// space ("DD.MM.YYYY|hh:mm:ss" gives "DD.MM.YYYY hh:mm:ss"). Nothing for a
// pattern of one field.
std::optional<TimePattern> joinedFields(const TimePattern& pattern);

// The zone the Z token reads at `p` (seconds east of UTC), with `p` moved
// past it; nothing where none stands there.
std::optional<std::int32_t> readZone(std::string_view text, std::size_t& p) noexcept;

// The pattern tokens explained, for a front end's help text: one line per
// token, then the rules and examples.
std::string timePatternHelp();

// Whether year, month and day name a day of the Gregorian calendar.
bool isRealDate(std::int32_t year, std::int32_t month, std::int32_t day) noexcept;

}  // namespace korvane
