/*
 * Turns clock corrections into text and text into clock corrections. readClockCorrection tests the
 * forms in a fixed order: empty text, the two keywords, a signed shift, a leading digit, and last
 * a zone lookup, so a failure is explained in terms of the form the text began like. In the other
 * direction, clockCorrectionText gives the short spelling and describeClockCorrection a phrase for
 * people; both write times through clockText. The shift text has the shape readShift accepts,
 * provided the hours take at most six digits.
 */
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

#include "datetime/clock_correction.h"
#include "datetime/local_standard_time.h"
#include "datetime/zone_lookup.h"

namespace korvane {

namespace {

// Keeps the total within 64 bits: 999999 hours are 3,599,996,400 seconds, already too many for a
// 32-bit integer.
constexpr std::size_t maxShiftHourDigits = 6;

bool equalsIgnoringCase(std::string_view text, std::string_view keyword)
{
    // Passing both ends of both ranges makes texts of different length unequal, so a mere prefix
    // such as "stand" does not match "standard".
    return std::equal(text.begin(), text.end(), keyword.begin(), keyword.end(), [](char a, char b) {
        // std::tolower is undefined for negative values, which a plain char above 127 can have;
        // hence the casts.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

bool allDigits(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Expects text that has passed allDigits and is short enough for 64 bits: the result of from_chars
// is not checked, and a failed read yields 0.
std::int64_t digitsValue(std::string_view digits)
{
    std::int64_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// "+hh:mm:ss" or "-hh:mm:ss"; nothing for any other text.
std::optional<std::chrono::seconds> readShift(std::string_view text)
{
    if (text.empty() || (text[0] != '+' && text[0] != '-'))
        return std::nullopt;
    const bool negative = text[0] == '-';
    const std::string_view rest = text.substr(1);
    const std::size_t firstColon = rest.find(':');
    // For "+1:02:03" the rest is "1:02:03", with its first colon at 1, size 1 + 6 and second colon
    // at 1 + 3. The size is tested before that index is read, which keeps the index in bounds.
    if (firstColon == std::string_view::npos || rest.size() != firstColon + 6 || rest[firstColon + 3] != ':')
        return std::nullopt;
    const std::string_view hours = rest.substr(0, firstColon);
    const std::string_view minutes = rest.substr(firstColon + 1, 2);
    const std::string_view seconds = rest.substr(firstColon + 4, 2);
    // allDigits also turns away empty hours ("+:02:03") and a second sign inside a part.
    if (hours.size() > maxShiftHourDigits || !allDigits(hours) || !allDigits(minutes) || !allDigits(seconds))
        return std::nullopt;
    if (digitsValue(minutes) > 59 || digitsValue(seconds) > 59)
        return std::nullopt;
    // The sign applies to the whole sum, so "-01:30:00" is -5400 seconds, not an hour back and
    // half an hour forward.
    const std::int64_t total = digitsValue(hours) * 3600 + digitsValue(minutes) * 60 + digitsValue(seconds);
    return std::chrono::seconds(negative ? -total : total);
}

void appendTwoDigits(std::string& out, std::int64_t value)
{
    if (value < 10)
        out += '0';
    // A 64-bit integer takes at most 20 characters with its sign, so to_chars cannot run out of
    // room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// hh:mm (hours of two digits or more), then :ss when asked for or not zero.
std::string clockText(std::int64_t magnitude, bool withSeconds)
{
    std::string text;
    appendTwoDigits(text, magnitude / 3600);
    text += ':';
    // 3208 seconds are 53 whole minutes and 28 seconds: hours 0, minutes 53 % 60, seconds 28,
    // giving "00:53:28".
    appendTwoDigits(text, magnitude / 60 % 60);
    if (withSeconds || magnitude % 60 != 0) {
        text += ':';
        appendTwoDigits(text, magnitude % 60);
    }
    return text;
}

// "+00:02:30", "-01:00:00".
std::string shiftText(std::chrono::seconds shift)
{
    const std::int64_t seconds = shift.count();
    std::string text(seconds < 0 ? "-" : "+");
    return text.append(clockText(seconds < 0 ? -seconds : seconds, true));
}

// "UTC+01:00", "UTC-03:30", "UTC+00:53:28".
std::string utcOffsetText(std::int64_t offset)
{
    // The sign is written first and removed from the number, because division and remainder of a
    // negative offset would give negative parts.
    return (offset < 0 ? "UTC-" : "UTC+") + clockText(offset < 0 ? -offset : offset, false);
}

const char* const expectedForms =
    "expected +hh:mm:ss, -hh:mm:ss, standard, UTC or a time-zone name such as Europe/Berlin";

}  // namespace

ClockCorrectionParse readClockCorrection(std::string_view text)
{
    const std::string quoted = std::string("'").append(text).append("'");
    if (text.empty())
        return {std::nullopt, std::string("no clock correction given: ") + expectedForms};
    if (equalsIgnoringCase(text, "none"))
        return {ClockCorrection{}, {}};
    if (equalsIgnoringCase(text, "standard"))
        return {ClockCorrection::standardTime(), {}};
    // A leading sign settles the form: text that fails as a shift gets the shift message and is
    // not tried as a zone name.
    if (text[0] == '+' || text[0] == '-') {
        if (const auto shift = readShift(text))
            return {ClockCorrection::shiftedBy(*shift), {}};
        return {std::nullopt, quoted + " is not a clock shift: expected +hh:mm:ss or -hh:mm:ss"};
    }
    if (std::isdigit(static_cast<unsigned char>(text[0])))
        return {std::nullopt, quoted + " is not a clock correction: a shift needs its sign (+" + std::string(text) +
                                  " or -" + std::string(text) + ")"};
    // "utc" in any letter case is looked up as "UTC"; other names are passed on as typed.
    ZoneLookup zone = lookUpZone(equalsIgnoringCase(text, "UTC") ? std::string_view("UTC") : text);
    if (!zone.zone)
        return {std::nullopt, zone.problem};
    return {ClockCorrection::wallClockOf(std::move(zone.zone)), {}};
}

// The same reading without the reason for a failure. The text "none" yields a correction, not an
// empty optional.
std::optional<ClockCorrection> parseClockCorrection(std::string_view text)
{
    return readClockCorrection(text).correction;
}

std::string clockCorrectionText(const ClockCorrection& correction)
{
    switch (correction.kind()) {
    case ClockCorrectionKind::none:
        return "none";
    case ClockCorrectionKind::shift:
        return shiftText(correction.shift());
    case ClockCorrectionKind::standardTime:
        return "standard";
    case ClockCorrectionKind::zone:
        return correction.zone()->name();
    }
    return "none";
}

std::string describeClockCorrection(const ClockCorrection& correction, std::optional<TimeValue> at)
{
    switch (correction.kind()) {
    case ClockCorrectionKind::none:
        return "no clock correction";
    case ClockCorrectionKind::shift:
        return "clock shifted by " + shiftText(correction.shift());
    case ClockCorrectionKind::standardTime:
        // The offset can differ from one instant to another, so it is named only when a time is
        // given and the system can convert it.
        if (const auto offset = at ? localStandardOffset(*at) : std::nullopt)
            return "read as standard time (" + utcOffsetText(*offset) + ")";
        return "read as standard time all year";
    case ClockCorrectionKind::zone:
        return "read as wall-clock time of " + correction.zone()->name();
    }
    return {};
}

}  // namespace korvane
