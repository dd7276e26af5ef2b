// Time-series table: appending rows in time order against inserting rows
// whose times interleave one by one with an existing table, plus the memory
// the table holds per stored value.
#include <benchmark/benchmark.h>

#include "core/owned_row.h"
#include "core/time_series_table.h"

#include <algorithm>
#include <vector>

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

// Three files of two columns each whose readings interleave second by
// second, aligned as a read aligns them: block by block, either visiting the
// rows of each block in one pass (`batched`), or looking each row up alone.
void interleaveFiles(benchmark::State& state)
{
    constexpr int files = 3;
    constexpr std::size_t block = 5000;
    const auto lines = std::size_t(state.range(0));
    const bool batched = state.range(1) != 0;
    std::vector<korvane::TimeValue> times;
    for (auto _ : state) {
        TimeSeriesTable table;
        for (int file = 0; file < files; ++file) {
            const std::size_t width = 2 * std::size_t(file) + 2;
            for (std::size_t first = 0; first < lines; first += block) {
                times.clear();
                for (std::size_t line = first; line < std::min(lines, first + block); ++line)
                    times.push_back(korvane::TimeValue(files * line + std::size_t(file)));
                auto store = [width](korvane::DataRow& row) {
                    row.set(width - 2, 1.5);
                    row.set(width - 1, 2.5);
                };
                if (batched) {
                    table.visitRowsAt(times, width, [&](korvane::DataRow& row, std::size_t) { store(row); });
                    continue;
                }
                bool created = false;
                for (korvane::TimeValue t : times)
                    store(table.rowAt(t, width, created));
            }
        }
        benchmark::DoNotOptimize(table.rowCount());
        state.PauseTiming();
        table.clearRows();
        state.ResumeTiming();
    }
    report(state, files * lines, 0);
}

}  // namespace

BENCHMARK(interleaveFiles)->Args({2'000'000, 0})->Args({2'000'000, 1})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(appendRows)->Arg(2'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(insertInterleaved)->Arg(2'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
