// Feeds arbitrary bytes to the data-line path of the CSV reader: the block
// line reader, the line filter, the date/time parser with its format search,
// the time building, snapping, averaging and the value fields. The first two
// bytes choose the settings and the column binding; the rest is the file body
// after its header. Any crash, sanitizer report or hang is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "core/message_log.h"
#include "core/processing_settings.h"
#include "core/reading_host.h"
#include "core/time_series_table.h"
#include "datetime/local_time.h"
#include "input/csv_record_reader.h"
#include "input/line_reader.h"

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
    const std::uint8_t binding = data[1];
    data += 2;
    size -= 2;

    TimeSeriesTable table;
    table.labels = {"A", "B", "C", "D"};
    HeadlessSettings settings;
    settings.values.dateFormat = choice % 14 - 1;  // -1 (no selection) to 12
    settings.values.interval = (choice / 14) % 8;  // 7: an index the box does not have
    settings.values.reduction = (choice & 0x80) ? sampleData : averageData;
    settings.values.bracketEnabled = (binding & 0x80) != 0;
    settings.values.bracketStart = 1615705200;  // 14 March 2021, 07:00 in New York
    settings.values.bracketEnd = 1615744800;    // 14 March 2021, 18:00
    HeadlessReadingHost host;
    MemoryLog log;

    RecordSetup setup;
    for (int i = 0; i < 6; ++i) {
        int column = (binding >> i) & 1 ? i % 5 : -1;  // column 4 lies beyond the row
        setup.columnMap.push_back(column);
    }
    const char delimiters[] = {',', ';', '\t', ','};
    setup.fieldDelimiter = delimiters[(binding >> 6) & 1 ? 1 : (choice >> 5) & 3];
    setup.interval = settings.interval();
    setup.averaging = settings.reduction() == averageData;
    setup.bracketStart = settings.bracketStart();
    setup.bracketEnd = settings.bracketEnd();

    std::FILE* file = size == 0 ? std::tmpfile() : fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (file == nullptr)
        return 0;
    FileHandle handle(file);
    LineReader reader(handle.get(), 8192);
    CsvRecordReader records(table, settings, host, log, setup);
    std::string_view line;
    while (reader.next(line)) {
        if (line.size() > LineReader::maxPiece)
            std::abort();
        if (records.handleLine(line) == CsvRecordReader::Outcome::Failed)
            break;
    }
    // The table must stay in strictly increasing time.
    bool first = true;
    TimeValue previous = 0;
    for (const DataRow& row : table) {
        if (!first && row.time <= previous)
            std::abort();
        first = false;
        previous = row.time;
    }
    return 0;
}
