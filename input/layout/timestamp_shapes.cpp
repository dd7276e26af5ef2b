#include "input/layout/timestamp_shapes.h"

#include <array>
#include <cstdint>
#include <optional>

#include "core/text.h"
#include "datetime/time_pattern.h"

namespace korvane {

namespace {

// A matched stretch of text: the pattern that describes it and where it stops.
struct Piece {
    std::string pattern;
    // Index into the whole text just past the match, not a length; it is passed on as the start of
    // the next reader.
    std::size_t end = 0;
};

// Gives 0 when `i` is at or past the end, so callers may ask about the position after a separator
// without a bounds check of their own. It measures the whole run, so a test for exactly 2 also
// rejects a third digit.
std::size_t digitRun(std::string_view s, std::size_t i) noexcept
{
    std::size_t j = i;
    while (j < s.size() && isDigit(s[j]))
        ++j;
    return j - i;
}

std::size_t letterRun(std::string_view s, std::size_t i) noexcept
{
    std::size_t j = i;
    while (j < s.size() && isLetter(s[j]))
        ++j;
    return j - i;
}

// Accepts any prefix of an English month name from three letters up, in any case: "Jan", "SEPT"
// and "august" pass, "ma" is too short, and "mayo" is longer than "may" and matches no other name.
bool isMonthWord(std::string_view word) noexcept
{
    static constexpr std::array<std::string_view, 12> names{"january",   "february", "march",    "april",
                                                            "may",       "june",     "july",     "august",
                                                            "september", "october",  "november", "december"};
    if (word.size() < 3)
        return false;
    for (std::string_view name : names) {
        if (word.size() > name.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < word.size() && same; ++i)
            same = lower(word[i]) == name[i];
        if (same)
            return true;
    }
    return false;
}

bool isWeekdayWord(std::string_view word) noexcept
{
    static constexpr std::array<std::string_view, 7> names{"monday", "tuesday",  "wednesday", "thursday",
                                                           "friday", "saturday", "sunday"};
    for (std::string_view name : names) {
        if (word.size() > name.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < word.size() && same; ++i)
            same = lower(word[i]) == name[i];
        if (same)
            return true;
    }
    return false;
}

bool isDateSeparator(char c) noexcept
{
    return c == '-' || c == '/' || c == '.';
}

// The pattern text of a separator character: a space stands for a run of spaces.
std::string separatorText(char c)
{
    return std::string(1, c);
}

// Where a run of spaces at `i` ends.
std::size_t pastSpaces(std::string_view s, std::size_t i) noexcept
{
    while (i < s.size() && s[i] == ' ')
        ++i;
    return i;
}

// Both readings are always added; `preferred` only decides which comes first. The order matters
// because fieldShapes keeps it in its result.
void addOrdered(std::vector<Piece>& out, Piece dayFirst, Piece monthFirst, DayMonthOrder preferred)
{
    // Dates written with points put the day first wherever they are written.
    const bool points = dayFirst.pattern.find('.') != std::string::npos;
    if (preferred == DayMonthOrder::dayFirst || points) {
        out.push_back(std::move(dayFirst));
        out.push_back(std::move(monthFirst));
    } else {
        out.push_back(std::move(monthFirst));
        out.push_back(std::move(dayFirst));
    }
}

// Dates that begin at `i`.
std::vector<Piece> datePieces(std::string_view s, std::size_t i, DayMonthOrder preferred)
{
    std::vector<Piece> out;
    const std::size_t d1 = digitRun(s, i);
    // The run must be exactly this long: in a run of 14 digits no date is found here, and
    // fieldShapes handles that length itself.
    if (d1 == 8)
        out.push_back({"YYYYMMDD", i + 8});
    if (d1 == 6)
        out.push_back({"YYMMDD", i + 6});
    if (d1 == 4 && i + 4 < s.size() && isDateSeparator(s[i + 4])) {
        const char sep = s[i + 4];
        std::size_t j = i + 5;
        const std::size_t d2 = digitRun(s, j);
        j += d2;
        // The second separator must equal the first, so 2024-01/31 is not a date. One or two
        // digits both give the single letters M and D.
        if (d2 >= 1 && d2 <= 2 && j < s.size() && s[j] == sep) {
            const std::size_t d3 = digitRun(s, j + 1);
            if (d3 >= 1 && d3 <= 2)
                out.push_back({"YYYY" + separatorText(sep) + "M" + separatorText(sep) + "D", j + 1 + d3});
        }
    }
    if (d1 >= 1 && d1 <= 2 && i + d1 < s.size()) {
        const char sep = s[i + d1];
        if (isDateSeparator(sep) || sep == ' ') {
            // A run of spaces counts as one separator, whereas a dash, slash or point must be
            // followed directly by the next part.
            const std::size_t j = sep == ' ' ? pastSpaces(s, i + d1) : i + d1 + 1;
            const std::size_t d2 = digitRun(s, j);
            const std::string text = separatorText(sep);
            // All-digit dates with spaces between the parts are not read; a space is accepted only
            // around a month name, as in "1 Jan 2024".
            if (d2 >= 1 && d2 <= 2 && sep != ' ') {
                const std::size_t k = j + d2;
                if (k < s.size() && s[k] == sep) {
                    const std::size_t d3 = digitRun(s, k + 1);
                    const std::size_t end = k + 1 + d3;
                    if (d3 == 4) {
                        addOrdered(out, {"D" + text + "M" + text + "YYYY", end},
                                   {"M" + text + "D" + text + "YYYY", end}, preferred);
                    } else if (d3 == 2) {
                        addOrdered(out, {"D" + text + "M" + text + "YY", end}, {"M" + text + "D" + text + "YY", end},
                                   preferred);
                        // Two digits in front may also be a year, so 24-01-02 gives three
                        // patterns, with YY-M-D last. 4-01-02 gives only the first two.
                        if (d1 == 2)
                            out.push_back({"YY" + text + "M" + text + "D", end});
                    }
                }
            }
            const std::size_t letters = letterRun(s, j);
            if (letters >= 3 && isMonthWord(s.substr(j, letters))) {
                const std::size_t k = j + letters;
                if (k < s.size() && s[k] == sep) {
                    const std::size_t y = sep == ' ' ? pastSpaces(s, k) : k + 1;
                    const std::size_t d3 = digitRun(s, y);
                    if (d3 == 2 || d3 == 4)
                        out.push_back({"D" + text + "Mon" + text + (d3 == 4 ? "YYYY" : "YY"), y + d3});
                }
            }
        }
    }
    return out;
}

// A 12-hour clock's marker at `i` (after optional spaces): a, p, am, pm in any case.
std::optional<Piece> meridiemPiece(std::string_view s, std::size_t i)
{
    const std::size_t k = pastSpaces(s, i);
    if (k >= s.size())
        return std::nullopt;
    const char c = lower(s[k]);
    if (c != 'a' && c != 'p')
        return std::nullopt;
    std::size_t end = k + 1;
    if (end + 2 < s.size() && s[end] == '.' && lower(s[end + 1]) == 'm' && s[end + 2] == '.')
        end += 3;  // a.m., p.m.
    else if (end < s.size() && lower(s[end]) == 'm')
        ++end;
    if (end < s.size() && isLetter(s[end]))
        return std::nullopt;
    return Piece{k > i ? " AM" : "AM", end};
}

// How the parts of a time of day may be separated.
enum class TimeForm {
    colons,   // 10:15, 10:15:00
    compact,  // 1015, 101500 (after a compact date only)
    joined,   // after a date in the same field: colons, or points (10.15, 10.15.00)
};

// Times that begin at `i`. Points separate the parts only with seconds
// (10.15.00), or after a date in the same field, as a number such as 12.50
// alone is a reading. An hour written 10h00 reads too.
std::vector<Piece> timePieces(std::string_view s, std::size_t i, TimeForm form)
{
    std::vector<Piece> out;
    const std::size_t d1 = digitRun(s, i);
    if (form == TimeForm::compact) {
        if (d1 == 6)
            out.push_back({"hhmmss", i + 6});
        if (d1 == 4)
            out.push_back({"hhmm", i + 4});
        return out;
    }
    if (d1 < 1 || d1 > 2 || i + d1 >= s.size() || digitRun(s, i + d1 + 1) != 2)
        return out;
    const char mark = s[i + d1];
    if (mark == 'h') {
        // 10h00, 10h15
        if (i + d1 + 3 == s.size() || !isLetter(s[i + d1 + 3]))
            out.push_back({"h\\hm", i + d1 + 3});
        return out;
    }
    const bool points = mark == '.';
    if (mark != ':' && !points)
        return out;
    const bool withSeconds = i + d1 + 3 < s.size() && s[i + d1 + 3] == mark && digitRun(s, i + d1 + 4) == 2;
    if (points && !withSeconds && form != TimeForm::joined)
        return out;
    std::string pattern = std::string("h") + mark + "m";
    std::size_t j = i + d1 + 3;
    if (withSeconds) {
        pattern += std::string(1, mark) + "s";
        j += 3;
        if (j + 1 < s.size() && (s[j] == '.' || s[j] == ',') && isDigit(s[j + 1])) {
            pattern += s[j];
            pattern += 'f';
            j += 1 + digitRun(s, j + 1);
        }
    }
    if (const std::optional<Piece> marker = meridiemPiece(s, j))
        out.push_back({pattern + marker->pattern, marker->end});
    else
        out.push_back({pattern, j});
    return out;
}

// A zone at `i`, as the Z token reads it; spaces before it allowed.
std::optional<Piece> zonePiece(std::string_view s, std::size_t i)
{
    std::size_t end = i;
    if (!readZone(s, end))
        return std::nullopt;
    return Piece{pastSpaces(s, i) > i ? " Z" : "Z", end};
}

// The separator between a date and a time at `i`, and where the time begins.
std::optional<Piece> dateTimeSeparator(std::string_view s, std::size_t i, bool compactDate)
{
    if (i >= s.size())
        return std::nullopt;
    const char c = s[i];
    // A dash joins date and time only after a compact date, as in 20240131-101500.
    if (c == 'T' || c == '_' || (c == '-' && compactDate))
        return Piece{std::string(1, c), i + 1};
    if (c == ' ')
        return Piece{" ", pastSpaces(s, i)};
    // A comma counts only with a space after it, and the pattern holds one space however many
    // there are.
    if (c == ',' && i + 1 < s.size() && s[i + 1] == ' ')
        return Piece{", ", pastSpaces(s, i + 1)};
    return std::nullopt;
}

// Skips a shape that is already listed, so the first place a shape was given is the one it keeps.
void add(std::vector<FieldShape>& shapes, std::string pattern, ShapeKind kind)
{
    FieldShape shape{std::move(pattern), kind};
    for (const FieldShape& known : shapes)
        if (known == shape)
            return;
    shapes.push_back(std::move(shape));
}

}  // namespace

std::vector<FieldShape> fieldShapes(std::string_view s, DayMonthOrder preferred)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    std::vector<FieldShape> shapes;
    if (s.empty() || s.size() > 64)
        return shapes;
    // A weekday's name before the date ("Sun 14/03/2021 10:00", "Monday, 1.3.2021").
    if (const std::size_t letters = letterRun(s, 0); letters >= 3 && isWeekdayWord(s.substr(0, letters))) {
        std::size_t rest = letters;
        std::string prefix = "Www";
        if (rest < s.size() && s[rest] == ',') {
            prefix += ',';
            ++rest;
        }
        if (rest < s.size() && s[rest] == ' ')
            prefix += ' ';
        rest = pastSpaces(s, rest);
        if (rest == letters || rest >= s.size())
            return shapes;
        for (const FieldShape& shape : fieldShapes(s.substr(rest), preferred))
            if (shape.kind == ShapeKind::date || shape.kind == ShapeKind::dateTime)
                add(shapes, prefix + shape.pattern, shape.kind);
        return shapes;
    }
    const std::size_t n = s.size();
    const std::size_t allDigits = digitRun(s, 0);
    if (allDigits == n && n == 14)
        add(shapes, "YYYYMMDDhhmmss", ShapeKind::dateTime);
    if (allDigits == n && n == 12)
        add(shapes, "YYYYMMDDhhmm", ShapeKind::dateTime);
    // Seconds or milliseconds since 1970 that fall in the years 1990 to 2100.
    if (allDigits == n && (n == 9 || n == 10 || n == 13)) {
        std::int64_t count = 0;
        for (char c : s)
            count = count * 10 + (c - '0');
        constexpr std::int64_t from1990 = 631152000;
        constexpr std::int64_t to2100 = 4102444800;
        const std::int64_t seconds = n == 13 ? count / 1000 : count;
        if (seconds >= from1990 && seconds < to2100)
            add(shapes, n == 13 ? "EPOCHms" : "EPOCH", ShapeKind::dateTime);
    }
    if (allDigits >= 9 && allDigits <= 10 && allDigits + 1 < n && s[allDigits] == '.' &&
        digitRun(s, allDigits + 1) == n - allDigits - 1) {
        std::int64_t count = 0;
        for (std::size_t i = 0; i < allDigits; ++i)
            count = count * 10 + (s[i] - '0');
        if (count >= 631152000 && count < 4102444800)
            add(shapes, "EPOCH.f", ShapeKind::dateTime);
    }
    // Six digits alone: a compact date (YYMMDD) or time (hhmmss), taken only as a pair of neighbours.
    if (allDigits == n && n == 6) {
        add(shapes, "YYMMDD", ShapeKind::compactDate);
        add(shapes, "hhmmss", ShapeKind::time);
        return shapes;
    }

    for (const Piece& date : datePieces(s, 0, preferred)) {
        if (date.end == n) {
            add(shapes, date.pattern, ShapeKind::date);
            continue;
        }
        const bool compact = date.pattern == "YYYYMMDD" || date.pattern == "YYMMDD";
        const std::optional<Piece> separator = dateTimeSeparator(s, date.end, compact);
        if (!separator)
            continue;
        std::vector<Piece> times = timePieces(s, separator->end, TimeForm::joined);
        if (compact)
            for (Piece& time : timePieces(s, separator->end, TimeForm::compact))
                times.push_back(std::move(time));
        for (const Piece& time : times) {
            const std::string pattern = date.pattern + separator->pattern + time.pattern;
            if (time.end == n) {
                add(shapes, pattern, ShapeKind::dateTime);
            } else if (const std::optional<Piece> zone = zonePiece(s, time.end); zone && zone->end == n) {
                add(shapes, pattern + zone->pattern, ShapeKind::dateTime);
            }
        }
    }
    for (const Piece& time : timePieces(s, 0, TimeForm::colons)) {
        if (time.end == n) {
            add(shapes, time.pattern, ShapeKind::time);
            continue;
        }
        if (const std::optional<Piece> zone = zonePiece(s, time.end); zone && zone->end == n) {
            add(shapes, time.pattern + zone->pattern, ShapeKind::time);
            continue;
        }
        const std::optional<Piece> separator = dateTimeSeparator(s, time.end, false);
        if (!separator || separator->pattern == "T")
            continue;
        for (const Piece& date : datePieces(s, separator->end, preferred))
            if (date.end == n)
                add(shapes, time.pattern + separator->pattern + date.pattern, ShapeKind::dateTime);
    }
    return shapes;
}

// Tells whether the letter at `i` is a one-letter month, day, hour, minute or second token: both m
// and h in "h:m" are, none in "hhmmss" is. `i` must be inside the pattern, as it is used without a
// check.
bool isWidenableToken(std::string_view pattern, std::size_t i) noexcept
{
    const char c = pattern[i];
    if (c != 'M' && c != 'D' && c != 'h' && c != 'm' && c != 's')
        return false;
    // A letter after a backslash is not counted as a token.
    if (i > 0 && pattern[i - 1] == '\\')
        return false;
    if ((i > 0 && pattern[i - 1] == c) || (i + 1 < pattern.size() && pattern[i + 1] == c))
        return false;
    if (c == 'M' && pattern.substr(i, 3) == "Mon")
        return false;
    // Keeps the M of an AM or PM marker from being taken for a month.
    if (c == 'M' && i > 0 && (pattern[i - 1] == 'A' || pattern[i - 1] == 'P'))
        return false;
    return true;
}

}  // namespace korvane
