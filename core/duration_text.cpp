#include "core/duration_text.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

namespace korvane {

namespace {

struct Unit {
    char letter;
    std::int64_t seconds;
};

// Largest first: the order in which parts must come.
constexpr std::array<Unit, 4> units{{{'d', 86400}, {'h', 3600}, {'m', 60}, {'s', 1}}};

constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();

void appendNumber(std::string& out, std::int64_t value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void appendTwoDigits(std::string& out, std::int64_t value)
{
    if (value < 10)
        out += '0';
    appendNumber(out, value);
}

// The magnitude of a count of seconds; the most negative count has none in
// 64 bits and is capped one second short, which no caller can tell apart.
std::int64_t magnitudeOf(std::int64_t seconds)
{
    return seconds >= 0 ? seconds : seconds == std::numeric_limits<std::int64_t>::min() ? largest : -seconds;
}

}  // namespace

std::optional<std::chrono::seconds> parseDuration(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::int64_t total = 0;
    std::size_t nextUnit = 0;  // parts must name units in falling order, each once
    const char* pos = text.data();
    const char* const end = text.data() + text.size();
    while (pos != end) {
        std::uint64_t count = 0;
        const auto [afterDigits, error] = std::from_chars(pos, end, count);
        // Unsigned: from_chars takes no sign, so neither '+' nor '-' passes.
        if (error != std::errc{} || afterDigits == end)
            return std::nullopt;
        std::size_t unit = nextUnit;
        while (unit < units.size() && units[unit].letter != *afterDigits)
            ++unit;
        if (unit == units.size())
            return std::nullopt;
        const auto perUnit = static_cast<std::uint64_t>(units[unit].seconds);
        if (count > static_cast<std::uint64_t>(largest) / perUnit)
            return std::nullopt;
        const auto part = static_cast<std::int64_t>(count * perUnit);
        if (part > largest - total)
            return std::nullopt;
        total += part;
        nextUnit = unit + 1;
        pos = afterDigits + 1;
    }
    if (total == 0)
        return std::nullopt;
    return std::chrono::seconds(total);
}

std::string durationShortText(std::chrono::seconds duration)
{
    if (duration.count() == 0)
        return "0s";
    std::string text = duration.count() < 0 ? "-" : "";
    std::int64_t rest = magnitudeOf(duration.count());
    for (const Unit& unit : units) {
        if (rest >= unit.seconds) {
            appendNumber(text, rest / unit.seconds);
            text += unit.letter;
            rest %= unit.seconds;
        }
    }
    return text;
}

std::string durationClockText(std::chrono::seconds duration)
{
    std::string text = duration.count() < 0 ? "-" : "";
    const std::int64_t magnitude = magnitudeOf(duration.count());
    if (magnitude >= 86400) {
        appendNumber(text, magnitude / 86400);
        text += "d ";
    }
    appendTwoDigits(text, magnitude / 3600 % 24);
    text += ':';
    appendTwoDigits(text, magnitude / 60 % 60);
    text += ':';
    appendTwoDigits(text, magnitude % 60);
    return text;
}

}  // namespace korvane
