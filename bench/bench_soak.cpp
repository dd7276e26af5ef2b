// Soak: one read of many logger files (by default 100 files of 200,000 lines,
// one reading a second, each file going on where the one before ended) into
// one table at one minute, as a job of a whole season would. Reports the time,
// the rows and the peak resident memory, which grows with the table and not
// with the number of files (compare KORVANE_SOAK_FILES=10 and 100). A second
// run stops the read in the middle of the middle file and checks that every
// row read before the stop is kept.
//
// KORVANE_SOAK_DATA names the folder the files are made in once (default
// /tmp/korvane-soak); KORVANE_SOAK_FILES and KORVANE_SOAK_LINES shrink them.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stop_token>
#include <string>
#include <vector>

#include "core/message_log.h"
#include "datetime/local_time.h"
#include "session/session.h"

namespace {

using namespace korvane;

std::size_t setting(const char* name, std::size_t fallback)
{
    const char* text = std::getenv(name);
    return text ? static_cast<std::size_t>(std::strtoull(text, nullptr, 10)) : fallback;
}

const std::size_t fileCount = setting("KORVANE_SOAK_FILES", 100);
const std::size_t linesPerFile = setting("KORVANE_SOAK_LINES", 200'000);
constexpr std::time_t firstReading = 1'420'070'400;  // 1 January 2015, 00:00:00 UTC

// The files, made once: file k holds the seconds [k * lines, (k + 1) * lines).
std::vector<std::string> soakFiles()
{
    const char* folder = std::getenv("KORVANE_SOAK_DATA");
    const std::filesystem::path dir = std::filesystem::path(folder ? folder : "/tmp/korvane-soak") /
                                      (std::to_string(fileCount) + "x" + std::to_string(linesPerFile));
    std::filesystem::create_directories(dir);
    std::vector<std::string> files;
    for (std::size_t k = 0; k < fileCount; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "logger%03zu.csv", k);
        const std::filesystem::path path = dir / name;
        files.push_back(path.string());
        if (std::filesystem::exists(path))
            continue;
        std::ofstream out(path.string() + ".part", std::ios::binary);
        out << "Date,Time,T,RH\r\n";
        for (std::size_t i = 0; i < linesPerFile; ++i) {
            const std::time_t t = firstReading + static_cast<std::time_t>(k * linesPerFile + i);
            std::tm f{};
            gmtime_r(&t, &f);
            char line[80];
            const int n = std::snprintf(line, sizeof line, "%02d/%02d/%04d,%02d:%02d:%02d,%.2f,%d\r\n", f.tm_mon + 1,
                                        f.tm_mday, f.tm_year + 1900, f.tm_hour, f.tm_min, f.tm_sec,
                                        static_cast<double>(i % 4000) / 100.0, static_cast<int>(i % 100));
            out.write(line, n);
        }
        out.close();
        std::filesystem::rename(path.string() + ".part", path);
    }
    return files;
}

void useUtc()
{
    setenv("TZ", "UTC", 1);
    tzset();
    localTimeZoneChanged();
}

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_SoakRead(benchmark::State& state)
{
    const std::vector<std::string> files = soakFiles();
    useUtc();
    std::size_t rows = 0;
    for (auto _ : state) {
        Session session;
        DiscardLog log;
        ReadSettings settings;  // one minute, averaged
        session.setReadPlan(readPlanOf(settings));
        if (!session.readFiles(files, ReadOrigin::command, FilesReadControl{}, log).allRead)
            state.SkipWithError("a file failed");
        rows = session.table().rowCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["peak_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_SoakRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Stops the read at the first progress of the middle file: every minute of
// the files before it must be in the table, and nothing after the stop.
void BM_SoakStopKeepsEveryRowReadBeforeIt(benchmark::State& state)
{
    const std::vector<std::string> files = soakFiles();
    useUtc();
    const std::size_t middle = files.size() / 2;
    if (middle == 0) {
        state.SkipWithError("the stop needs two files or more");
        return;
    }
    std::size_t rowsAtStop = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        Session session;
        DiscardLog log;
        ReadSettings settings;
        std::stop_source cancel;
        FilesReadControl control;
        control.cancel = cancel.get_token();
        control.progress = [&](std::size_t file, std::size_t, const ReadProgress& progress) {
            if (file == middle && !cancel.stop_requested()) {
                rowsAtStop = progress.rowsInTable;
                cancel.request_stop();
            }
        };
        session.setReadPlan(readPlanOf(settings));
        session.readFiles(files, ReadOrigin::command, control, log);
        rows = session.table().rowCount();
        // The minutes the files before the middle one cover, whole.
        const std::size_t minutesBefore = (middle * linesPerFile + 59) / 60;
        const TimeValue lastBefore = firstReading + static_cast<TimeValue>((middle * linesPerFile - 1) / 60 * 60);
        bool keptAll = rows >= minutesBefore && rows >= rowsAtStop;
        for (std::size_t i = 0; keptAll && i < minutesBefore; ++i)
            keptAll = session.table().row(i).time == firstReading + static_cast<TimeValue>(i * 60);
        if (!keptAll || session.table().row(minutesBefore - 1).time != lastBefore)
            state.SkipWithError("rows read before the stop were lost");
    }
    state.counters["rows_at_stop"] = static_cast<double>(rowsAtStop);
    state.counters["rows_kept"] = static_cast<double>(rows);
}
BENCHMARK(BM_SoakStopKeepsEveryRowReadBeforeIt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
