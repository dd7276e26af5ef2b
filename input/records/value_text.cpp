#include "input/records/value_text.h"

#include <array>

#include "input/records/number_text.h"

namespace korvane {

namespace {

bool isPadding(char c) noexcept
{
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view field) noexcept
{
    while (!field.empty() && isPadding(field.front()))
        field.remove_prefix(1);
    while (!field.empty() && isPadding(field.back()))
        field.remove_suffix(1);
    return field;
}

// Tokens that stand for a reading the logger did not take. Those that begin
// like a number ("1.#QNAN", "-1.#IND") must be known before the number is read.
constexpr std::array<std::string_view, 16> missingTokens{
    "NAN",     "NaN",  "nan", "1.#QNAN", "-1.#QNAN", "1.#IND", "-1.#IND", "1.#INF",
    "-1.#INF", "#N/A", "N/A", "n/a",     "NA",       "---",    "#-1",     "--"};

bool isMissingToken(std::string_view text) noexcept
{
    for (std::string_view token : missingTokens)
        if (text == token)
            return true;
    return false;
}

bool startsNumber(std::string_view text) noexcept
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    if (i < text.size() && text[i] == '.')
        ++i;
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

// What may follow a number in its field: nothing, or a unit after optional
// spaces ("13.1 °C", "56 %RH", "230V"); a "." or a digit right after the
// number means the field is no number ("1.2.3", "12-34").
bool unitMayFollow(std::string_view rest) noexcept
{
    if (rest.empty())
        return true;
    const char c = rest.front();
    return !(c == '.' || c == '-' || c == '+' || c == '/' || c == ':' || c == '#' || (c >= '0' && c <= '9'));
}

}  // namespace

bool isBlankField(std::string_view field) noexcept
{
    return trimmed(field).empty();
}

std::optional<double> readValue(std::string_view field) noexcept
{
    std::string_view text = trimmed(field);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = trimmed(text.substr(1, text.size() - 2));
    if (text.empty() || !startsNumber(text) || isMissingToken(text))
        return std::nullopt;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* stop = begin;
    double value = leadingNumber(begin, end, stop);
    if (stop == begin)
        stop = endOfNumber(begin, end);
    if (!unitMayFollow(std::string_view(stop, static_cast<std::size_t>(end - stop))))
        return std::nullopt;
    return value;
}

}  // namespace korvane
