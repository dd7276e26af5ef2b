#include "datetime/date_time_parsers.h"
#include "datetime/local_time.h"

namespace korvane {

namespace {

// Character positions of one fixed-layout format, counted from its origin.
struct FixedLayout {
    std::size_t yearLength;
    std::size_t monthAt;
    std::size_t dayAt;
    std::size_t hourAt;
    // The line index whose ":" makes the step between time fields 3 instead
    // of 2; npos where the time never has colons.
    std::size_t colonTestAt;
    bool twoColumns;
};

constexpr std::size_t none = LineText::npos;

// From the first fixed-layout format on, in list order. The hour of the
// comma-separated layout moves one place right when a space follows the comma.
constexpr FixedLayout layouts[] = {
    {2, 2, 4, 7, 9, false},     // 5  YYMMDD-hh:mm:ss
    {4, 4, 6, 9, 11, false},    // 6  YYYYMMDD-hh:mm:ss
    {4, 4, 6, 9, 11, false},    // 7  YYYYMMDD-hhmmss
    {4, 4, 6, 9, 11, true},     // 8  YYYYMMDD-hhmmss(x2-1)
    {4, 4, 6, 9, 11, true},     // 9  YYYYMMDD-hhmmss(x2-2)
    {5, 5, 8, 11, 13, false},   // 10 YYYY-MM-DDThh:mm:ssZ (the year stops at "-")
    {4, 4, 6, 9, none, false},  // 11 YYYYMMDDThhmmssZ
    {2, 2, 4, 7, none, true},   // 12 YYMMDD, HHMMSS
};

constexpr std::size_t twoDigits = 2;

}  // namespace

std::int64_t zoneOffsetOf(LineText line) noexcept
{
    // The colon-free form puts its zone letter at 17 and a comma at 18.
    if (line.holds(18, ','))
        return 0;
    const bool ahead = line.holds(19, '+');
    if (!ahead && !line.holds(19, '-'))
        return 0;
    const std::int64_t hours = line.leadingInteger(20);
    const std::int64_t minutes = line.leadingInteger(23);
    const std::int64_t maxHours = ahead ? 14 : 12;
    if (hours < 0 || hours > maxHours || minutes < 0 || minutes > 60)
        return 0;
    const std::int64_t offset = (hours * 60 + minutes) * 60;
    return ahead ? offset : -offset;
}

bool applyZoneOffset(DateTimeFields& fields, std::int64_t offset) noexcept
{
    const bool valid = fields.year >= 1970 && fields.month >= 1 && fields.month <= 12 && fields.day >= 1 &&
                       fields.day <= 31 && fields.hour >= 0 && fields.hour <= 23 && fields.minute >= 0 &&
                       fields.minute <= 59 && fields.second >= 0 && fields.second <= 59;
    const std::optional<TimeValue> time = valid ? makeLocalTime(fields) : std::nullopt;
    if (!time)
        return false;
    const DateTimeFields shifted = localFields(*time + offset);
    fields.year = shifted.year;
    fields.month = shifted.month;
    fields.day = shifted.day;
    fields.hour = shifted.hour;
    fields.minute = shifted.minute;
    return true;
}

DateParse parseFixedDateTime(LineText line, char delimiter, DateFormat format, DateTimeFields& fields) noexcept
{
    const FixedLayout& layout = layouts[indexOf(format) - indexOf(DateFormat::compactShortYearColons)];

    // The second of the two-column pair is read from the second column.
    std::size_t origin = 0;
    if (format == DateFormat::compactTwoColumnsSecond) {
        if (delimiter == '\0')
            return {DateParseOutcome::noSecondColumn};
        origin = line.find(delimiter, 0) + 1;
        while (line.holds(origin, ' '))
            ++origin;
    }

    std::size_t hourAt = layout.hourAt;
    if (format == DateFormat::shortYearCommaTime && line.holds(7, ' '))
        hourAt = 8;
    const std::size_t step = line.holds(layout.colonTestAt, ':') ? 3 : 2;

    fields.year = expandTwoDigitYear(line.leadingInteger(origin, layout.yearLength));
    fields.month = line.leadingInteger(origin + layout.monthAt, twoDigits);
    fields.day = line.leadingInteger(origin + layout.dayAt, twoDigits);
    fields.hour = line.leadingInteger(origin + hourAt, twoDigits);
    fields.minute = line.leadingInteger(origin + hourAt + step, twoDigits);
    fields.second = line.leadingInteger(origin + hourAt + 2 * step, twoDigits);

    if (format == DateFormat::isoWithZone) {
        if (const std::int64_t offset = zoneOffsetOf(line); offset != 0 && !applyZoneOffset(fields, offset))
            return {DateParseOutcome::invalidTime};
    }

    std::size_t end = delimiter == '\0' ? LineText::npos : line.find(delimiter, 0);
    if (end != LineText::npos && layout.twoColumns)
        end = line.find(delimiter, end + 1);
    if (end == LineText::npos)
        return {DateParseOutcome::noDelimiterAfterDate};
    std::size_t position = end + 1;
    if (line.holds(position, delimiter))
        ++position;
    return checkDateRange(fields, position);
}

}  // namespace korvane
