#pragma once

// Random loggers' exports that combine the traits real exports have, each
// with the truth of what it holds: the readings of every data line under the
// labels a read should give them, and how many fields and numbers its data
// lines hold. A read of such a file is judged by what it makes of them (see
// judgeRead). Header-only, so that the tests and the benchmarks build it alike.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/data_row.h"
#include "core/time_series_table.h"
#include "datetime/civil_calendar.h"
#include "input/read_report.h"

namespace korvane::test {

struct GeneratedLine {
    TimeValue time = 0;                         // the instant, as UTC seconds
    std::vector<std::optional<double>> values;  // per channel; nothing for an absent reading
};

struct GeneratedExport {
    std::string text;
    std::string traits;                 // what the file combines, for messages
    std::vector<std::string> channels;  // the labels a read should give the channels
    std::vector<GeneratedLine> lines;
    std::uint64_t dataFields = 0;    // fields of the data lines (a trailing delimiter's empty field not counted)
    std::uint64_t dataWords = 0;     // the same, where runs of white space separate the fields
    std::uint64_t numbers = 0;       // numbers outside the timestamp in the data lines
    std::uint64_t indexNumbers = 0;  // of them, those of an index column
    std::uint64_t strayNumbers = 0;  // of them, those that stand where no channel is: beyond the labels
};

namespace generator_detail {

inline std::string twoDigits(int v)
{
    return (v < 10 ? "0" : "") + std::to_string(v);
}

inline std::string numberText(double v, char mark, int decimals = 2)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals).ptr;
    std::string text(buffer, end);
    if (mark != '.')
        for (char& c : text)
            if (c == '.')
                c = mark;
    return text;
}

// The same with the whole part's digits grouped in threes by `group` (",",
// ".", " ", "'", or a no-break or thin space in UTF-8): 12,345.67 or
// 1.234,50, or 12,345 without decimals.
inline std::string groupedText(double v, char mark, const std::string& group, int decimals)
{
    std::string text = numberText(v, mark, decimals);
    const std::size_t sign = text.front() == '-' ? 1 : 0;
    const std::size_t point = decimals > 0 ? text.find(mark) : text.size();
    for (std::size_t at = point; at > sign + 3; at -= 3)
        text.insert(at - 3, group);
    return text;
}

inline double readBack(const std::string& text)
{
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

}  // namespace generator_detail

// The export of one seed: the same seed gives the same file.
inline GeneratedExport generateExport(std::uint64_t seed)
{
    using namespace generator_detail;
    std::mt19937_64 random(seed * 0x9E3779B97F4A7C15ull + 17);
    auto coin = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<std::uint64_t>(n)); };

    // The traits added later come from a stream of their own, so that a seed keeps the others.
    std::mt19937_64 later(seed * 0xD1B54A32D192ED03ull + 5);
    auto laterCoin = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(later) < p; };
    // Whitespace-aligned columns, where an absent reading is mostly a blank stretch.
    const bool aligned = laterCoin(0.12);

    GeneratedExport out;
    const char delimiters[] = {',', ';', '\t', '|'};
    const char drawn = delimiters[pick(4)];
    const char d = aligned ? ' ' : drawn;
    const std::string ds(1, d);
    const bool decimalComma = d != ',' && coin(0.35) && !aligned;
    const char mark = decimalComma ? ',' : '.';
    // Readings of up to a million with their whole part grouped in threes:
    // by the other of comma and point, a space (plain, no-break or thin) or
    // an apostrophe. A group mark that is the delimiter stands in quotes.
    const std::vector<std::string> groupMarks{decimalComma ? "." : ",", " ", "\xC2\xA0", "\xE2\x80\xAF", "'"};
    const bool grouped = coin(0.25);
    const std::string groupMark = grouped ? groupMarks[static_cast<std::size_t>(pick(5))] : std::string();
    // Every reading a whole number, written without decimals: a mark before three digits (1,250 or
    // 1.250) then decides nothing but by the look of its column, and the read says so.
    const bool wholeReadings = coin(0.1);
    const int decimals = wholeReadings ? 0 : 2;
    const bool quoted = coin(0.2) && !aligned;
    const std::string lineEnds[] = {"\n", "\r\n", "\r"};
    const std::string eol = lineEnds[pick(3)];
    const bool trailing = coin(0.15) && !aligned;
    const bool index = coin(0.3);
    const bool units = coin(0.3);
    const bool textColumn = coin(0.2);
    const int preambleLines = coin(0.5) ? 1 + pick(4) : 0;
    const bool extraField = coin(0.1);
    enum class Stamp {
        iso,
        isoT,
        dateThenTime,
        timeThenDate,
        epoch,
        slashUs,
        sixColumns,
        quotedTimeDotDate,
        elapsed,
        dateAndHour,       // Date;Hour with whole hours
        dateAndHhmm,       // Date;Time with the time of day as one number (930)
        dottedTime,        // 14.03.2021 10.15.00
        weekdayAmPm,       // Sun 03/14/2021 10:15:00 a.m.
        zoneAbbreviation,  // 2021-03-14 10:15:00 CET
    };
    const Stamp drawnStamp = static_cast<Stamp>(pick(14));
    // Columns aligned by spaces hold no quotes.
    const Stamp stamp = aligned && drawnStamp == Stamp::quotedTimeDotDate ? Stamp::iso : drawnStamp;
    // Relative time counts milliseconds rather than seconds.
    const bool elapsedMs = stamp == Stamp::elapsed && coin(0.5);
    // Channels of decimals before the timestamp; channels the label row does not name.
    const int leadingChannels = coin(0.15) ? 1 + pick(2) : 0;
    const int unlabelledChannels = coin(0.1) ? 1 + pick(2) : 0;
    // Rows between the labels and the units that describe the columns: a group row and a type row.
    const bool groupRows = coin(0.15) && !aligned;
    // Settings lines above the labels with as many fields as the data.
    const bool settingsLines = coin(0.15) && !aligned;
    // A label row written with another delimiter than its data.
    const bool headerDelimiter = !settingsLines && preambleLines == 0 && !quoted && coin(0.1) && !aligned;
    // The first lines write a timestamp of date and time fields in one field.
    const int drawnJoinedLines = stamp == Stamp::dateThenTime && coin(0.2) ? 1 + pick(3) : 0;
    const int joinedLines = aligned ? 0 : drawnJoinedLines;
    const int channelCount = 1 + pick(6);
    const bool repeatedLabel = channelCount >= 2 && coin(0.15);
    // Far past the first 64 KiB the layout is found from: the label row written again there.
    const bool longFile = laterCoin(0.06);
    const int drawnLineCount = 8 + pick(60);
    const int lineCount = longFile ? 6000 : drawnLineCount;
    // Timestamps of whole hours or minutes step by whole hours or minutes. A long file keeps
    // to steps of at most 90 s otherwise: its dates stay in March, above the 12th, and its
    // milliseconds since the start below those of 1990 since 1970.
    const int drawnStep = 1 + pick(600);
    const int step = stamp == Stamp::dateAndHour   ? 3600 * (1 + drawnStep % 3)
                     : stamp == Stamp::dateAndHhmm ? 60 * (1 + drawnStep % 30)
                     : longFile                    ? 1 + drawnStep % 90
                                                   : drawnStep;
    // A footer after the data: a count of records, a summary that quotes a time.
    const int footerLines = coin(0.15) ? 1 + pick(3) : 0;
    // Quoted labels that hold a line end before their unit, and quoted text that holds one.
    const bool labelsOverLines = quoted && !repeatedLabel && !groupRows && laterCoin(0.3);
    const bool textOverLines = quoted && textColumn && laterCoin(0.3);
    // The label row written again inside the data, the first two channels swapped in it and after it.
    const bool labelsAgain = longFile || laterCoin(0.15);
    const bool swapped = labelsAgain && channelCount >= 2 && !repeatedLabel && laterCoin(0.5);

    auto q = [&](const std::string& field) { return quoted ? "\"" + field + "\"" : field; };
    out.traits = "seed " + std::to_string(seed) + ": delimiter '" + (d == '\t' ? std::string("tab") : ds) + "'" +
                 (decimalComma ? ", decimal comma" : "") + (grouped ? ", digits grouped by '" + groupMark + "'" : "") +
                 (wholeReadings ? ", whole readings" : "") + (quoted ? ", quoted" : "") +
                 (eol == "\r"     ? ", CR"
                  : eol == "\r\n" ? ", CRLF"
                                  : ", LF") +
                 (trailing ? ", trailing delimiter" : "") + (index ? ", index" : "") + (units ? ", units row" : "") +
                 (textColumn ? ", text column" : "") + ", " + std::to_string(preambleLines) + " preamble lines" +
                 (extraField ? ", an extra field" : "") + (leadingChannels ? ", channels before the timestamp" : "") +
                 (unlabelledChannels ? ", channels beyond the labels" : "") + (groupRows ? ", group rows" : "") +
                 (settingsLines ? ", settings lines" : "") + (headerDelimiter ? ", header delimiter" : "") +
                 (joinedLines ? ", timestamp in one field on the first lines" : "") +
                 (footerLines ? ", " + std::to_string(footerLines) + " footer lines" : "") +
                 (aligned ? ", whitespace-aligned columns with blank cells" : "") +
                 (labelsOverLines ? ", labels over two lines" : "") + (textOverLines ? ", text over two lines" : "") +
                 (labelsAgain ? std::string(", the label row again") + (swapped ? " with two channels swapped" : "") +
                                    (longFile ? " far past the first 64 KiB" : "")
                              : std::string()) +
                 ", timestamp form " + std::to_string(static_cast<int>(stamp)) + ", " + std::to_string(channelCount) +
                 " channels" + (repeatedLabel ? " (a label twice)" : "") + ", " + std::to_string(lineCount) +
                 " lines " + std::to_string(step) + " s apart";

    // Channels: distinct names, the first one repeated where the file writes a label twice.
    const std::vector<std::string> pool{"AirT", "RH", "Batt_V", "WS", "Pressure", "Flow", "Level", "Cond", "SoilT"};
    std::vector<std::string> written;
    for (int c = 0; c < channelCount; ++c)
        written.push_back(pool[static_cast<std::size_t>((static_cast<int>(seed) + c) % 9)]);
    if (repeatedLabel)
        written.back() = written.front();
    std::vector<std::string> leading;
    for (int c = 0; c < leadingChannels; ++c)
        leading.push_back(c == 0 ? "Tin" : "Tout");
    out.channels = leading;
    out.channels.insert(out.channels.end(), written.begin(), written.end());
    if (repeatedLabel)
        out.channels.back() = written.front() + " (2)";

    // The labels, the units and the timestamp's fields of each line.
    std::vector<std::string> labels;
    std::vector<std::string> unitRow;
    if (index) {
        labels.push_back("RECORD");
        unitRow.push_back("RN");
    }
    for (const std::string& label : leading) {
        labels.push_back(label);
        unitRow.push_back("Deg C");
    }
    switch (stamp) {
    case Stamp::iso:
    case Stamp::isoT:
    case Stamp::slashUs:
    case Stamp::dottedTime:
    case Stamp::weekdayAmPm:
    case Stamp::zoneAbbreviation:
        labels.push_back("TIMESTAMP");
        unitRow.push_back("TS");
        break;
    case Stamp::dateAndHour:
        labels.insert(labels.end(), {"Date", "Hour"});
        unitRow.insert(unitRow.end(), {"", ""});
        break;
    case Stamp::dateAndHhmm:
        labels.insert(labels.end(), {"Date", "Time"});
        unitRow.insert(unitRow.end(), {"", "hhmm"});
        break;
    case Stamp::dateThenTime:
        labels.insert(labels.end(), {"Date", "Time"});
        unitRow.insert(unitRow.end(), {"", ""});
        break;
    case Stamp::timeThenDate:
        labels.insert(labels.end(), {"Time", "Date"});
        unitRow.insert(unitRow.end(), {"", ""});
        break;
    case Stamp::epoch:
        labels.push_back("Time (sec)");
        unitRow.push_back("s");
        break;
    case Stamp::sixColumns:
        labels.insert(labels.end(), {"Year", "Month", "Day", "Hour", "Minute", "Second"});
        unitRow.insert(unitRow.end(), {"", "", "", "", "", ""});
        break;
    case Stamp::quotedTimeDotDate:
        labels.insert(labels.end(), {"Time", "Date"});
        unitRow.insert(unitRow.end(), {"", ""});
        break;
    case Stamp::elapsed:
        labels.push_back(elapsedMs ? "Elapsed [ms]" : "Time (s)");
        unitRow.push_back(elapsedMs ? "ms" : "s");
        break;
    }
    const std::vector<std::string> unitPool{"Deg C", "%", "V", "m/s", "hPa", "l/s", "m", "mS/cm", "Deg C"};
    const std::size_t firstWritten = labels.size();
    for (int c = 0; c < channelCount; ++c) {
        const std::string& unit = unitPool[static_cast<std::size_t>((static_cast<int>(seed) + c) % 9)];
        // A label over two lines reads with its line end as a space.
        if (labelsOverLines) {
            labels.push_back(written[static_cast<std::size_t>(c)] + eol + "[" + unit + "]");
            out.channels[leading.size() + static_cast<std::size_t>(c)] =
                written[static_cast<std::size_t>(c)] + " [" + unit + "]";
        } else {
            labels.push_back(written[static_cast<std::size_t>(c)]);
        }
        unitRow.push_back(unit);
    }
    if (textColumn) {
        labels.push_back("WindDir");
        unitRow.push_back("");
    }
    // Channels past the labels are named by their field number, counted from 1 (a date and a time
    // apart in whitespace-aligned columns are two).
    // The words a timestamp of one field is written in, beyond the first.
    const std::size_t timeWords = !aligned                                                                       ? 0
                                  : stamp == Stamp::iso || stamp == Stamp::slashUs || stamp == Stamp::dottedTime ? 1
                                  : stamp == Stamp::zoneAbbreviation                                             ? 2
                                  : stamp == Stamp::weekdayAmPm                                                  ? 3
                                                                                                                 : 0;
    for (int c = 0; c < unlabelledChannels; ++c)
        out.channels.push_back("export." + std::to_string(labels.size() + timeWords + static_cast<std::size_t>(c) + 1));

    std::string text;
    // Whitespace-aligned rows are written once every cell's width is known.
    std::vector<std::pair<std::vector<std::string>, bool>> alignedRows;
    auto line = [&](const std::vector<std::string>& fields, bool data) {
        if (aligned) {
            alignedRows.emplace_back(fields, data);
            return;
        }
        std::string l;
        for (std::size_t i = 0; i < fields.size(); ++i)
            l += (i ? ds : "") + fields[i];
        if (trailing && data)
            l += ds;
        if (data) {
            bool inWord = false;
            for (char c : l) {
                const bool blank = c == ' ' || c == '\t';
                out.dataWords += !blank && !inWord;
                inWord = !blank;
            }
        }
        text += l + eol;
    };
    const std::vector<std::string> preamble{"Logger export", "Serial: 4711", "Site: north wall", "",
                                            "Program: met.prg"};
    for (int i = 0; i < preambleLines; ++i)
        text += preamble[static_cast<std::size_t>(i)] + eol;
    // 13 to 28 March 2021: every day above 12, so the order of day and month is never in doubt.
    // A long file begins at midnight, so that the first lines show the hours of one digit.
    const TimeValue drawnStart =
        (daysFromCivil(2021, 3, static_cast<unsigned>(13 + pick(10))) * 86400) + static_cast<TimeValue>(pick(86400));
    TimeValue start = longFile ? drawnStart - drawnStart % 86400 : drawnStart;
    if (stamp == Stamp::dateAndHour)
        start -= start % 3600;
    if (stamp == Stamp::dateAndHhmm)
        start -= start % 60;
    if (stamp == Stamp::elapsed) {
        const CivilDate day = civilFromDays(start / 86400);
        const int secs = static_cast<int>(start % 86400);
        text += "Start time: " + std::to_string(day.year) + "-" + twoDigits(static_cast<int>(day.month)) + "-" +
                twoDigits(static_cast<int>(day.day)) + " " + twoDigits(secs / 3600) + ":" + twoDigits(secs / 60 % 60) +
                ":" + twoDigits(secs % 60) + eol;
    }
    const std::size_t dataWidth = labels.size() + static_cast<std::size_t>(unlabelledChannels);
    if (settingsLines) {
        for (const char* setting : {"Axis", "Trace"}) {
            std::vector<std::string> fields{"##", setting};
            for (std::size_t k = 2; k < dataWidth; ++k)
                fields.push_back(k % 2 ? "clBlue" : "FALSE");
            line(fields, false);
        }
    }
    // The label row, as the header writes it; `swap` writes the first two channels the other way round.
    auto labelRow = [&](bool swap) {
        std::vector<std::string> row = labels;
        if (swap)
            std::swap(row[firstWritten], row[firstWritten + 1]);
        if (headerDelimiter) {
            const char other = d == ',' ? ';' : ',';
            std::string l;
            for (std::size_t i = 0; i < row.size(); ++i)
                l += (i ? std::string(1, other) : "") + row[i];
            text += l + eol;
            return;
        }
        for (std::string& label : row)
            label = q(label);
        line(row, false);
    };
    labelRow(false);
    if (groupRows) {
        std::vector<std::string> group(labels.size(), "");
        std::vector<std::string> type(labels.size(), "");
        const std::size_t firstChannel = labels.size() - static_cast<std::size_t>(channelCount) - (textColumn ? 1 : 0);
        auto station = [](std::size_t k) { return std::string(k % 2 ? "Station A" : "Station B"); };
        for (std::size_t k = firstChannel; k < labels.size(); ++k) {
            group[k] = q(station(k));
            type[k] = q("Analog");
        }
        // A group row that tells a repeated label's columns apart names them.
        const std::size_t lastChannel = firstChannel + static_cast<std::size_t>(channelCount) - 1;
        if (repeatedLabel && station(firstChannel) != station(lastChannel)) {
            const auto first = static_cast<std::size_t>(leadingChannels);
            out.channels[first] = station(firstChannel) + "." + written.front();
            out.channels[first + static_cast<std::size_t>(channelCount) - 1] =
                station(lastChannel) + "." + written.front();
        }
        line(group, false);
        line(type, false);
    }
    if (units) {
        std::vector<std::string> quotedUnits;
        for (const std::string& unit : unitRow)
            quotedUnits.push_back(q(unit));
        line(quotedUnits, false);
    }

    const std::vector<std::string> directions{"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    const std::vector<std::string> missing{"NAN", "", "N/A", "#N/A"};
    const int extraAt = extraField ? 1 + pick(lineCount - 1) : -1;
    // Where the label row stands again: in the middle, or past the first 80,000 bytes of a long file.
    int againAt = labelsAgain && !longFile
                      ? lineCount / 3 + static_cast<int>(later() % static_cast<std::uint64_t>(lineCount / 3 + 1))
                      : -1;
    for (int i = 0; i < lineCount; ++i) {
        if (longFile && againAt < 0 &&
            (text.size() > 80000 || i == lineCount * 2 / 3 || (aligned && i == lineCount / 2)))
            againAt = i;
        if (i == againAt)
            labelRow(swapped);
        GeneratedLine truth;
        truth.time = start + static_cast<TimeValue>(i) * step;
        const TimeValue t = truth.time;
        const long long days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
        const CivilDate date = civilFromDays(days);
        const int secs = static_cast<int>(t - days * 86400);
        const int year = static_cast<int>(date.year);
        const int month = static_cast<int>(date.month);
        const int day = static_cast<int>(date.day);
        const std::string clock = twoDigits(secs / 3600) + ":" + twoDigits(secs / 60 % 60) + ":" + twoDigits(secs % 60);
        const std::string iso = std::to_string(year) + "-" + twoDigits(month) + "-" + twoDigits(day);
        const std::string dotted = twoDigits(day) + "." + twoDigits(month) + "." + std::to_string(year);
        std::vector<std::string> fields;
        if (index) {
            fields.push_back(std::to_string(1000 + i));
            ++out.numbers;
            ++out.indexNumbers;
        }
        auto reading = [&] {
            if (coin(0.06)) {
                const std::string& token = missing[static_cast<std::size_t>(pick(4))];
                fields.push_back(aligned && laterCoin(0.8) ? std::string() : token);
                truth.values.push_back(std::nullopt);
                return;
            }
            const double scale = grouped && coin(0.5) ? 1000 : 1;
            const double unit = wholeReadings ? 1 : 100;
            const double v =
                std::round(std::uniform_real_distribution<double>(-50, 1000)(random) * scale * unit) / unit;
            const std::string value =
                grouped ? groupedText(v, mark, groupMark, decimals) : numberText(v, mark, decimals);
            const bool holdsDelimiter = value.find(d) != std::string::npos;
            fields.push_back((quoted && coin(0.5)) || holdsDelimiter ? "\"" + value + "\"" : value);
            truth.values.push_back(readBack(numberText(v, '.')));
            ++out.numbers;
        };
        for (int c = 0; c < leadingChannels; ++c)
            reading();
        switch (stamp) {
        case Stamp::iso:
            fields.push_back(q(iso + " " + clock));
            break;
        case Stamp::isoT:
            fields.push_back(q(iso + "T" + clock));
            break;
        case Stamp::slashUs:
            fields.push_back(q(twoDigits(month) + "/" + twoDigits(day) + "/" + std::to_string(year) + " " + clock));
            break;
        case Stamp::dateThenTime:
            if (i < joinedLines) {
                fields.push_back(q(dotted + " " + clock));
                break;
            }
            fields.push_back(q(dotted));
            fields.push_back(q(clock));
            break;
        case Stamp::timeThenDate:
            fields.push_back(q(clock));
            fields.push_back(q(dotted));
            break;
        case Stamp::epoch:
            fields.push_back(std::to_string(t));
            break;
        case Stamp::sixColumns:
            for (int part : {year, month, day, secs / 3600, secs / 60 % 60, secs % 60})
                fields.push_back(std::to_string(part));
            break;
        case Stamp::elapsed:
            fields.push_back(q(std::to_string((t - start) * (elapsedMs ? 1000 : 1))));
            break;
        case Stamp::dateAndHour:
            fields.push_back(q(dotted));
            fields.push_back(std::to_string(secs / 3600));
            break;
        case Stamp::dateAndHhmm:
            fields.push_back(q(iso));
            fields.push_back(std::to_string(secs / 3600 * 100 + secs / 60 % 60));
            break;
        case Stamp::dottedTime:
            fields.push_back(q(dotted + " " + twoDigits(secs / 3600) + "." + twoDigits(secs / 60 % 60) + "." +
                               twoDigits(secs % 60)));
            break;
        case Stamp::weekdayAmPm: {
            static const char* const weekdays[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
            const int hour12 = secs / 3600 % 12 == 0 ? 12 : secs / 3600 % 12;
            fields.push_back(q(std::string(weekdays[((days % 7) + 7) % 7]) + " " + twoDigits(month) + "/" +
                               twoDigits(day) + "/" + std::to_string(year) + " " + std::to_string(hour12) + ":" +
                               twoDigits(secs / 60 % 60) + ":" + twoDigits(secs % 60) +
                               (secs < 43200 ? " a.m." : " p.m.")));
            break;
        }
        case Stamp::zoneAbbreviation: {
            // Written in Central European Time: an hour ahead of the instant.
            const TimeValue local = t + 3600;
            const long long localDays = local / 86400;
            const CivilDate localDate = civilFromDays(localDays);
            const int localSecs = static_cast<int>(local - localDays * 86400);
            fields.push_back(q(std::to_string(localDate.year) + "-" + twoDigits(static_cast<int>(localDate.month)) +
                               "-" + twoDigits(static_cast<int>(localDate.day)) + " " + twoDigits(localSecs / 3600) +
                               ":" + twoDigits(localSecs / 60 % 60) + ":" + twoDigits(localSecs % 60) + " CET"));
            break;
        }
        case Stamp::quotedTimeDotDate:
            fields.push_back("\"" + clock + "\"");
            fields.push_back("\"" + std::to_string(year) + "." + std::to_string(month) + "." + std::to_string(day) +
                             "\"");
            break;
        }
        const std::size_t channelsAt = fields.size();
        for (int c = 0; c < channelCount; ++c)
            reading();
        if (swapped && againAt >= 0 && i >= againAt)
            std::swap(fields[channelsAt], fields[channelsAt + 1]);
        if (textColumn) {
            const std::string& direction = directions[static_cast<std::size_t>(pick(8))];
            fields.push_back(q(textOverLines && laterCoin(0.3) ? "gust from" + eol + direction : direction));
        }
        for (int c = 0; c < unlabelledChannels; ++c)
            reading();
        if (i == extraAt) {
            fields.push_back(numberText(42.5, mark));
            ++out.numbers;
            ++out.strayNumbers;
        }
        if (aligned) {
            // A cell of two words (a date and a time) is two columns; a blank one is one.
            for (const std::string& field : fields)
                out.dataFields += 1 + static_cast<std::uint64_t>(std::count(field.begin(), field.end(), ' '));
        } else {
            out.dataFields += fields.size();
        }
        line(fields, true);
        out.lines.push_back(std::move(truth));
    }
    if (aligned) {
        // Every column as wide as its widest cell, two spaces apart: labels and units from the left,
        // numbers from the right.
        std::vector<std::size_t> widths;
        for (const auto& [cells, data] : alignedRows)
            for (std::size_t c = 0; c < cells.size(); ++c) {
                widths.resize(std::max(widths.size(), cells.size()), 0);
                widths[c] = std::max(widths[c], cells[c].size());
            }
        for (const auto& [cells, data] : alignedRows) {
            std::string l;
            for (std::size_t c = 0; c < cells.size(); ++c) {
                const std::string pad(widths[c] - cells[c].size(), ' ');
                l += (c ? "  " : "") + (data ? pad + cells[c] : cells[c] + pad);
            }
            while (!l.empty() && l.back() == ' ')
                l.pop_back();
            if (data) {
                bool inWord = false;
                for (char ch : l) {
                    const bool blank = ch == ' ';
                    out.dataWords += !blank && !inWord;
                    inWord = !blank;
                }
            }
            text += l + eol;
        }
    }
    const std::vector<std::string> footer{"Logged: " + std::to_string(lineCount) + " records", "End of data",
                                          "Max" + ds + numberText(999.5, mark, decimals) + ds +
                                              "at 2021-03-30 10:00:00"};
    for (int i = 0; i < footerLines; ++i)
        text += footer[static_cast<std::size_t>(i)] + eol;
    out.text = (coin(0.1) ? "\xEF\xBB\xBF" : "") + text;
    return out;
}

// What a read made of a generated export.
struct ReadJudgement {
    bool refused = false;        // the read failed, with an error that says why
    bool warned = false;         // the log holds a warning
    std::size_t wrong = 0;       // readings lost, moved or under another label
    std::string firstWrong;      // the first of them, described
    bool ledgerBalanced = true;  // the ledger adds up to the file's fields and numbers
    std::string ledgerProblem;

    // Wrong in silence: readings lost, moved or mislabelled without a warning,
    // or numbers read past outside an index without a warning.
    bool silentlyWrong = false;
};

inline ReadJudgement judgeRead(const GeneratedExport& file, const ReadReport& report, const TimeSeriesTable& table)
{
    ReadJudgement j;
    for (const LogLine& line : report.messages)
        j.warned = j.warned || line.severity >= Severity::warning;
    if (report.result == ReadResult::failed) {
        j.refused = true;
        return j;
    }
    std::vector<int> columnOf;
    for (const std::string& label : file.channels) {
        int column = -1;
        for (std::size_t c = 0; c < table.labels.size(); ++c)
            if (table.labels[c] == label)
                column = static_cast<int>(c);
        columnOf.push_back(column);
    }
    for (const GeneratedLine& line : file.lines) {
        const DataRow* row = table.find(line.time);
        for (std::size_t c = 0; c < line.values.size(); ++c) {
            const int column = columnOf[c];
            const bool present = row && column >= 0 && static_cast<std::size_t>(column) < row->size() &&
                                 row->present(static_cast<std::size_t>(column));
            const bool right =
                line.values[c] ? present && row->value(static_cast<std::size_t>(column)) == *line.values[c] : !present;
            if (right)
                continue;
            if (j.wrong++ == 0)
                j.firstWrong = "channel \"" + file.channels[c] + "\" at " + std::to_string(line.time) + ": expected " +
                               (line.values[c] ? std::to_string(*line.values[c]) : std::string("absent")) + ", found " +
                               (present ? std::to_string(row->value(static_cast<std::size_t>(column)))
                                        : std::string(row ? "absent" : "no row"));
        }
    }
    const FieldLedger& f = report.fieldLedger;
    auto problem = [&](std::string text) {
        if (j.ledgerBalanced)
            j.ledgerProblem = std::move(text);
        j.ledgerBalanced = false;
    };
    if (f.total() != file.dataFields && f.total() != file.dataWords)
        problem("the ledger counts " + std::to_string(f.total()) + " fields, the file has " +
                std::to_string(file.dataFields));
    if (f.readings + f.passed() != file.numbers)
        problem("the ledger counts " + std::to_string(f.readings) + " readings and " + std::to_string(f.passed()) +
                " numbers read past, the file has " + std::to_string(file.numbers) + " numbers");
    const bool passedOutsideIndex = f.passedColumns > 0;
    j.silentlyWrong = !j.warned && (j.wrong > 0 || passedOutsideIndex);
    return j;
}

}  // namespace korvane::test
