#include "cli/option_values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <span>

#include "core/limits.h"
#include "core/value_format.h"
#include "datetime/date_time_fields.h"

namespace korvane {
namespace {

// The whole text as a decimal integer without sign, or nothing.
std::optional<int> wholeNumber(std::string_view text)
{
    int value = 0;
    // Nine digits at most keep the value within a 32-bit int: 999,999,999 fits, while ten digits
    // might not. Leading zeros count towards the nine.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" parses as 12 and is caught
    // by the end check. It also accepts a minus, hence the last test, which turns away "-0" as
    // well.
    if (ec != std::errc() || end != text.data() + text.size() || text.front() == '-')
        return std::nullopt;
    return value;
}

// The entry of a described list whose `field` equals `text`.
template <typename Enum, typename Table, typename Field>
std::optional<Enum> byName(const Table& table, Field field, std::string_view text)
{
    // The position in the table becomes the enum value, so the table must list its entries in the
    // order of the enum. The comparison is exact, including case.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].*field == text)
            return static_cast<Enum>(i);
    return std::nullopt;
}

// An index of the list written as a number, or one of its item texts.
template <typename Enum, typename Table>
std::optional<Enum> byIndexOrItem(const Table& table, std::string_view text)
{
    // Text that reads as a number is settled here: with 13 entries "12" picks the last and "13"
    // gives nothing, without a try at the item texts.
    if (auto n = wholeNumber(text))
        return *n < static_cast<int>(table.size()) ? std::optional<Enum>(static_cast<Enum>(*n)) : std::nullopt;
    return byName<Enum>(table, &Table::value_type::item, text);
}

template <typename Table>
std::string namesOf(const Table& table)
{
    std::string text;
    for (const auto& entry : table)
        text += (text.empty() ? "" : ", ") + std::string(entry.name);
    return text;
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

}  // namespace

std::optional<Interval> intervalFromText(std::string_view text)
{
    return byName<Interval>(intervals, &IntervalInfo::name, text);
}

std::optional<Reduction> reductionFromText(std::string_view text)
{
    return byName<Reduction>(reductions, &ReductionInfo::name, text);
}

std::optional<DateFormat> dateFormatFromText(std::string_view text)
{
    return byIndexOrItem<DateFormat>(dateFormats, text);
}

std::optional<Conversion> conversionFromText(std::string_view text)
{
    return byIndexOrItem<Conversion>(conversions, text);
}

std::optional<SplitOutput> splitFromText(std::string_view text)
{
    return byName<SplitOutput>(splits, &SplitInfo::name, text);
}

std::string intervalChoices()
{
    return namesOf(intervals);
}

std::string reductionChoices()
{
    return namesOf(reductions);
}

std::string splitChoices()
{
    return namesOf(splits);
}

std::optional<std::string> delimiterFromText(std::string_view text)
{
    if (text == "tab" || text == "\\t")
        return std::string(1, '\t');
    // The size counts bytes, so a character that takes several bytes in UTF-8 is refused.
    if (text.size() != 1)
        return std::nullopt;
    // These would run into the values, the timestamps or the line ends, and
    // no reader could split the lines again.
    const char c = text.front();
    if (c == '\0' || c == '\n' || c == '\r' || c == '"' || c == '.' || c == '-' || (c >= '0' && c <= '9'))
        return std::nullopt;
    return std::string(text);
}

std::optional<std::pair<TimeOfDay, TimeOfDay>> bracketFromText(std::string_view text)
{
    // Two times of 8 characters and the dash make 17. The start is not compared with the end, so
    // "22:00:00-06:00:00" is returned as it stands.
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
    // The order of the tests matters: || stops at the first true one, so the optionals are read
    // only when filled, and daysInMonth is only asked about a month from 1 to 12.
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
    // Searching from the right lets the label itself hold equals signs: "a=b=3" gives the label
    // "a=b" and the value 3.
    auto eq = text.rfind('=');
    if (eq == std::string_view::npos || eq == 0)
        return std::nullopt;
    std::string_view number = text.substr(eq + 1);
    // from_chars takes no plus sign, so one is dropped here to let "x=+5" through.
    if (!number.empty() && number.front() == '+')
        number.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars also reads "inf" and "nan", which isfinite turns away; trailing text such as
    // "5kg" fails the end test.
    if (number.empty() || ec != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
        return std::nullopt;
    return FillRequest{std::string(text.substr(0, eq)), value};
}

std::optional<int> decimalsFromText(std::string_view text)
{
    const std::optional<int> decimals = wholeNumber(text);
    return decimals && *decimals <= maxDecimals ? decimals : std::nullopt;
}

std::optional<unsigned> threadsFromText(std::string_view text)
{
    const std::optional<int> threads = wholeNumber(text);
    if (!threads || *threads < 1 || static_cast<unsigned>(*threads) > limits::maxThreads)
        return std::nullopt;
    return static_cast<unsigned>(*threads);
}

std::optional<std::string> missingFromText(std::string_view text)
{
    // The length 4 is spelled out because the set ends in a null character, which would otherwise
    // be taken as the end of the string.
    if (text.find_first_of(std::string_view("\r\n\"\0", 4)) != std::string_view::npos)
        return std::nullopt;
    return std::string(text);
}

}  // namespace korvane
