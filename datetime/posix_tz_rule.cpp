#include "datetime/posix_tz_rule.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "datetime/civil_calendar.h"

namespace korvane {

namespace {

constexpr std::int32_t secondsPerHour = 3600;
constexpr TimeValue farthestInstant = TimeValue{1} << 56;

bool isLeapYear(std::int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// 0 for Sunday; 1970-01-01 was a Thursday.
int weekdayOf(std::int64_t days)
{
    return static_cast<int>(days + 4 - floorDiv(days + 4, 7) * 7);
}

}  // namespace

// Reads the rule's text from left to right; every read either consumes what
// it asked for or reports failure.
struct PosixTzRule::Reader {
    std::string_view text;
    std::size_t pos = 0;

    bool done() const { return pos == text.size(); }
    bool nextIs(char c) const { return !done() && text[pos] == c; }
    bool take(char c)
    {
        if (done() || text[pos] != c)
            return false;
        ++pos;
        return true;
    }
    bool nextIsDigit() const { return !done() && std::isdigit(static_cast<unsigned char>(text[pos])); }

    // Decimal digits up to `maxValue`.
    std::optional<int> number(int maxValue)
    {
        if (!nextIsDigit())
            return std::nullopt;
        int value = 0;
        while (nextIsDigit()) {
            value = value * 10 + (text[pos++] - '0');
            if (value > maxValue)
                return std::nullopt;
        }
        return value;
    }

    // A zone abbreviation: three or more letters, or "<...>" holding three or
    // more letters, digits and signs. Only its form matters here.
    bool name()
    {
        auto isQuotedChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-'; };
        auto isPlainChar = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
        const bool quoted = take('<');
        const std::size_t first = pos;
        while (!done() && (quoted ? isQuotedChar(text[pos]) : isPlainChar(text[pos])))
            ++pos;
        const std::size_t length = pos - first;
        return length >= 3 && (!quoted || take('>'));
    }

    // [+|-]hh[:mm[:ss]] as seconds, with hours up to `maxHours`.
    std::optional<std::int32_t> signedTime(int maxHours)
    {
        const bool negative = take('-');
        if (!negative)
            take('+');
        const auto hours = number(maxHours);
        if (!hours)
            return std::nullopt;
        std::int32_t seconds = *hours * secondsPerHour;
        if (take(':')) {
            const auto minutes = number(59);
            if (!minutes)
                return std::nullopt;
            seconds += *minutes * 60;
            if (take(':')) {
                const auto secs = number(59);
                if (!secs)
                    return std::nullopt;
                seconds += *secs;
            }
        }
        return negative ? -seconds : seconds;
    }

    // Jn, n or Mm.w.d, then an optional /time.
    std::optional<ChangeDay> changeDay()
    {
        ChangeDay change;
        if (take('J')) {
            const auto day = number(365);
            if (!day || *day < 1)
                return std::nullopt;
            change.form = ChangeDay::Form::julianWithoutLeapDay;
            change.day = *day;
        } else if (take('M')) {
            const auto month = number(12);
            const auto week = month && take('.') ? number(5) : std::nullopt;
            const auto weekday = week && take('.') ? number(6) : std::nullopt;
            if (!weekday || *month < 1 || *week < 1)
                return std::nullopt;
            change.form = ChangeDay::Form::monthWeekDay;
            change.month = *month;
            change.week = *week;
            change.weekday = *weekday;
        } else {
            const auto day = number(365);
            if (!day)
                return std::nullopt;
            change.form = ChangeDay::Form::dayOfYear;
            change.day = *day;
        }
        if (take('/')) {
            const auto time = signedTime(167);
            if (!time)
                return std::nullopt;
            change.time = *time;
        }
        return change;
    }
};

std::optional<PosixTzRule> PosixTzRule::parse(std::string_view text)
{
    Reader in{text};
    PosixTzRule rule;
    // POSIX offsets count hours west of Greenwich; ours count seconds east.
    if (!in.name())
        return std::nullopt;
    const auto standardWest = in.signedTime(24);
    if (!standardWest)
        return std::nullopt;
    rule.standard_ = ZoneOffset{-*standardWest, false};
    if (in.done())
        return rule;

    if (!in.name())
        return std::nullopt;
    // Without its own offset, daylight saving is an hour ahead of standard time.
    ZoneOffset daylight{rule.standard_.utcOffset + secondsPerHour, true};
    if (!in.done() && !in.nextIs(',')) {
        const auto daylightWest = in.signedTime(24);
        if (!daylightWest)
            return std::nullopt;
        daylight.utcOffset = -*daylightWest;
    }
    rule.daylight_ = daylight;
    if (in.done()) {
        // Daylight saving without its dates: the system's own default, the
        // United States rule.
        rule.start_ = ChangeDay{ChangeDay::Form::monthWeekDay, 0, 3, 2, 0, 2 * secondsPerHour};
        rule.end_ = ChangeDay{ChangeDay::Form::monthWeekDay, 0, 11, 1, 0, 2 * secondsPerHour};
        return rule;
    }
    if (!in.take(','))
        return std::nullopt;
    const auto start = in.changeDay();
    if (!start || !in.take(','))
        return std::nullopt;
    const auto end = in.changeDay();
    if (!end || !in.done())
        return std::nullopt;
    rule.start_ = *start;
    rule.end_ = *end;
    return rule;
}

std::int64_t PosixTzRule::ChangeDay::wallClockIn(std::int64_t year) const
{
    std::int64_t days = daysFromCivil(year, 1, 1);
    switch (form) {
    case Form::julianWithoutLeapDay:
        days += day - 1 + (isLeapYear(year) && day >= 60 ? 1 : 0);
        break;
    case Form::dayOfYear:
        days += day;
        break;
    case Form::monthWeekDay: {
        const std::int64_t first = daysFromCivil(year, static_cast<unsigned>(month), 1);
        const std::int64_t next =
            month == 12 ? daysFromCivil(year + 1, 1, 1) : daysFromCivil(year, static_cast<unsigned>(month + 1), 1);
        std::int64_t offset = (weekday - weekdayOf(first) + 7) % 7 + (week - 1) * 7;
        if (offset >= next - first)  // a fifth week the month does not have: the last one
            offset -= 7;
        days = first + offset;
        break;
    }
    }
    return days * 86400 + time;
}

ZoneOffset PosixTzRule::offsetAt(TimeValue instant) const
{
    if (!daylight_)
        return standard_;
    // Beyond some two billion years from 1970 the years of the nearest
    // representable instant serve, so that no calendar arithmetic overflows.
    instant = std::clamp(instant, -farthestInstant, farthestInstant);
    // The changes of the year around the instant and of the years beside it,
    // since a change time may run past the year's end. Each change happens at
    // a wall-clock time of the offset in force before it.
    struct Change {
        TimeValue at;
        bool toDaylight;
    };
    const std::int64_t year = civilFromDays(floorDiv(instant + standard_.utcOffset, 86400)).year;
    std::array<Change, 6> changes{};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::int64_t y = year - 1 + static_cast<std::int64_t>(i);
        changes[2 * i] = {start_.wallClockIn(y) - standard_.utcOffset, true};
        changes[2 * i + 1] = {end_.wallClockIn(y) - daylight_->utcOffset, false};
    }
    // Stable, so that where one year's end meets the next year's start (the
    // form zone files use for daylight saving all year) the start comes last.
    std::stable_sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.at < b.at; });
    bool daylight = !changes.front().toDaylight;
    for (const Change& change : changes) {
        if (change.at > instant)
            break;
        daylight = change.toDaylight;
    }
    return daylight ? *daylight_ : standard_;
}

}  // namespace korvane
