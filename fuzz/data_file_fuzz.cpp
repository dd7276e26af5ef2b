// Feeds arbitrary bytes to the data-file reader as a whole file: the line
// blocks, the label line, the delimiter and format decisions, record parsing
// and alignment. The first two bytes choose the settings and whether the
// table starts with labels of its own; the rest is the file. Any crash,
// sanitizer report or hang is a finding, and so is a table whose rows are not
// in strictly increasing time, or that keeps a row number the read counted by.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/message_log.h"
#include "core/time_series_table.h"
#include "datetime/local_time.h"
#include "input/data_file_reader.h"

namespace {

std::string scratchPath()
{
    return "/tmp/korvane_data_fuzz_" + std::to_string(getpid()) + ".csv";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A zone with daylight saving, so gaps and repeated hours are reached.
    setenv("TZ", "America/New_York", 1);
    tzset();
    korvane::localTimeZoneChanged();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace korvane;
    if (size < 2)
        return 0;
    const std::uint8_t choice = data[0];
    const std::uint8_t options = data[1];

    ReadSettings settings;
    settings.dateFormat = dateFormatAt(choice % 14 - 1);  // none, or any of the list
    settings.interval = intervalAt((choice / 14) % 7).value();
    settings.reduction = (choice & 0x80) ? Reduction::sample : Reduction::average;
    settings.bracketEnabled = (options & 0x80) != 0;
    settings.bracketStart = {7, 0, 0};
    settings.bracketEnd = {options & 0x40 ? 6 : 18, 0, 0};

    TimeSeriesTable table;
    if (options & 1)
        table.labels = {"B", "A", "Z"};

    const std::string path = scratchPath();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return 0;
    std::fwrite(data + 2, 1, size - 2, out);
    std::fclose(out);

    DiscardLog log;
    readDataFile(path, table, fileReadSettings(settings), ReadControl{}, log);
    std::remove(path.c_str());

    bool first = true;
    TimeValue previous = 0;
    for (const DataRow& row : std::as_const(table)) {
        if ((!first && row.time <= previous) || (row.tag != 0 && row.tag < DataRow::firstReadMark))
            std::abort();
        first = false;
        previous = row.time;
    }
    return 0;
}
