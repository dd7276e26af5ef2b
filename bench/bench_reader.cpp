// Whole-file read of the alignment job: three logger files read into one
// table (labels from their three headers, interval "1 Min", "Average Data"),
// next to the parse floor (block read, split lines and fields, parse every
// number) on the same files in the same run. The data comes from
// ../shared/bench/gen.py; KORVANE_BENCH_DATA names its folder (default
// /tmp/bench-data/large). Compare the bytes_per_second of the two.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/message_log.h"
#include "core/time_series_table.h"
#include "datetime/local_time.h"
#include "input/data_file_reader.h"
#include "input/file_labels.h"

namespace {

using namespace korvane;

// Leaves out files that do not exist, so callers see missing data as a list shorter than three.
std::vector<std::string> jobFiles()
{
    const char* folder = std::getenv("KORVANE_BENCH_DATA");
    std::filesystem::path dir = folder ? folder : "/tmp/bench-data/large";
    std::vector<std::string> files;
    for (int k = 1; k <= 3; ++k) {
        auto path = dir / ("logger" + std::to_string(k) + ".csv");
        if (std::filesystem::exists(path))
            files.push_back(path.string());
    }
    return files;
}

// Both benchmarks divide by this same total, which makes their rates comparable. file_size throws
// for a missing file, so the list has to come from jobFiles.
std::int64_t totalBytes(const std::vector<std::string>& files)
{
    std::int64_t total = 0;
    for (const auto& f : files)
        total += static_cast<std::int64_t>(std::filesystem::file_size(f));
    return total;
}

// TZ is set first, tzset then takes it over, and the library is told last, when the new zone is in
// force.
void useUtc()
{
    setenv("TZ", "UTC", 1);
    tzset();
    localTimeZoneChanged();
}

void BM_ReadJob(benchmark::State& state)
{
    auto files = jobFiles();
    if (files.size() != 3) {
        state.SkipWithError("job data missing: run ../shared/bench/gen.py (see JOB.md)");
        return;
    }
    useUtc();
    std::size_t rows = 0;
    for (auto _ : state) {
        // Each pass fills an empty table; freeing it at the end of the pass is timed too.
        TimeSeriesTable table;
        ReadSettings settings;  // "1 Min", "Average Data", "MM/DD/YYYY"
        DiscardLog log;
        bool allRead = false;
        // The labels come from a pass over the headers before any data is read, and that pass is
        // part of the measured time.
        table.labels = mergeLabelFiles(files, {}, log, allRead);
        for (const auto& file : files) {
            if (readDataFile(file, table, fileReadSettings(settings), ReadControl{}, log).result != ReadResult::finished)
                state.SkipWithError("read failed");
        }
        rows = table.rowCount();
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(state.iterations() * totalBytes(files));
    // A label, not a counter: every benchmark of a CSV report must have the same counters.
    state.SetLabel(std::to_string(rows) + " rows");
}
// Wall-clock time, so waiting for the disk counts in the rate.
BENCHMARK(BM_ReadJob)->Unit(benchmark::kMillisecond)->UseRealTime();

// The parse floor of ../shared/bench/floor.cpp, in process.
struct FloorSums {
    double values = 0;
    long long ints = 0;
    long long count = 0;
    long long lines = 0;
};

// The line must start with six whole numbers, each followed by one separator of any kind:
// 12/30/2023,23:50:07, gives 12, 30, 2023, 23, 50 and 7. The rest is read as comma-separated
// values.
void floorLine(const char* p, const char* end, FloorSums& sums)
{
    for (int i = 0; i < 6; ++i) {
        int x = 0;
        p = std::from_chars(p, end, x).ptr + 1;
        sums.ints += x;
    }
    while (p < end) {
        const char* comma = static_cast<const char*>(std::memchr(p, ',', static_cast<std::size_t>(end - p)));
        const char* fieldEnd = comma ? comma : end;
        // An empty field is a missing reading: it is neither parsed nor counted.
        if (fieldEnd > p) {
            double v = 0;
            std::from_chars(p, fieldEnd, v);
            sums.values += v;
            ++sums.count;
        }
        p = fieldEnd + 1;
    }
    ++sums.lines;
}

// Parses the complete lines of each block and carries the unfinished rest to the front of buf for
// the next read. The caller owns buf, so its size lasts from file to file.
void floorFile(const std::string& path, std::vector<char>& buf, FloorSums& sums)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return;
    std::size_t kept = 0;
    bool header = true;
    for (;;) {
        // Reads in behind the carried bytes: if a block ends in 12/30/2023,23:5, those 15 bytes
        // stay in front and the new data starts at index 15.
        std::size_t n = std::fread(buf.data() + kept, 1, buf.size() - kept, f);
        const char* p = buf.data();
        const char* end = p + kept + n;
        if (n == 0 && p == end)
            break;
        for (;;) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            if (!nl)
                break;
            if (header)
                header = false;
            else
                floorLine(p, nl, sums);
            p = nl + 1;
        }
        kept = static_cast<std::size_t>(end - p);
        // Nothing more to read, but bytes are left: the last line has no newline.
        if (n == 0) {
            if (kept)
                floorLine(p, end, sums);
            break;
        }
        // Taken as an offset because resize may move the buffer and leave p dangling.
        std::size_t from = static_cast<std::size_t>(p - buf.data());
        // A full buffer without a newline holds only part of a line. Without more room, the next
        // fread would ask for 0 bytes, and the part would pass for the file's last line.
        if (kept == buf.size())
            buf.resize(buf.size() * 2);
        // memmove, since the old and new places of the rest can overlap.
        std::memmove(buf.data(), buf.data() + from, kept);
    }
    std::fclose(f);
}

void BM_Floor(benchmark::State& state)
{
    auto files = jobFiles();
    if (files.size() != 3) {
        state.SkipWithError("job data missing: run ../shared/bench/gen.py (see JOB.md)");
        return;
    }
    // 4 MiB, allocated once outside the timed loop.
    std::vector<char> buf(std::size_t{1} << 22);
    for (auto _ : state) {
        FloorSums sums;
        for (const auto& file : files)
            floorFile(file, buf, sums);
        // Makes the sums count as used, so the parsing behind them cannot be optimised away.
        benchmark::DoNotOptimize(sums);
    }
    state.SetBytesProcessed(state.iterations() * totalBytes(files));
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
