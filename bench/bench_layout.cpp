// Layout detection and the per-line primitives it hands to the reader. The
// detection figures are per file: the first and the last 64 KiB of a long
// file, as the reader passes them; they must stay a small part of reading
// such a file (a 130 MB plain file reads in about half a second, so a few
// milliseconds at most). The line figures are lines per second on one
// thread for splitting, reading eight values and reading the timestamp.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "datetime/civil_calendar.h"
#include "datetime/time_pattern.h"
#include "input/fields/field_splitter.h"
#include "input/fields/value_reader.h"
#include "input/layout/detect_layout.h"
#include "input/source/text_encoding.h"

namespace {

using namespace korvane;

// A plain line has 2 + 8 = 10 fields and a quoted one 1 + 8 = 9, so both fit the 16 slots that
// readLines gives splitFields.
constexpr int channels = 8;

// A logger's lines: the timestamp ten seconds apart (give or take three),
// then eight readings in a slow random walk, now and then one missing.
struct Style {
    bool quotedDecimalComma;  // "30.12.2023 23:50:07";"21,5";... instead of 12/30/2023,23:50:07,21.5,...
};

std::string header(Style style)
{
    // The quoted style has date and time in one column, the plain style in two; this must match
    // what lines() writes.
    std::string text = style.quotedDecimalComma ? "\"Datum Zeit\"" : "Date,Time";
    // The degree sign is written as its two UTF-8 bytes. The literal is broken after \xB0 because
    // a hex escape takes in every hex digit that follows, and the C would be read as part of it.
    for (int c = 1; c <= channels; ++c)
        text += style.quotedDecimalComma ? ";\"T" + std::to_string(c) +
                                               " (\xC2\xB0"
                                               "C)\""
                                         : ",T" + std::to_string(c);
    return text + "\n";
}

// Makes the same text for the same arguments, so runs can be compared. firstLine shifts the times
// and seeds the random numbers, but the readings start again from the same levels on each call.
std::string lines(Style style, std::size_t count, std::int64_t firstLine)
{
    std::string text;
    // The shifts and XORs below would turn a state of zero into zero for ever, so the seed must
    // not be zero; the first lines used here, 0 and 1,998,000, keep it so.
    std::uint64_t random = 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint64_t>(firstLine);
    auto next = [&random] {
        random ^= random << 13;
        random ^= random >> 7;
        random ^= random << 17;
        return random;
    };
    // The channels start three apart, at 5, 8, 11 and so on up to 26.
    std::array<double, channels> level{};
    for (int c = 0; c < channels; ++c)
        level[static_cast<std::size_t>(c)] = 5.0 + 3.0 * c;
    const std::int64_t start = wallClockSeconds(2023, 12, 30, 23, 50, 0);
    char buffer[64];
    for (std::size_t i = 0; i < count; ++i) {
        // The remainder 0 to 6 is made signed before 3 is taken off, or a small one would wrap
        // round. With shifts of -3 to 3 seconds, neighbouring lines stay at least 10 - 6 = 4
        // seconds apart, so the times always rise.
        const std::int64_t t =
            start + (firstLine + static_cast<std::int64_t>(i)) * 10 + static_cast<std::int64_t>(next() % 7) - 3;
        const CivilDate date = civilFromDays(floorDiv(t, 86400));
        const std::int64_t second = t - floorDiv(t, 86400) * 86400;
        if (style.quotedDecimalComma)
            std::snprintf(buffer, sizeof buffer, "\"%02u.%02u.%04lld %02lld:%02lld:%02lld\"", date.day, date.month,
                          static_cast<long long>(date.year), static_cast<long long>(second / 3600),
                          static_cast<long long>(second / 60 % 60), static_cast<long long>(second % 60));
        else
            std::snprintf(buffer, sizeof buffer, "%02u/%02u/%04lld,%02lld:%02lld:%02lld", date.month, date.day,
                          static_cast<long long>(date.year), static_cast<long long>(second / 3600),
                          static_cast<long long>(second / 60 % 60), static_cast<long long>(second % 60));
        text += buffer;
        for (double& value : level) {
            // A step lies between -0.150 and 0.150. The level moves even when the reading is then
            // left out, so the walk goes on behind a gap.
            value += (static_cast<double>(next() % 301) - 150.0) / 1000.0;
            // About one reading in 500 is missing. Its delimiter is still written, which keeps the
            // later channels in their columns.
            if (next() % 500 == 0) {
                text += style.quotedDecimalComma ? ";\"\"" : ",";
                continue;
            }
            std::snprintf(buffer, sizeof buffer, "%.2f", value);
            std::string number = buffer;
            if (style.quotedDecimalComma) {
                // Turns 21.50 into "21,50", quotes included; %.2f always writes the mark that find
                // looks for.
                number[number.find('.')] = ',';
                number = "\"" + number + "\"";
            }
            text += style.quotedDecimalComma ? ";" : ",";
            text += number;
        }
        text += '\n';
    }
    return text;
}

// The head and tail of a file of two million lines.
struct LongFile {
    std::string head;
    std::string tail;
};

LongFile longFile(Style style)
{
    LongFile file;
    // 2000 lines of about 60 bytes or more come to some 120 KB, more than one sample, so the cut
    // normally falls inside a line, as it does in a real file.
    file.head = (header(style) + lines(style, 2000, 0)).substr(0, layoutSampleBytes);
    // The last 2000 of two million lines: their times start 19,980,000 seconds, about 231 days,
    // after those of the head.
    const std::string end = lines(style, 2000, 2'000'000 - 2000);
    // The text must be at least one sample long, or the subtraction would wrap and substr would
    // throw. The tail may start in the middle of a line.
    file.tail = end.substr(end.size() - layoutSampleBytes);
    return file;
}

void detect(benchmark::State& state, Style style)
{
    const LongFile file = longFile(style);
    LayoutSample sample;
    sample.head = file.head;
    sample.tail = file.tail;
    sample.fileName = "logger1.csv";
    for (auto _ : state) {
        LayoutDetection detection = detectLayout(sample);
        benchmark::DoNotOptimize(detection);
    }
    // Detected once more outside the timed loop, so that building the label or the error message
    // costs no measured time.
    const LayoutDetection check = detectLayout(sample);
    if (!check.layout)
        state.SkipWithError(check.refusal.message().c_str());
    else
        state.SetLabel(check.layout->kind == LayoutKind::plain ? "plain" : "detected");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.head.size() + file.tail.size()));
}

// timeColumns lists the fields that hold the timestamp, in the order of the pattern's parts, which
// '|' separates. They must be the first fields of the line, at most two, because the values are
// read from field timeColumns.size() on.
void readLines(benchmark::State& state, Style style, std::string_view patternText, std::vector<int> timeColumns,
               char delimiter, char decimalMark)
{
    const std::string text = lines(style, 1 << 14, 0);
    std::vector<std::string_view> all;
    // Split beforehand, so finding line ends is not timed. The views point into text, and the
    // search relies on lines() ending every line with a newline.
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = text.find('\n', from);
        all.emplace_back(text.data() + from, end - from);
        from = end + 1;
    }
    const TimePattern pattern = *TimePattern::parse(patternText).pattern;
    std::array<std::string_view, 16> fields;
    std::array<std::string_view, 2> timeFields;
    std::size_t next = 0;
    std::size_t bytes = 0;
    std::size_t failures = 0;
    for (auto _ : state) {
        const std::string_view line = all[next];
        next = (next + 1) % all.size();
        // The 1 is the newline, which the view leaves out. Lines differ in length, so the bytes
        // are added up as they are read.
        bytes += line.size() + 1;
        const std::size_t count = splitFields(line, delimiter, fields);
        for (std::size_t k = 0; k < timeColumns.size(); ++k)
            timeFields[k] = fields[static_cast<std::size_t>(timeColumns[k])];
        const std::optional<PatternTime> time = pattern.read(std::span(timeFields.data(), timeColumns.size()));
        // Only counted here and reported after the loop, which keeps error handling out of the
        // timing.
        failures += !time;
        // The sum gives the values a use, so the compiler cannot drop the reading of them; a field
        // that yields no value adds nothing.
        double sum = 0.0;
        for (std::size_t c = timeColumns.size(); c < count; ++c)
            if (const std::optional<double> value = readValue(fields[c], decimalMark))
                sum += *value;
        benchmark::DoNotOptimize(time);
        benchmark::DoNotOptimize(sum);
    }
    if (failures > 0)
        state.SkipWithError("a timestamp did not read");
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_DetectPlainFile(benchmark::State& state)
{
    detect(state, Style{false});
}
BENCHMARK(BM_DetectPlainFile)->Unit(benchmark::kMillisecond);

void BM_DetectQuotedDecimalCommaFile(benchmark::State& state)
{
    detect(state, Style{true});
}
BENCHMARK(BM_DetectQuotedDecimalCommaFile)->Unit(benchmark::kMillisecond);

void BM_PlainLine(benchmark::State& state)
{
    // Date and time stand in two fields, so the pattern has two parts for columns 0 and 1.
    readLines(state, Style{false}, "MM/DD/YYYY|hh:mm:ss", {0, 1}, ',', '.');
}
BENCHMARK(BM_PlainLine);

void BM_QuotedDecimalCommaLine(benchmark::State& state)
{
    readLines(state, Style{true}, "DD.MM.YYYY hh:mm:ss", {0}, ';', ',');
}
BENCHMARK(BM_QuotedDecimalCommaLine);

// Decoding a file's blocks of 1 MiB to UTF-8: logger text with a degree sign now and then.
void decode(benchmark::State& state, TextEncoding encoding)
{
    const std::string text = lines(Style{true}, 1 << 14, 0);
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The UTF-8 degree sign (C2 B0) becomes one Latin-1 byte or one UTF-16 unit.
        if (c == 0xC2 && i + 1 < text.size()) {
            const char degree = text[++i];
            if (encoding == TextEncoding::latin1)
                bytes += degree;
            else
                bytes += std::string{degree, '\0'};
            continue;
        }
        bytes += static_cast<char>(c);
        // UTF-16LE puts the low byte first, so an ASCII character is its own byte and then a zero:
        // A becomes 41 00.
        if (encoding == TextEncoding::utf16le)
            bytes += '\0';
    }
    // Kept across the passes: clear() leaves the capacity, so after the first pass the string
    // hardly has to grow.
    std::string out;
    for (auto _ : state) {
        TextDecoder decoder(encoding);
        out.clear();
        // The text is about 1.3 MB, so Latin-1 takes two blocks and UTF-16 three; substr shortens
        // the last one. The block size is even, so no UTF-16 unit is split between blocks.
        for (std::size_t at = 0; at < bytes.size(); at += std::size_t{1} << 20)
            decoder.decode(std::string_view(bytes).substr(at, std::size_t{1} << 20), out);
        decoder.finish(out);
        benchmark::DoNotOptimize(out.data());
    }
    // Counts encoded input, so the same line weighs twice as much in UTF-16 as in Latin-1.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_DecodeLatin1(benchmark::State& state)
{
    decode(state, TextEncoding::latin1);
}
BENCHMARK(BM_DecodeLatin1);

void BM_DecodeUtf16(benchmark::State& state)
{
    decode(state, TextEncoding::utf16le);
}
BENCHMARK(BM_DecodeUtf16);

}  // namespace
