#include "output/timestamp_delimiter.h"

#include <array>
#include <string_view>

#include "datetime/format_date_time.h"

namespace korvane {

std::optional<std::string> delimiterInTimestamp(const SaveSettings& settings)
{
    if (settings.delimiter != ":" && settings.delimiter != "/")
        return std::nullopt;
    // The marks do not depend on the moment: any date and time shows them.
    constexpr DateTimeFields sample{2026, 1, 1, 0, 0, 0};
    std::array<char, maxDateTimeText> text{};
    const std::size_t length = formatDateTime(sample, settings.dateFormat, {}, text.data());
    if (std::string_view(text.data(), length).find(settings.delimiter) == std::string_view::npos)
        return std::nullopt;
    return "the delimiter '" + settings.delimiter + "' is written inside every timestamp of the date format " +
           std::string(info(settings.dateFormat).item) +
           ", so the lines could not be read back; choose another "
           "delimiter or date format";
}

}  // namespace korvane
