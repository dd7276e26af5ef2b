// Time-series table: appending rows in time order against inserting rows
// whose times interleave one by one with an existing table, plus the memory
// the table holds per stored value.
#include <benchmark/benchmark.h>

#include "core/owned_row.h"
#include "core/time_series_table.h"

namespace {

using korvane::OwnedRow;
using korvane::TimeSeriesTable;

constexpr std::size_t columns = 24;

OwnedRow fullRow(korvane::TimeValue t)
{
    OwnedRow row(t, columns);
    for (std::size_t c = 0; c < columns; ++c)
        row.set(c, double(c) + 0.25);
    return row;
}

// Existing rows stand at even seconds; interleaving rows go to the odd ones.
TimeSeriesTable tableOf(std::size_t rows)
{
    TimeSeriesTable table;
    for (std::size_t i = 0; i < rows; ++i)
        table.insertRow(fullRow(korvane::TimeValue(2 * i)));
    return table;
}

void report(benchmark::State& state, std::size_t rows, double bytesPerValue)
{
    state.SetItemsProcessed(state.iterations() * std::int64_t(rows));
    state.counters["ns_per_row"] =
        benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["bytes_per_value"] = bytesPerValue;
}

void appendRows(benchmark::State& state)
{
    auto rows = std::size_t(state.range(0));
    double bytesPerValue = 0;
    for (auto _ : state) {
        TimeSeriesTable table = tableOf(rows);
        benchmark::DoNotOptimize(table.rowCount());
        bytesPerValue = double(table.memoryUsage()) / double(rows * columns);
        state.PauseTiming();
        table.clearRows();
        state.ResumeTiming();
    }
    report(state, rows, bytesPerValue);
}

void insertInterleaved(benchmark::State& state)
{
    auto rows = std::size_t(state.range(0));
    double bytesPerValue = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TimeSeriesTable table = tableOf(rows);
        state.ResumeTiming();
        for (std::size_t i = 0; i < rows; ++i)
            table.insertRow(fullRow(korvane::TimeValue(2 * i + 1)));
        benchmark::DoNotOptimize(table.rowCount());
        state.PauseTiming();
        bytesPerValue = double(table.memoryUsage()) / double(2 * rows * columns);
        table.clearRows();
        state.ResumeTiming();
    }
    report(state, rows, bytesPerValue);
}

}  // namespace

BENCHMARK(appendRows)->Arg(2'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(insertInterleaved)->Arg(2'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
