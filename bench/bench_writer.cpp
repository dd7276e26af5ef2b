// CSV writer throughput: an aligned table the size of the LARGE logger job
// (about 333,000 one-minute rows of 24 columns, a few values absent) written
// to one file with the default settings. Reports bytes written per second;
// bench/writer-vs-pandas.py sets it beside pandas' to_csv of the same table.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>

#include "core/message_log.h"
#include "core/owned_row.h"
#include "core/save_settings.h"
#include "core/time_series_table.h"
#include "datetime/local_time.h"
#include "output/csv_writer.h"

namespace {

using namespace korvane;

constexpr std::size_t rows = 333'000;
constexpr std::size_t columns = 24;
constexpr double missingShare = 0.002;

// Means of a few two-decimal readings of a slowly wandering level, as the
// reader's averaging leaves them.
TimeSeriesTable largeTable()
{
    TimeSeriesTable table;
    for (std::size_t c = 0; c < columns; ++c) {
        std::string label = "L";
        label += std::to_string(c / 8 + 1);
        label += "_T";
        label += std::to_string(c % 8 + 1);
        table.labels.push_back(std::move(label));
    }
    std::mt19937_64 gen(1);
    std::uniform_real_distribution<double> step(-0.15, 0.15);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> level(columns);
    for (double& v : level)
        v = -6.0 + 36.0 * unit(gen);
    TimeValue start = 1703980200;  // 12/30/2023 23:50:00 UTC
    for (std::size_t r = 0; r < rows; ++r) {
        OwnedRow row(start + TimeValue(r) * 60, columns);
        for (std::size_t c = 0; c < columns; ++c) {
            level[c] += step(gen);
            if (unit(gen) >= missingShare)
                row.set(c, std::round(level[c] * 600.0) / 600.0);
        }
        table.insertRow(std::move(row));
    }
    return table;
}

void writeLargeTable(benchmark::State& state)
{
    setenv("TZ", "UTC", 1);
    tzset();
    localTimeZoneChanged();
    static const TimeSeriesTable table = largeTable();
    SaveSettings settings;
    std::string path = (std::filesystem::temp_directory_path() / "korvane_bench_writer.csv").string();
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        MemoryLog log;
        if (!writeCsv(table, path, settings, log))
            state.SkipWithError("the save failed");
        bytes = std::filesystem::file_size(path);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    state.counters["MB"] = double(bytes) / 1e6;
    std::filesystem::remove(path);
}
BENCHMARK(writeLargeTable)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
