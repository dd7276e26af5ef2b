#include "ui/max_gap_choice.h"

#include <algorithm>
#include <cctype>

#include "core/duration_text.h"
#include "core/text.h"

namespace korvane {

namespace {

bool isNone(std::string_view s)
{
    std::string lower(s);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "none" || lower == "no limit";
}

}  // namespace

MaxGapChoice readMaxGap(std::string_view text)
{
    const std::string_view value = trim(text);
    if (value.empty() || isNone(value))
        return {true, std::nullopt, {}};
    if (auto gap = parseDuration(value))
        return {true, gap, {}};
    return {false, std::nullopt,
            std::string("'").append(value).append(
                "' is not a length of time such as 90s, 10m, 2h, 1d or 1h30m (empty for no limit)")};
}

std::string maxGapText(std::optional<std::chrono::seconds> maxGap)
{
    // An absent limit becomes empty text, which readMaxGap accepts as no limit again.
    return maxGap ? durationShortText(*maxGap) : std::string();
}

}  // namespace korvane
