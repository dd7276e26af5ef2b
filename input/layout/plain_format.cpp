#include "input/layout/plain_format.h"

#include <string>

#include "datetime/civil_calendar.h"
#include "datetime/date_time_parsers.h"
#include "datetime/time_pattern.h"
#include "input/fields/line_filter.h"
#include "input/layout/time_steps.h"

namespace korvane {

namespace {

// What one format makes of the sample.
struct FormatTrial {
    bool fits = false;
    std::optional<std::string> firstFailure;  // the parser's message for the first line it could not read
    std::size_t timeFields = 0;
};

bool isValidClock(const DateTimeFields& f) noexcept
{
    return f.year >= 1990 && isRealDate(f.year, f.month, f.day) && f.hour >= 0 && f.hour <= 23 && f.minute >= 0 &&
           f.minute <= 59 && f.second >= 0 && f.second <= 59;
}

FormatTrial tryFormat(std::span<const std::string_view> lines, std::span<const std::size_t> blockStarts,
                      std::span<const std::optional<std::int64_t>> expected, DateFormat format, LineOrder order)
{
    FormatTrial trial;
    std::vector<std::int64_t> times;
    times.reserve(lines.size());
    bool consistent = true;
    std::optional<std::size_t> timeFields;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // Where the detected timestamp reads nothing, the line is none of
        // the data's (an event line, an impossible date): the reader reads
        // it past whatever the format, so it does not judge the format.
        if (!expected.empty() && (i >= expected.size() || !expected[i]))
            continue;
        DateTimeFields fields;
        const DateParse parse = parseDateTime(line, format, fields);
        if (!parse.read()) {
            const std::string_view message = parseFailureMessage(parse.outcome);
            if (!trial.firstFailure && !message.empty())
                trial.firstFailure = std::string(message);
            return trial;
        }
        const std::optional<std::size_t> valuesAt = parse.valuesAt;
        if (fields.year < 1990)
            continue;  // read past as dated before the earliest year
        if (!isValidClock(fields)) {
            consistent = false;
            continue;
        }
        const std::int64_t t =
            wallClockSeconds(fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second);
        if (i < expected.size() && expected[i] && *expected[i] != t)
            consistent = false;
        // The line's own delimiter, as the parser decides it, counts the fields before the values.
        const char delimiter = lineDelimiter(LineText(line));
        std::size_t before = 0;
        for (std::size_t k = 0; k < *valuesAt && k < line.size(); ++k)
            before += line[k] == delimiter;
        if (timeFields && *timeFields != before)
            consistent = false;
        timeFields = before;
        times.push_back(t);
    }
    if (!consistent || lines.empty())
        return trial;
    if (order == LineOrder::steady && jumpsBackAndForth(summarizeSteps(times, blockStarts)))
        return trial;
    trial.fits = true;
    trial.timeFields = timeFields.value_or(0);
    return trial;
}

LogLine note(std::string text)
{
    return LogLine{Severity::note, std::move(text)};
}

}  // namespace

std::string_view plainFormatName(std::optional<DateFormat> format) noexcept
{
    return format ? info(*format).item : std::string_view();
}

std::optional<DateFormat> plainFormatFromName(std::string_view name) noexcept
{
    for (std::size_t i = 0; i < dateFormats.size(); ++i)
        if (dateFormats[i].item == name)
            return static_cast<DateFormat>(i);
    return std::nullopt;
}

FormatOrder formatDayMonthOrder(std::optional<DateFormat> format) noexcept
{
    // DD/MM/YYYY and DD/MM/YY put the day first, MM/DD/YYYY and MM/DD/YY the
    // month; the others write the year first and say nothing about the
    // order, and the format search meets the day-first formats first.
    if (format == DateFormat::monthDayYear || format == DateFormat::monthDayShortYear)
        return {DayMonthOrder::monthFirst, true};
    return {DayMonthOrder::dayFirst, format == DateFormat::dayMonthYear || format == DateFormat::dayMonthShortYear};
}

bool headerSuitsFormat(std::string_view header, char delimiter, std::optional<DateFormat> format) noexcept
{
    // Formats that read date and time from one column take any header.
    const bool oneColumn = format && info(*format).family == DateFamily::fixedLayout && info(*format).inputColumns == 1;
    std::size_t delimiters = 0;
    for (char c : header)
        delimiters += c == delimiter;
    return oneColumn || delimiters >= 2;
}

bool plainReaderSplitsAt(std::span<const std::string_view> lines, char delimiter) noexcept
{
    for (std::string_view line : lines) {
        // The first of the three, in the reader's order, that the line holds.
        for (char candidate : {',', ';', '\t'})
            if (line.find(candidate) != std::string_view::npos) {
                if (candidate != delimiter)
                    return false;
                break;
            }
    }
    return true;
}

PlainFormatSearch searchPlainFormat(std::span<const std::string_view> allLines,
                                    std::span<const std::size_t> allBlockStarts,
                                    std::span<const std::optional<std::int64_t>> allExpected,
                                    std::optional<DateFormat> selected, LineOrder order)
{
    // The lines the reader would read, with their block starts and expected times.
    std::vector<std::string_view> lines;
    std::vector<std::size_t> blockStarts;
    std::vector<std::optional<std::int64_t>> expected;
    std::size_t nextBlock = 0;
    bool blockPending = true;
    for (std::size_t i = 0; i < allLines.size(); ++i) {
        if (nextBlock < allBlockStarts.size() && allBlockStarts[nextBlock] == i) {
            blockPending = true;
            ++nextBlock;
        }
        const std::string_view line = allLines[i];
        if (line.size() + 1 < shortestDataLine || isMarkedLine(line))
            continue;
        if (blockPending) {
            blockStarts.push_back(lines.size());
            blockPending = false;
        }
        lines.push_back(line);
        if (!allExpected.empty())
            expected.push_back(i < allExpected.size() ? allExpected[i] : std::nullopt);
    }

    PlainFormatSearch search;
    const FormatTrial first = selected ? tryFormat(lines, blockStarts, expected, *selected, order) : FormatTrial{};
    if (first.fits) {
        search.format = selected;
        search.timeFields = first.timeFields;
        return search;
    }
    if (first.firstFailure)
        search.transcript.push_back(note(*first.firstFailure));
    else if (!selected)
        search.transcript.push_back(note(std::string(parseFailureMessage(DateParseOutcome::formatMismatch))));
    search.transcript.push_back(note("Error- could not read date using specified format. Searching formats..."));
    for (std::size_t i = 0; i < dateFormats.size(); ++i) {
        const auto format = static_cast<DateFormat>(i);
        if (format == selected)
            continue;
        const FormatTrial trial = tryFormat(lines, blockStarts, expected, format, order);
        if (trial.fits) {
            search.transcript.push_back(
                note("NOTE- find matching time format in format # " + std::to_string(formatNumber(format))));
            search.format = format;
            search.timeFields = trial.timeFields;
            return search;
        }
        if (trial.firstFailure)
            search.transcript.push_back(note(*trial.firstFailure));
        search.transcript.push_back(
            note("NOTE- Type " + std::to_string(formatNumber(format)) + " does not match the format in the file."));
    }
    search.transcript.clear();
    return search;
}

}  // namespace korvane
