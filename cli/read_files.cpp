/*
 * Runs the reading step of the batch front end over a list of paths. readDataFiles adds up the
 * file sizes, passes each path to the XML or CSV reader while moving the bar on, and logs the time
 * taken. readLabelsOnly builds just the labels and collects their text from an in-memory
 * clipboard. Both set the host's reading state before the work and clear it afterwards.
 */
#include "cli/read_files.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "input/csv_reader.h"
#include "input/label_template.h"
#include "input/read_path.h"

namespace korvane {
namespace {

std::uint64_t fileSize(const std::string& path)
{
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    // On failure file_size returns the largest value of its type, which would swamp the total, so
    // such a file counts as 0 bytes.
    return ec ? 0 : size;
}

// The line the read command appends for a data file's result.
std::string_view resultLine(ReadResult result)
{
    switch (result) {
    case ReadResult::Stopped:
        return "Data entry stopped by manual command.";
    case ReadResult::Failed:
        return "There was an error while reading data.";
    case ReadResult::Finished:
        break;
    }
    return "Finished reading file.";
}

bool readOneDataFile(const std::string& path, const ReadTargets& t)
{
    t.log.append("Reading file " + path);
    ReadingState& state = t.host.state();
    state.readBusy = true;
    ReadResult result = readCsvFile(path, t.table, t.settings, t.host, t.log);
    t.log.append(resultLine(result));
    // The request is cleared once this file has ended, so that it does not carry over to the next
    // path. A stopped file still counts as read.
    if (result == ReadResult::Stopped)
        state.stopRequested = false;
    return result != ReadResult::Failed;
}

// "Elapsed time for read: %d:%d" with minutes within the hour and seconds.
std::string elapsedLine(std::chrono::steady_clock::time_point start)
{
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    // Whole hours are dropped and nothing is padded: 3,725 seconds give "2:5".
    return "Elapsed time for read: " + std::to_string(seconds / 60 % 60) + ":" + std::to_string(seconds % 60);
}

bool canOpen(const std::string& path)
{
    return std::ifstream(path).is_open();
}

}  // namespace

bool readDataFiles(std::span<const std::string> paths, const ReadTargets& t, ProgressBar& bar)
{
    std::vector<std::uint64_t> sizes;
    std::uint64_t total = 0;
    // emplace_back returns the stored element, so one pass fills sizes and adds up the total.
    for (const auto& path : paths)
        total += sizes.emplace_back(fileSize(path));
    bar.start(paths.size(), total);

    auto start = std::chrono::steady_clock::now();
    t.host.setReadingState(true);
    bool allRead = true;
    std::uint64_t before = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        bar.startFile(i, before, sizes[i]);
        // The file is read before ok is joined with allRead, so an earlier failure does not skip
        // the later files.
        bool ok = isXmlPath(paths[i]) ? readXmlPath(t.xml, paths[i], t.log) : readOneDataFile(paths[i], t);
        allRead = allRead && ok;
        before += sizes[i];
        bar.finishFile(t.table.rowCount());
    }
    t.host.setReadingState(false);
    t.host.state().readBusy = false;
    bar.erase();
    t.log.appendAndSelect(elapsedLine(start));
    return allRead;
}

bool readLabelsOnly(std::span<const std::string> paths, const ReadTargets& t, std::string& labelText)
{
    bool allOpen = true;
    for (const auto& path : paths)
        allOpen = canOpen(path) && allOpen;
    MemoryClipboard clipboard;
    t.host.setReadingState(true);
    bool built = readDroppedLabelFiles(paths, t.table, t.host.state(), t.settings, clipboard, t.log);
    t.host.setReadingState(false);
    if (paths.size() > 1)
        t.log.append("Finished reading files");
    t.log.selectLast();
    labelText = clipboard.text;
    return built && allOpen;
}

}  // namespace korvane
