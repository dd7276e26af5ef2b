// Reading the date and time at the front of data lines and building the time
// value, as the CSV reader does once per line; and rendering times as the CSV
// writer does. Figures are lines per second on one thread (items/s).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "datetime/format_date_time.h"
#include "datetime/local_time.h"
#include "datetime/parse_date_time.h"

namespace {

using namespace korvane;

constexpr int lineCount = 1 << 14;
constexpr TimeValue firstTime = 1703980200;  // 2023-12-30 23:50 UTC
constexpr int step = 10;                     // seconds between lines

void useZone()
{
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    localTimeZoneChanged();
}

// Lines of a logger file: the date and time in `format`, then eight values.
std::vector<std::string> loggerLines(DateFormat format)
{
    useZone();
    std::vector<std::string> lines;
    lines.reserve(lineCount);
    for (int i = 0; i < lineCount; ++i) {
        std::string line = formatDateTime(firstTime + TimeValue{i} * step, format, ",");
        line += ",21.53,-3.2,21,,18.07,19.5,20.25,22.1\n";
        lines.push_back(std::move(line));
    }
    return lines;
}

void parseAndBuildTime(benchmark::State& state, DateFormat format)
{
    const std::vector<std::string> lines = loggerLines(format);
    DateTimeFields fields;
    std::size_t next = 0;
    bool failed = false;
    for (auto _ : state) {
        const std::string& line = lines[next];
        next = (next + 1) % lines.size();
        const DateParse parse = parseDateTime(line, format, fields);
        const auto time = makeLocalTime(fields);
        failed = failed || !parse.read();
        benchmark::DoNotOptimize(parse);
        benchmark::DoNotOptimize(time);
    }
    if (failed)
        state.SkipWithError("a line failed to parse");
    state.SetItemsProcessed(state.iterations());
}

void BM_ParseSlashFormat(benchmark::State& state)
{
    parseAndBuildTime(state, DateFormat::monthDayYear);
}
BENCHMARK(BM_ParseSlashFormat);

void BM_ParseFixedLayoutFormat(benchmark::State& state)
{
    parseAndBuildTime(state, DateFormat::compact);
}
BENCHMARK(BM_ParseFixedLayoutFormat);

void BM_RenderTime(benchmark::State& state)
{
    useZone();
    char buffer[maxDateTimeText];
    TimeValue time = firstTime;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatDateTime(time, DateFormat::monthDayYear, ",", buffer));
        time += step;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderTime);

}  // namespace
