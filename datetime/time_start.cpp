#include "datetime/time_start.h"

#include <cstdio>

namespace korvane {

namespace {

// Exactly `count` digits at `p`.
std::optional<std::int32_t> digits(std::string_view s, std::size_t& p, std::size_t count)
{
    if (p + count > s.size())
        return std::nullopt;
    std::int32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = s[p + i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    p += count;
    return value;
}

bool mark(std::string_view s, std::size_t& p, char c)
{
    if (p >= s.size() || s[p] != c)
        return false;
    ++p;
    return true;
}

}  // namespace

std::optional<TimeStart> parseTimeStart(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::size_t p = 0;
    TimeStart start;
    DateTimeFields& f = start.fields;
    const auto year = digits(text, p, 4);
    if (!year || !mark(text, p, '-'))
        return std::nullopt;
    const auto month = digits(text, p, 2);
    if (!month || !mark(text, p, '-'))
        return std::nullopt;
    const auto day = digits(text, p, 2);
    if (!day || !mark(text, p, ' '))
        return std::nullopt;
    const auto hour = digits(text, p, 2);
    if (!hour || !mark(text, p, ':'))
        return std::nullopt;
    const auto minute = digits(text, p, 2);
    if (!minute || !mark(text, p, ':'))
        return std::nullopt;
    const auto second = digits(text, p, 2);
    if (!second)
        return std::nullopt;
    f = {*year, *month, *day, *hour, *minute, *second};
    if (mark(text, p, '.')) {
        std::int32_t scale = 100000;
        const std::size_t first = p;
        for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p, scale /= 10)
            start.microseconds += scale * (text[p] - '0');
        if (p == first)
            return std::nullopt;
    }
    if (p != text.size() || !isCalendarTime(f))
        return std::nullopt;
    return start;
}

std::string timeStartText(const TimeStart& start)
{
    const DateTimeFields& f = start.fields;
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute,
                  f.second);
    std::string result = text;
    if (start.microseconds > 0) {
        std::snprintf(text, sizeof text, ".%06d", start.microseconds);
        std::string fraction = text;
        while (fraction.back() == '0')
            fraction.pop_back();
        result += fraction;
    }
    return result;
}

}  // namespace korvane
