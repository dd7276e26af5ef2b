#include "cli/option_values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <span>

namespace korvane {
namespace {

// Index of `text` in `names`, or nothing.
std::optional<int> indexIn(std::span<const std::string_view> names, std::string_view text)
{
    auto it = std::find(names.begin(), names.end(), text);
    if (it == names.end())
        return std::nullopt;
    return static_cast<int>(it - names.begin());
}

// The whole text as a decimal integer without sign, or nothing.
std::optional<int> wholeNumber(std::string_view text)
{
    int value = 0;
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.front() == '-')
        return std::nullopt;
    return value;
}

// An index below `count` written as a number, or one of the item texts.
std::optional<int> indexOrItem(std::span<const std::string_view> items, std::string_view text)
{
    if (auto n = wholeNumber(text))
        return *n < static_cast<int>(items.size()) ? n : std::nullopt;
    return indexIn(items, text);
}

// A number of exactly `digits` digits.
std::optional<int> fixedDigits(std::string_view text, std::size_t digits)
{
    if (text.size() != digits || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return wholeNumber(text);
}

std::optional<TimeOfDay> timeOfDayFromText(std::string_view text)
{
    if (text.size() != 8 || text[2] != ':' || text[5] != ':')
        return std::nullopt;
    auto h = fixedDigits(text.substr(0, 2), 2);
    auto m = fixedDigits(text.substr(3, 2), 2);
    auto s = fixedDigits(text.substr(6, 2), 2);
    if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59)
        return std::nullopt;
    return TimeOfDay{*h, *m, *s};
}

bool isLeapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[static_cast<std::size_t>(month - 1)];
}

}  // namespace

std::optional<int> intervalFromText(std::string_view text)
{
    static constexpr std::array<std::string_view, 7> names{"none", "10s", "1m", "2m", "5m", "10m", "15m"};
    return indexIn(names, text);
}

std::optional<int> reductionFromText(std::string_view text)
{
    static constexpr std::array<std::string_view, 2> names{"average", "sample"};
    return indexIn(names, text);
}

std::optional<int> dateFormatFromText(std::string_view text)
{
    return indexOrItem(dateFormatItems, text);
}

std::optional<int> conversionFromText(std::string_view text)
{
    return indexOrItem(conversionItems, text);
}

std::optional<int> splitFromText(std::string_view text)
{
    static constexpr std::array<std::string_view, 9> names{"none", "1", "2", "3", "4", "5", "6", "7", "month"};
    return indexIn(names, text);
}

std::optional<std::string> delimiterFromText(std::string_view text)
{
    if (text == "tab" || text == "\\t")
        return std::string(1, '\t');
    if (text.size() > 1)
        return std::nullopt;
    return std::string(text);
}

std::optional<std::pair<TimeOfDay, TimeOfDay>> bracketFromText(std::string_view text)
{
    if (text.size() != 17 || text[8] != '-')
        return std::nullopt;
    auto start = timeOfDayFromText(text.substr(0, 8));
    auto end = timeOfDayFromText(text.substr(9));
    if (!start || !end)
        return std::nullopt;
    return std::pair{*start, *end};
}

std::optional<DateTimeFields> dateFromText(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    auto y = fixedDigits(text.substr(0, 4), 4);
    auto m = fixedDigits(text.substr(5, 2), 2);
    auto d = fixedDigits(text.substr(8, 2), 2);
    if (!y || !m || !d || *y < 1970 || *m < 1 || *m > 12 || *d < 1 || *d > daysInMonth(*y, *m))
        return std::nullopt;
    DateTimeFields date;
    date.year = *y;
    date.month = *m;
    date.day = *d;
    return date;
}

std::optional<FillRequest> fillFromText(std::string_view text)
{
    auto eq = text.rfind('=');
    if (eq == std::string_view::npos || eq == 0)
        return std::nullopt;
    std::string_view number = text.substr(eq + 1);
    if (!number.empty() && number.front() == '+')
        number.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || ec != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
        return std::nullopt;
    return FillRequest{std::string(text.substr(0, eq)), value};
}

}  // namespace korvane
