#include "datetime/time_pattern.h"

#include <array>

#include "core/option_ref.h"
#include "core/text.h"
#include "datetime/civil_calendar.h"

namespace korvane {

namespace {

// Ties one spelling in a pattern to its token. Spellings may share a token, as AM and PM do,
// because the data decides which half of the day is meant.
struct TokenName {
    std::string_view text;
    PatternToken token;
};

// Longest names first, so that YYYY is not read as two YY and Mon not as M.
constexpr std::array<TokenName, 23> tokenNames{{
    {"ELAPSEDms", PatternToken::elapsedMilliseconds},
    {"ELAPSED", PatternToken::elapsedSeconds},
    {"EPOCHms", PatternToken::epochMilliseconds},
    {"EPOCH", PatternToken::epochSeconds},
    {"YYYY", PatternToken::year4},
    {"HHMM", PatternToken::hourMinute},
    {"JJJ", PatternToken::dayOfYear},
    {"Mon", PatternToken::monthName},
    {"Www", PatternToken::weekday},
    {"YY", PatternToken::year2},
    {"MM", PatternToken::month2},
    {"DD", PatternToken::day2},
    {"hh", PatternToken::hour2},
    {"mm", PatternToken::minute2},
    {"ss", PatternToken::second2},
    {"AM", PatternToken::meridiem},
    {"PM", PatternToken::meridiem},
    {"M", PatternToken::month},
    {"D", PatternToken::day},
    {"h", PatternToken::hour},
    {"m", PatternToken::minute},
    {"s", PatternToken::second},
    {"Z", PatternToken::zone},
}};

// In calendar order, so that index + 1 is the month number, and in lower case, because monthName
// lowers only the letters it reads.
constexpr std::array<std::string_view, 12> monthNames{"january",   "february", "march",    "april",
                                                      "may",       "june",     "july",     "august",
                                                      "september", "october",  "november", "december"};

std::string_view trimSpaces(std::string_view s) noexcept
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Reads between `least` and `most` digits at `p`; nothing when fewer are there.
std::optional<std::int32_t> digits(std::string_view s, std::size_t& p, std::size_t least, std::size_t most) noexcept
{
    std::int32_t value = 0;
    std::size_t count = 0;
    // Takes as many digits as it may and never gives one back, so a token of variable width needs
    // a mark after it: "DMYYYY" on "1152024" reads day 11, month 52 and then finds only three
    // digits for the year. The callers ask for at most four digits, which keeps the value far from
    // overflow.
    while (count < most && p < s.size() && isDigit(s[p])) {
        value = value * 10 + (s[p] - '0');
        ++p;
        ++count;
    }
    if (count < least)
        return std::nullopt;
    return value;
}

// A month name at `p`: the letters there, at least three, begin an English month name.
std::optional<std::int32_t> monthName(std::string_view s, std::size_t& p) noexcept
{
    std::size_t end = p;
    // The whole run of letters counts as the name, so "Sept" is read entirely, while "Janx"
    // matches no month.
    while (end < s.size() && isLetter(s[end]))
        ++end;
    const std::size_t length = end - p;
    if (length < 3)
        return std::nullopt;
    for (std::size_t m = 0; m < monthNames.size(); ++m) {
        const std::string_view name = monthNames[m];
        // Without this test a longer word such as "mayor" would be compared past the end of "may".
        if (length > name.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < length && same; ++i)
            same = lower(s[p + i]) == name[i];
        if (same) {
            // The position moves only on a match. Three letters are enough to tell the twelve
            // names apart, so the first match is the only one.
            p = end;
            return static_cast<std::int32_t>(m + 1);
        }
    }
    return std::nullopt;
}

constexpr std::array<std::string_view, 7> weekdayNames{"monday", "tuesday",  "wednesday", "thursday",
                                                       "friday", "saturday", "sunday"};

// An English weekday name at `p`, or its first three letters or more.
bool weekdayName(std::string_view s, std::size_t& p) noexcept
{
    std::size_t end = p;
    while (end < s.size() && isLetter(s[end]))
        ++end;
    const std::size_t length = end - p;
    if (length < 3)
        return false;
    for (std::string_view name : weekdayNames) {
        if (length > name.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < length && same; ++i)
            same = lower(s[p + i]) == name[i];
        if (same) {
            p = end;
            return true;
        }
    }
    return false;
}

// Zone abbreviations that name one offset wherever they are used (seconds
// east of UTC). Those that name several (CST, IST, BST ...) are left out.
struct ZoneAbbreviation {
    std::string_view name;
    std::int32_t offset;
};
constexpr std::array<ZoneAbbreviation, 22> zoneAbbreviations{{
    {"WET", 0},      {"WEST", 3600},  {"CET", 3600},   {"CEST", 7200},   {"MEZ", 3600},    {"MESZ", 7200},
    {"EET", 7200},   {"EEST", 10800}, {"EST", -18000}, {"EDT", -14400},  {"CDT", -18000},  {"MST", -25200},
    {"MDT", -21600}, {"PST", -28800}, {"PDT", -25200}, {"AKST", -32400}, {"AKDT", -28800}, {"HST", -36000},
    {"JST", 32400},  {"AEST", 36000}, {"AEDT", 39600}, {"NZST", 43200},
}};

// A zone at `p`: Z, UTC or GMT (optionally followed by an offset), an
// offset +hh:mm, +hhmm or +hh, or an abbreviation of one offset (CET).
// Spaces before it are passed over.
std::optional<std::int32_t> zone(std::string_view s, std::size_t& p) noexcept
{
    while (p < s.size() && s[p] == ' ')
        ++p;
    if (p < s.size() && s[p] == 'Z') {
        ++p;
        return 0;
    }
    std::size_t letters = p;
    while (letters < s.size() && s[letters] >= 'A' && s[letters] <= 'Z')
        ++letters;
    if (letters == s.size() || !isLetter(s[letters]))
        for (const ZoneAbbreviation& abbreviation : zoneAbbreviations)
            if (s.substr(p, letters - p) == abbreviation.name) {
                p = letters;
                return abbreviation.offset;
            }
    bool named = false;
    if (p + 3 <= s.size()) {
        const std::string_view word = s.substr(p, 3);
        if (word == "UTC" || word == "GMT" || word == "utc" || word == "gmt") {
            p += 3;
            named = true;
        }
    }
    if (p >= s.size() || (s[p] != '+' && s[p] != '-'))
        return named ? std::optional<std::int32_t>(0) : std::nullopt;
    const bool ahead = s[p] == '+';
    ++p;
    const std::optional<std::int32_t> hours = digits(s, p, 2, 2);
    if (!hours || *hours > 18)
        return std::nullopt;
    std::int32_t minutes = 0;
    if (p < s.size() && s[p] == ':')
        ++p;
    if (p < s.size() && isDigit(s[p])) {
        const std::optional<std::int32_t> read = digits(s, p, 2, 2);
        if (!read || *read > 59)
            return std::nullopt;
        minutes = *read;
    }
    const std::int32_t offset = (*hours * 60 + minutes) * 60;
    return ahead ? offset : -offset;
}

// What the tokens of one pattern read, before it is turned into a date and time.
struct Readings {
    std::int32_t year = -1;
    std::int32_t month = -1;
    std::int32_t day = -1;
    std::int32_t dayOfYear = -1;
    std::int32_t hour = -1;
    std::int32_t minute = 0;
    std::int32_t second = 0;
    int meridiem = 0;  // 0 none, 1 AM, 2 PM
    bool hasZone = false;
    std::int32_t zoneOffset = 0;
    std::optional<std::int64_t> epochSeconds;  // seconds since 1970-01-01 00:00 UTC
    std::optional<double> elapsedSeconds;      // seconds since the file's start
};

// A count of seconds (or milliseconds) since a start at `p`: digits, and a
// fraction after a point or a comma. Counts of more than 15 digits are refused.
std::optional<double> elapsedCount(std::string_view s, std::size_t& p) noexcept
{
    std::uint64_t mantissa = 0;
    std::size_t digits = 0;
    std::size_t fraction = 0;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9' && digits < 15) {
        mantissa = mantissa * 10 + static_cast<unsigned>(s[p++] - '0');
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    if (p + 1 < s.size() && (s[p] == '.' || s[p] == ',') && s[p + 1] >= '0' && s[p + 1] <= '9') {
        ++p;
        while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
            if (digits < 15) {
                mantissa = mantissa * 10 + static_cast<unsigned>(s[p] - '0');
                ++digits;
                ++fraction;
            }
            ++p;
        }
    }
    double value = static_cast<double>(mantissa);
    for (std::size_t i = 0; i < fraction; ++i)
        value /= 10;
    return value;
}

// The UTC fields of a time counted from 1970, from 1900 to 2200.
std::optional<PatternTime> fromEpoch(std::int64_t seconds) noexcept
{
    constexpr std::int64_t earliest = -2208988800;  // 1900-01-01
    constexpr std::int64_t latest = 7258118400;     // 2200-01-01
    if (seconds < earliest || seconds >= latest)
        return std::nullopt;
    constexpr std::int64_t day = 86400;
    const std::int64_t days = seconds >= 0 ? seconds / day : (seconds - day + 1) / day;
    const std::int64_t rest = seconds - days * day;
    const CivilDate date = civilFromDays(days);
    PatternTime result;
    result.fields = {static_cast<std::int32_t>(date.year),      static_cast<std::int32_t>(date.month),
                     static_cast<std::int32_t>(date.day),       static_cast<std::int32_t>(rest / 3600),
                     static_cast<std::int32_t>(rest / 60 % 60), static_cast<std::int32_t>(rest % 60)};
    result.hasZone = true;
    return result;
}

std::optional<PatternTime> compose(const Readings& r) noexcept
{
    if (r.epochSeconds)
        return fromEpoch(*r.epochSeconds);
    if (r.elapsedSeconds) {
        PatternTime result;
        result.elapsedSeconds = r.elapsedSeconds;
        return result;
    }
    PatternTime result;
    DateTimeFields& f = result.fields;
    f.year = r.year;
    if (r.dayOfYear >= 0) {
        const std::int32_t length = isRealDate(r.year, 2, 29) ? 366 : 365;
        if (r.dayOfYear < 1 || r.dayOfYear > length)
            return std::nullopt;
        const CivilDate date = civilFromDays(daysFromCivil(r.year, 1, 1) + r.dayOfYear - 1);
        f.month = static_cast<std::int32_t>(date.month);
        f.day = static_cast<std::int32_t>(date.day);
    } else {
        f.month = r.month;
        f.day = r.day;
    }
    if (!isRealDate(f.year, f.month, f.day))
        return std::nullopt;

    std::int32_t hour = r.hour < 0 ? 0 : r.hour;
    if (r.meridiem != 0) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (r.meridiem == 2 ? 12 : 0);
    }
    if (r.minute > 59 || r.second > 59 || hour > 24)
        return std::nullopt;
    if (hour == 24) {
        if (r.minute != 0 || r.second != 0)
            return std::nullopt;
        // 24:00 is midnight at the end of the day: the next day's 00:00.
        const CivilDate next =
            civilFromDays(daysFromCivil(f.year, static_cast<unsigned>(f.month), static_cast<unsigned>(f.day)) + 1);
        f.year = static_cast<std::int32_t>(next.year);
        f.month = static_cast<std::int32_t>(next.month);
        f.day = static_cast<std::int32_t>(next.day);
        hour = 0;
    }
    f.hour = hour;
    f.minute = r.minute;
    f.second = r.second;
    result.hasZone = r.hasZone;
    result.zoneOffset = r.zoneOffset;
    return result;
}

// Counts of the tokens of a pattern, to check that it names a whole date once.
struct TokenCounts {
    int year = 0;
    int month = 0;
    int day = 0;
    int dayOfYear = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int fraction = 0;
    int meridiem = 0;
    int zone = 0;
    int epoch = 0;
    int elapsed = 0;
    // Kept apart from the hour count because HHMM also counts as an hour, yet cannot go with AM or
    // PM.
    bool clockHour = false;  // h or hh, which a 12-hour marker needs
};

void count(PatternToken token, TokenCounts& c) noexcept
{
    switch (token) {
    case PatternToken::year4:
    case PatternToken::year2:
        ++c.year;
        break;
    case PatternToken::month2:
    case PatternToken::month:
    case PatternToken::monthName:
        ++c.month;
        break;
    case PatternToken::day2:
    case PatternToken::day:
        ++c.day;
        break;
    case PatternToken::dayOfYear:
        ++c.dayOfYear;
        break;
    case PatternToken::hour2:
    case PatternToken::hour:
        ++c.hour;
        c.clockHour = true;
        break;
    case PatternToken::hourMinute:
        ++c.hour;
        ++c.minute;
        break;
    case PatternToken::minute2:
    case PatternToken::minute:
        ++c.minute;
        break;
    case PatternToken::second2:
    case PatternToken::second:
        ++c.second;
        break;
    case PatternToken::fraction:
        ++c.fraction;
        break;
    case PatternToken::meridiem:
        ++c.meridiem;
        break;
    case PatternToken::zone:
        ++c.zone;
        break;
    case PatternToken::epochSeconds:
    case PatternToken::epochMilliseconds:
        ++c.epoch;
        break;
    case PatternToken::elapsedSeconds:
    case PatternToken::elapsedMilliseconds:
        ++c.elapsed;
        break;
    default:
        break;
    }
}

std::string checkCounts(const TokenCounts& c)
{
    if (c.elapsed > 0) {
        // A count from the file's start is the whole date and time.
        if (c.elapsed > 1 || c.epoch + c.year + c.month + c.day + c.dayOfYear + c.hour + c.minute + c.second +
                                     c.fraction + c.meridiem + c.zone >
                                 0)
            return "ELAPSED and ELAPSEDms stand alone for the whole date and time";
        return {};
    }
    if (c.epoch > 0) {
        // A count from 1970 is the whole date and time, in UTC.
        if (c.epoch > 1 ||
            c.year + c.month + c.day + c.dayOfYear + c.hour + c.minute + c.second + c.meridiem + c.zone > 0)
            return "EPOCH and EPOCHms stand alone for the whole date and time";
        return {};
    }
    if (c.year == 0)
        return "the pattern names no year (YYYY or YY)";
    if (c.year > 1 || c.month > 1 || c.day > 1 || c.dayOfYear > 1 || c.hour > 1 || c.minute > 1 || c.second > 1 ||
        c.fraction > 1 || c.meridiem > 1 || c.zone > 1)
        return "the pattern names a part of the date or time twice";
    if (c.dayOfYear == 1 && (c.month > 0 || c.day > 0))
        return "the pattern names a day of the year (JJJ) and a month or day";
    if (c.dayOfYear == 0 && (c.month == 0 || c.day == 0))
        return "the pattern names no month and day (MM, M or Mon and DD or D), nor a day of the year (JJJ)";
    if (c.minute > 0 && c.hour == 0)
        return "the pattern names minutes but no hour";
    if (c.second > 0 && c.minute == 0)
        return "the pattern names seconds but no minutes";
    if (c.fraction > 0 && c.second == 0)
        return "the pattern names a fraction (.f) but no seconds";
    if (c.meridiem > 0 && !c.clockHour)
        return "the pattern names AM/PM but no hour (h or hh)";
    return {};
}

}  // namespace

std::optional<std::int32_t> readZone(std::string_view text, std::size_t& p) noexcept
{
    std::size_t at = p;
    const std::optional<std::int32_t> offset = zone(text, at);
    if (offset)
        p = at;
    return offset;
}

// The month is tested first, so daysInMonth is asked only about months 1 to 12.
bool isRealDate(std::int32_t year, std::int32_t month, std::int32_t day) noexcept
{
    return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

// Goes through the text once, turning what stands at i into one step. Backslash, bar, spaces and
// fraction are handled before the token table, and what no token claims becomes a literal. The
// result holds either a pattern and an empty error, or no pattern and a message.
TimePatternParse TimePattern::parse(std::string_view text)
{
    TimePattern pattern;
    pattern.text_.assign(text);
    std::vector<Step>& steps = pattern.steps_;
    TokenCounts counts;
    // Starts out true, so that an empty pattern is refused as an empty field 1.
    bool fieldEmpty = true;
    std::size_t field = 1;
    auto fail = [](std::string error) { return TimePatternParse{std::nullopt, std::move(error)}; };

    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // Tested before everything else, so that an escaped character is never taken for a token
        // or a separator: "\|" asks for a bar in the data and "\D" for the letter D.
        if (c == '\\') {
            if (i + 1 >= text.size())
                return fail("the pattern ends in a backslash");
            steps.push_back({PatternToken::literal, text[i + 1]});
            i += 2;
            fieldEmpty = false;
            continue;
        }
        if (c == '|') {
            if (fieldEmpty)
                return fail("field " + std::to_string(field) + " of the pattern is empty");
            steps.push_back({PatternToken::nextField, '|'});
            ++field;
            fieldEmpty = true;
            ++i;
            continue;
        }
        fieldEmpty = false;
        if (c == ' ') {
            // A run of spaces becomes one step, since that step itself accepts one or more spaces
            // in the data.
            while (i < text.size() && text[i] == ' ')
                ++i;
            steps.push_back({PatternToken::spaces, ' '});
            continue;
        }
        // A "." or "," is a fraction only when an f follows; otherwise it goes on to become a
        // literal, as in "DD.MM.YYYY". The number of f's makes no difference, and the step keeps
        // the mark so that reading expects the same one.
        if ((c == '.' || c == ',') && i + 1 < text.size() && text[i + 1] == 'f') {
            i += 1;
            while (i < text.size() && text[i] == 'f')
                ++i;
            steps.push_back({PatternToken::fraction, c});
            count(PatternToken::fraction, counts);
            continue;
        }
        if (c == 'f')
            return fail("a fraction is written .f or ,f (at character " + std::to_string(i + 1) + ")");
        bool matched = false;
        // The first name that fits wins, which is why the table's order matters: with EPOCH ahead
        // of EPOCHms, the remaining "ms" would be read as minute and second. At the end of the
        // text substr gives a shorter piece, which simply does not match.
        for (const TokenName& name : tokenNames) {
            if (text.substr(i, name.text.size()) == name.text) {
                steps.push_back({name.token, '\0'});
                count(name.token, counts);
                i += name.text.size();
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        // These letters are refused rather than taken literally, so that a slip such as "HH:mm"
        // gives a message instead of a pattern that waits for the letter H in the data.
        if (c == 'Y' || c == 'J' || c == 'H')
            return fail(std::string("no token begins with ") + c + " at character " + std::to_string(i + 1) +
                        " (YYYY, YY, JJJ, HHMM; write \\" + c + " for the letter itself)");
        steps.push_back({PatternToken::literal, c});
        ++i;
    }
    // Catches a bar at the very end, whose field was opened but never filled.
    if (fieldEmpty)
        return fail("field " + std::to_string(field) + " of the pattern is empty");
    if (std::string error = checkCounts(counts); !error.empty())
        return fail(std::move(error));
    // Equals the number of nextField steps plus one; read depends on this to stay within its
    // fields.
    pattern.fieldCount_ = field;
    return TimePatternParse{std::move(pattern), {}};
}

// Looks for exactly this token, not for the part of the time: a pattern with hh does not have
// PatternToken::hour, and one with HHMM has neither hour token.
bool TimePattern::has(PatternToken token) const noexcept
{
    for (const Step& step : steps_)
        if (step.token == token)
            return true;
    return false;
}

std::optional<PatternTime> TimePattern::read(std::span<const std::string_view> fields) const noexcept
{
    if (fields.size() != fieldCount_)
        return std::nullopt;
    std::size_t field = 0;
    std::string_view s = trimSpaces(fields[0]);
    std::size_t p = 0;
    Readings r;
    std::optional<std::int32_t> value;
    for (const Step& step : steps_) {
        switch (step.token) {
        case PatternToken::nextField:
            if (p != s.size())
                return std::nullopt;
            s = trimSpaces(fields[++field]);
            p = 0;
            continue;
        case PatternToken::literal:
            if (p >= s.size() || s[p] != step.literal)
                return std::nullopt;
            ++p;
            continue;
        case PatternToken::spaces:
            if (p >= s.size() || s[p] != ' ')
                return std::nullopt;
            while (p < s.size() && s[p] == ' ')
                ++p;
            continue;
        case PatternToken::fraction:
            if (p + 1 < s.size() && s[p] == step.literal && isDigit(s[p + 1])) {
                ++p;
                while (p < s.size() && isDigit(s[p]))
                    ++p;
            }
            continue;
        case PatternToken::meridiem: {
            if (p >= s.size())
                return std::nullopt;
            const char m = lower(s[p]);
            if (m != 'a' && m != 'p')
                return std::nullopt;
            r.meridiem = m == 'a' ? 1 : 2;
            ++p;
            if (p + 2 < s.size() && s[p] == '.' && lower(s[p + 1]) == 'm' && s[p + 2] == '.')
                p += 3;  // a.m., p.m.
            else if (p < s.size() && lower(s[p]) == 'm')
                ++p;
            continue;
        }
        case PatternToken::weekday:
            if (!weekdayName(s, p))
                return std::nullopt;
            continue;
        case PatternToken::zone:
            value = zone(s, p);
            if (!value)
                return std::nullopt;
            r.hasZone = true;
            r.zoneOffset = *value;
            continue;
        case PatternToken::monthName:
            value = monthName(s, p);
            if (!value)
                return std::nullopt;
            r.month = *value;
            continue;
        case PatternToken::epochSeconds:
        case PatternToken::epochMilliseconds: {
            std::int64_t count = 0;
            std::size_t digitsRead = 0;
            while (p < s.size() && isDigit(s[p]) && digitsRead < 15) {
                count = count * 10 + (s[p] - '0');
                ++p;
                ++digitsRead;
            }
            if (digitsRead == 0)
                return std::nullopt;
            // The milliseconds, or a fraction of a second after the seconds, are dropped.
            r.epochSeconds = step.token == PatternToken::epochMilliseconds ? count / 1000 : count;
            continue;
        }
        case PatternToken::elapsedSeconds:
        case PatternToken::elapsedMilliseconds: {
            const std::optional<double> count = elapsedCount(s, p);
            if (!count)
                return std::nullopt;
            r.elapsedSeconds = step.token == PatternToken::elapsedMilliseconds ? *count / 1000 : *count;
            continue;
        }
        default:
            break;
        }
        // The numeric tokens.
        switch (step.token) {
        case PatternToken::year4:
            value = digits(s, p, 4, 4);
            break;
        case PatternToken::year2:
            value = digits(s, p, 2, 2);
            break;
        case PatternToken::month2:
        case PatternToken::day2:
        case PatternToken::hour2:
        case PatternToken::minute2:
        case PatternToken::second2:
            value = digits(s, p, 2, 2);
            break;
        case PatternToken::dayOfYear:
            value = digits(s, p, 1, 3);
            break;
        case PatternToken::hourMinute:
            value = digits(s, p, 1, 4);
            break;
        default:
            value = digits(s, p, 1, 2);
            break;
        }
        if (!value)
            return std::nullopt;
        switch (step.token) {
        case PatternToken::year4:
            r.year = *value;
            break;
        case PatternToken::year2:
            r.year = *value < 90 ? *value + 2000 : *value + 1900;
            break;
        case PatternToken::month2:
        case PatternToken::month:
            r.month = *value;
            break;
        case PatternToken::day2:
        case PatternToken::day:
            r.day = *value;
            break;
        case PatternToken::dayOfYear:
            r.dayOfYear = *value;
            break;
        case PatternToken::hour2:
        case PatternToken::hour:
            r.hour = *value;
            break;
        case PatternToken::minute2:
        case PatternToken::minute:
            r.minute = *value;
            break;
        case PatternToken::second2:
        case PatternToken::second:
            r.second = *value;
            break;
        case PatternToken::hourMinute:
            if (*value % 100 > 59)
                return std::nullopt;
            r.hour = *value / 100;
            r.minute = *value % 100;
            break;
        default:
            break;
        }
    }
    if (p != s.size())
        return std::nullopt;
    return compose(r);
}

// Makes the pattern for data in which the separate fields arrive as one: "DD.MM.YYYY|hh:mm:ss"
// becomes "DD.MM.YYYY hh:mm:ss". A pattern of one field has nothing to join and gives nothing.
std::optional<TimePattern> joinedFields(const TimePattern& pattern)
{
    if (pattern.fieldCount() < 2)
        return std::nullopt;
    std::string text;
    const std::string& from = pattern.text();
    for (std::size_t i = 0; i < from.size(); ++i) {
        // An escape is copied as a pair, so the bar in "\|" remains a literal and does not turn
        // into a space.
        if (from[i] == '\\' && i + 1 < from.size()) {
            text += from.substr(i, 2);
            ++i;
            continue;
        }
        text += from[i] == '|' ? ' ' : from[i];
    }
    // The new text is parsed afresh, which rebuilds the steps and the field count together.
    return TimePattern::parse(text).pattern;
}

std::string timePatternHelp()
{
    return std::string(
               "A time pattern reads the timestamp's field or fields; | separates one field from the next.\n"
               "  YYYY  four-digit year           YY  two-digit year (00-89: 2000s, 90-99: 1990s)\n"
               "  MM    two-digit month           M   month, one or two digits\n"
               "  Mon   English month name (Jan, March, Sept; any case)\n"
               "  DD    two-digit day             D   day, one or two digits\n"
               "  JJJ   day of the year (1 is 1 January)\n"
               "  hh    two-digit hour            h   hour, one or two digits\n"
               "  mm    two-digit minute          m   minute, one or two digits\n"
               "  ss    two-digit second          s   second, one or two digits\n"
               "  HHMM  hour and minute as one number (30 is 00:30, 1800 is 18:00, 2400 the next midnight)\n"
               "  .f    optional fraction of a second, read and dropped (,f after a comma)\n"
               "  AM    12-hour marker: AM, PM, am, pm, a.m., p.m., A, P, a, p (12 AM is midnight, 12 PM noon)\n"
               "  Www   English weekday name (Sun, Monday; any case), read and passed over\n"
               "  Z     zone: Z, UTC, GMT, +01:00, +0100, +01, -05:00, or an abbreviation of one offset\n"
               "        (WET, CET, CEST, MEZ, EET, EST, EDT, CDT, MST, PDT, JST, AEST ...)\n"
               "  EPOCH seconds since 1970-01-01 00:00 UTC (1700000000); EPOCHms the same in milliseconds;\n"
               "        each stands alone for the whole date and time\n"
               "  ELAPSED seconds since the file's start (12.5); ELAPSEDms the same in milliseconds; each\n"
               "        stands alone, and the start is given by the file's preamble or ") +
           optionRef("time-start") +
           "\n"
           "  \\c    the character c itself; any other character stands for itself,\n"
           "        a space for one or more spaces\n"
           "A date alone is read as midnight; 24:00:00 is midnight of the next day.\n"
           "Examples: \"YYYY-MM-DD hh:mm:ss\", \"DD.MM.YYYY|hh:mm:ss\", \"hh:mm:ss|DD.MM.YYYY\",\n"
           "\"M/D/YY h:mm:ss AM\", \"DD-Mon-YY\", \"YYYY-MM-DDThh:mm:ss.fZ\", \"YYYY|M|D|h|m|s\",\n"
           "\"YYYY|JJJ|HHMM\", \"YYYYMMDD\".\n";
}

}  // namespace korvane
